// The first stage played by the roomhop executable from a fresh data folder, headless, through the
// shipped script tests/data/platform/fresh-start-run.json: choose the hero, win the first level
// with a love encounter, see the new kid, open and page the collection, win the tutorial's other levels
// and take the stage reward. The script's dumps show each step; the saves and a second start over
// the same folder show what was kept.
#include <gtest/gtest.h>

#include <algorithm>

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

const Json* FindObject(const Json& dump, const std::string& path) {
    for (const Json& object : dump["scene"])
        if (object["path"] == path) return &object;
    return nullptr;
}

// The text of the Text component on the object at `path`, or a note that there is none.
std::string TextAt(const Json& dump, const std::string& path) {
    if (const Json* object = FindObject(dump, path))
        for (const Json& c : (*object)["components"])
            if (c["type"] == "Text") return c.value("text", "");
    return "(no text at " + path + ")";
}

// The names of the objects right below `path`.
std::vector<std::string> ChildrenOf(const Json& dump, const std::string& path) {
    std::vector<std::string> out;
    for (const Json& object : dump["scene"]) {
        const std::string p = object["path"];
        if (p.size() > path.size() + 1 && p.compare(0, path.size() + 1, path + "/") == 0 &&
            p.find('/', path.size() + 1) == std::string::npos)
            out.push_back(p.substr(path.size() + 1));
    }
    return out;
}

class PlatformFreshStartRun : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("roomhop-fresh-run-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        if (!std::getenv("KEEP")) fs::remove_all(_dir);
    }

    // Runs in the temp folder, so the script's dumps land there.
    int Roomhop(const std::string& args) const {
        const std::string command = "cd '" + _dir.string() + "' && '" + std::string(ROOMHOP_EXE) +
                                    "' --headless --data-dir data " + args + " > out.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    Json Dump(const std::string& name) const { return Json::parse(ReadAll(_dir / name)); }
    std::string Output() const { return ReadAll(_dir / "out.txt"); }

    fs::path _dir;
};

TEST_F(PlatformFreshStartRun, TheFirstStageFromAFreshStartToItsReward) {
    const std::string script = std::string(ROOMHOP_TEST_DATA_DIR) + "/platform/fresh-start-run.json";
    ASSERT_EQ(Roomhop("--seconds 49.6 --script '" + script + "'"), 0) << Output();

    // Each step in a line: where the game stands and what the display shows.
    struct Step {
        const char* Dump;
        const char* Level;
        Json Open;
        const char* Hero;  // null: none chosen
        int Gold, Kids;
        const char* LevelLabel;
        const char* KidsLabel;
    };
    const std::vector<Step> steps = {
        {"01-start.json", "Tutorial 1", {"WindowSelectCharacter"}, nullptr, 0, 0, "LEVEL 1", "0"},
        {"02-hero.json", "Tutorial 1", Json::array(), "EurMale", 0, 0, "LEVEL 1", "0"},
        // The kid is saved at once; the display counts kids when a level loads.
        {"03-new-kid.json", "Tutorial 1", {"WindowNewKid"}, "EurMale", 0, 1, "LEVEL 1", "0"},
        {"04-won.json", "Tutorial 2", Json::array(), "EurMale", 0, 1, "LEVEL 2", "1"},
        {"05-collection.json", "Tutorial 2", {"WindowChildrenCollection"}, "EurMale", 0, 1, "LEVEL 2", "1"},
        {"06-collection-paged.json",
         "Tutorial 2",
         {"WindowChildrenCollection"},
         "EurMale",
         0,
         1,
         "LEVEL 2",
         "1"},
        {"07-closed.json", "Tutorial 2", Json::array(), "EurMale", 0, 1, "LEVEL 2", "1"},
        {"08-stage-result.json", "Tutorial 4", {"WindowLevelStageResult"}, "EurMale", 0, 1, "LEVEL 4", "1"},
        // The reward is paid, the next stage starts and asks for a new hero.
        {"09-next-stage.json", "Level 1", {"WindowSelectCharacter"}, "", 150, 1, "LEVEL 5", "1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Dump);
        const Json dump = Dump(step.Dump);
        const Json& game = dump["game"];
        EXPECT_EQ(game["level"]["id"], step.Level);
        EXPECT_EQ(game["windows"]["open"], step.Open);
        EXPECT_EQ(game["hero"]["characterId"], step.Hero ? Json(step.Hero) : Json(nullptr));
        EXPECT_EQ(game["profile"], Json({{"gold", step.Gold}, {"kids", step.Kids}}));
        EXPECT_EQ(TextAt(dump, "Game/GameUi/Level/Text"), step.LevelLabel);
        EXPECT_EQ(TextAt(dump, "Game/GameUi/Kids/Count"), step.KidsLabel);
        EXPECT_TRUE(dump["log"]["errors"].empty()) << dump["log"]["errors"];
    }

    // The love encounter's child, on the new-kid window and then first in the collection.
    EXPECT_EQ(ChildrenOf(Dump("03-new-kid.json"), "WindowManager/WindowNewKid/Canvas/RootAnimation/Kids"),
              std::vector<std::string>{"BabyEurAfrUi"});
    const std::string collection = "WindowManager/WindowChildrenCollection/Canvas/Panel";
    const Json shown = Dump("05-collection.json");
    const size_t total =
        Json::parse(ReadAll(fs::path(ROOMHOP_ASSETS_DIR) / "Data/Children.json"))["_childrenList"].size();
    ASSERT_GT(total, 8u) << "the shipped catalogue fills more than the first page";
    EXPECT_EQ(TextAt(shown, collection + "/Title"),
              "<color=#6A6CA0>1</color>/<color=#9DA0CC>" + std::to_string(total) + "</color>");
    // Pages of 8 load until the 960-pixel view is full: two of them.
    EXPECT_EQ(ChildrenOf(shown, collection + "/Scroll/Content").size(), std::min<size_t>(total, 16));
    EXPECT_EQ(ChildrenOf(shown, collection + "/Scroll/Content/ChildSlot/Container"),
              std::vector<std::string>{"BabyEurAfrUi"});
    const Json* before = FindObject(shown, collection + "/Scroll/Content");
    const Json paged = Dump("06-collection-paged.json");
    const Json* after = FindObject(paged, collection + "/Scroll/Content");
    ASSERT_TRUE(before && after);
    EXPECT_GT((*after)["position"][1].get<double>(), (*before)["position"][1].get<double>())
        << "the next page moves the cards up";

    // The stage result shows the couple the stage made and its child.
    const Json result = Dump("08-stage-result.json");
    const std::string panel = "WindowManager/WindowLevelStageResult/Canvas/Panel";
    EXPECT_EQ(result["game"]["play"]["result"], "won");
    EXPECT_EQ(ChildrenOf(result, panel + "/Hero"), std::vector<std::string>{"CharacterEurMale"});
    EXPECT_EQ(ChildrenOf(result, panel + "/Partner"), std::vector<std::string>{"CharacterAfrFemale"});
    EXPECT_EQ(ChildrenOf(result, panel + "/Child"), std::vector<std::string>{"BabyEurAfr"});

    std::vector<std::string> sent;
    std::istringstream lines(ReadAll(_dir / "data" / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) sent.push_back(Json::parse(line)["name"]);
    EXPECT_EQ(sent, (std::vector<std::string>{"start_levelTutorial 1", "select_character", "start_end",
                                              "start_levelTutorial 2", "start_end", "start_levelTutorial 3",
                                              "start_end", "start_levelTutorial 4", "start_end",
                                              "start_levelLevel 1"}));

    const fs::path saves = _dir / "data" / "Saves";
    EXPECT_EQ(ReadAll(saves / "Gold"), "150");
    const Json kids = Json::parse(ReadAll(saves / "Kids"));
    ASSERT_EQ(kids.size(), 1u) << kids;
    EXPECT_EQ(kids[0]["Id"], "EurAfr");
    const Json progress = Json::parse(ReadAll(saves / "Progress"));
    EXPECT_EQ(progress["Stage"]["Number"], 1);
    EXPECT_EQ(progress["LevelNumber"], 4);
    EXPECT_EQ(progress["CharacterId"], "") << "every stage starts with a new choice of hero";

    // A second start over the same folder goes on from there.
    ASSERT_EQ(Roomhop("--seconds 1 --dump-state again.json"), 0) << Output();
    const Json again = Dump("again.json");
    EXPECT_EQ(again["game"]["level"]["id"], "Level 1");
    EXPECT_EQ(again["game"]["windows"]["open"], Json::array({"WindowSelectCharacter"}));
    EXPECT_EQ(again["game"]["profile"], Json({{"gold", 150}, {"kids", 1}}));
    EXPECT_EQ(TextAt(again, "Game/GameUi/Level/Text"), "LEVEL 5");
    EXPECT_EQ(TextAt(again, "Game/GameUi/Kids/Count"), "1");
}

}  // namespace
}  // namespace roomhop::test
