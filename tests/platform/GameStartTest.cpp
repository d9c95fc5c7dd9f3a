// The roomhop executable on a fresh data folder starts the game: the first level of the first
// stage is built and started once, the first-start progress is saved, and the dump says so.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/platform/ReadAll.h"

namespace roomhop::test {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Each test works in a folder named after the test and the process id, so runs side by side don't
// share saves. The game's data folder, the state dump and the captured output all go below it, and
// it is emptied before the test and removed after.
class PlatformGameStart : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / (std::string("roomhop-game-start-") +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                            "-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // The shell opens out.txt for the redirect, so `_dir` must exist before this is called. `args`
    // is pasted in unquoted, so a caller quotes its own paths. A command that did not exit
    // normally, or that could not be started, gives 128 and so fails a check for 0.
    int Roomhop(const std::string& args) const {
        const std::string command = "'" + std::string(ROOMHOP_EXE) + "' --data-dir '" +
                                    (_dir / "data").string() + "' " + args + " > '" +
                                    (_dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    std::string Output() const { return ReadAll(_dir / "out.txt"); }

    fs::path _dir;
};

TEST_F(PlatformGameStart, AFreshStartPlaysTheFirstLevelAndAsksForAHero) {
    const fs::path dump = _dir / "state.json";
    // Everything below reads files this run writes, so a failed run stops the test here and prints
    // the game's output.
    ASSERT_EQ(Roomhop("--headless --seconds 3 --dump-state '" + dump.string() + "'"), 0) << Output();
    const Json state = Json::parse(ReadAll(dump));
    const Json& game = state["game"];
    EXPECT_EQ(game["stage"]["number"], 0);
    EXPECT_EQ(game["level"]["id"], "Tutorial 1");
    EXPECT_EQ(game["level"]["number"], 1);
    EXPECT_EQ(game["level"]["loop"], 0);
    EXPECT_EQ(game["level"]["isStarted"], true);
    EXPECT_EQ(game["hero"]["characterId"], nullptr);
    EXPECT_EQ(game["windows"]["open"], Json::array({"WindowSelectCharacter"}));
    EXPECT_EQ(game["windows"]["current"], "WindowSelectCharacter");
    EXPECT_EQ(game["profile"], Json({{"gold", 0}, {"kids", 0}}));
    // The size is asserted first because the next check indexes entry 0.
    ASSERT_EQ(game["analytics"].size(), 1u) << game["analytics"];
    EXPECT_EQ(game["analytics"][0]["name"], "start_levelTutorial 1");
    EXPECT_TRUE(state["log"]["errors"].empty()) << state["log"]["errors"];

    size_t levels = 0;
    // Each comparison adds 0 or 1, so a level built twice gives 2 and fails.
    for (const Json& object : state["scene"])
        for (const Json& component : object["components"])
            levels += component["type"] == "LevelController";
    EXPECT_EQ(levels, 1u) << "one level built";

    std::vector<Json> sent;
    // The log holds one JSON object per line, parsed line by line; an empty line is skipped
    // because it would not parse.
    std::istringstream lines(ReadAll(_dir / "data" / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) sent.push_back(Json::parse(line));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "start_levelTutorial 1");
    EXPECT_EQ(sent[0]["parameters"], Json::parse(R"({"Name": "Tutorial 1", "Number": 1, "Loop": 0})"));

    // Compared as text, so key order and spacing count too. The save has LevelNumber 0 where the
    // dump gives the same level number 1, and a hero not yet chosen is saved as null.
    EXPECT_EQ(ReadAll(_dir / "data" / "Saves" / "Progress"),
              R"({"Stage":{"Number":0,"Levels":[{"Id":"Tutorial 1","Group":1,"Style":0},)"
              R"({"Id":"Tutorial 2","Group":1,"Style":0},{"Id":"Tutorial 3","Group":1,"Style":0},)"
              R"({"Id":"Tutorial 4","Group":1,"Style":0}],"IsRandom":false},"LastStages":5,"LastLevel":0,)"
              R"("IsLevelCompleted":false,"CharacterId":null,"LevelNumber":0,"CharacterSkinId":null})");

    // Other sounds may be playing as well; one entry that is both this clip and looping is enough.
    bool music = false;
    for (const Json& play : state["sounds"])
        music = music || (play["clip"] == "Game/Audio/GameLoop" && play["loop"] == true);
    EXPECT_TRUE(music) << state["sounds"];
}

}  // namespace
}  // namespace roomhop::test
