// The roomhop executable plays the first levels from a fresh data folder with a script, as a
// player would: the hero chosen in the selection window, Tutorial 1 won by dragging the hero onto
// its partner, Tutorial 2 lost by a drop onto a partner as strong as the hero, then replayed from
// the failed window. The dumps and the saves show each step.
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

// The hero is grabbed where it stands and let go over the middle of a room; rooms of the
// tutorials' one tower stand 2.6 apart from y -5.04 up.
std::string DragHero(const std::string& level, double t, double roomY) {
    const std::string hero = level + "/Towers/Tower 0/Chunks/Floor 0/Place/Hero";
    const std::string at = "[0, " + std::to_string(roomY) + "]";
    return R"({"t": )" + std::to_string(t) + R"(, "do": "press", "object": ")" + hero + R"("},
              {"t": )" +
           std::to_string(t + 0.1) + R"(, "do": "move", "world": )" + at + R"(},
              {"t": )" +
           std::to_string(t + 0.2) + R"(, "do": "release", "world": )" + at + "},";
}

std::vector<std::string> EventNames(const Json& game) {
    std::vector<std::string> out;
    for (const Json& e : game["analytics"]) {
        std::string name = e["name"];
        if (e["parameters"].contains("Result")) name += " " + e["parameters"]["Result"].get<std::string>();
        out.push_back(name);
    }
    return out;
}

TEST(PlatformPlayLevel, AFreshPlayerWinsTheFirstTutorialAndReplaysTheSecondAfterALoss) {
    const fs::path dir = fs::temp_directory_path() / ("roomhop-play-level-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto dump = [&](const char* name) { return (dir / name).string(); };
    std::ofstream(dir / "play.json")
        << R"([{"t": 1.0, "do": "tap", "object": "WindowManager/WindowSelectCharacter/Canvas/Panel/Select Button"},)"
        << DragHero("Tutorial 1", 2.0, -2.44) << R"({"t": 10.0, "do": "dump", "file": ")" << dump("won.json")
        << R"("},)" << DragHero("Tutorial 2", 10.5, 0.16) << R"({"t": 16.0, "do": "dump", "file": ")"
        << dump("lost.json") << R"("},
           {"t": 16.5, "do": "tap", "object": "WindowManager/WindowLevelFailed/Canvas/Panel/Next Button"},
           {"t": 18.0, "do": "dump", "file": ")"
        << dump("replay.json") << R"("}])";

    const std::string command = "'" + std::string(ROOMHOP_EXE) + "' --headless --data-dir '" +
                                (dir / "data").string() + "' --script '" + (dir / "play.json").string() +
                                "' > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << ReadAll(dir / "out.txt");
    ASSERT_EQ(WEXITSTATUS(status), 0) << ReadAll(dir / "out.txt");

    const Json won = Json::parse(ReadAll(dir / "won.json"));
    const Json lost = Json::parse(ReadAll(dir / "lost.json"));
    const Json replay = Json::parse(ReadAll(dir / "replay.json"));
    for (const Json* state : {&won, &lost, &replay})
        EXPECT_TRUE((*state)["log"]["errors"].empty()) << (*state)["log"]["errors"];

    // The love won Tutorial 1 and gave the first child; the next level runs.
    EXPECT_EQ(won["game"]["level"]["id"], "Tutorial 2");
    EXPECT_EQ(won["game"]["level"]["isEnd"], false);
    EXPECT_EQ(won["game"]["hero"]["characterId"], "EurMale");
    EXPECT_EQ(won["game"]["profile"]["kids"], 1);
    EXPECT_EQ(EventNames(won["game"]), (std::vector<std::string>{"start_levelTutorial 1", "select_character",
                                                                 "start_end Win", "start_levelTutorial 2"}));

    // The drop onto a partner as strong as the hero lost Tutorial 2: no child, the failed window.
    EXPECT_EQ(lost["game"]["level"]["id"], "Tutorial 2");
    EXPECT_EQ(lost["game"]["level"]["isEnd"], true);
    EXPECT_EQ(lost["game"]["windows"]["current"], "WindowLevelFailed");
    EXPECT_EQ(lost["game"]["profile"]["kids"], 1);
    EXPECT_EQ(EventNames(lost["game"]).back(), "start_end Loose");

    // Its button builds the same level again.
    EXPECT_EQ(replay["game"]["level"]["id"], "Tutorial 2");
    EXPECT_EQ(replay["game"]["level"]["isEnd"], false);
    EXPECT_EQ(replay["game"]["windows"]["open"], Json::array());
    EXPECT_EQ(EventNames(replay["game"]).back(), "start_levelTutorial 2");
    EXPECT_EQ(EventNames(replay["game"]).size(), 6u);

    // The saves: the child kept, the progress one level on (where the loss left it) with the hero.
    const Json kids = Json::parse(ReadAll(dir / "data" / "Saves" / "Kids"));
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0]["Id"], "EurAfr");
    const Json progress = Json::parse(ReadAll(dir / "data" / "Saves" / "Progress"));
    EXPECT_EQ(progress["LastLevel"], 1);
    EXPECT_EQ(progress["LevelNumber"], 1);
    EXPECT_EQ(progress["IsLevelCompleted"], false);
    EXPECT_EQ(progress["CharacterId"], "EurMale");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace roomhop::test
