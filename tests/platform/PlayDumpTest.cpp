// The dump's play section on a fixture level: every tower by index with its rooms bottom first
// and their units by kind, the goal by name, the hero where it stands, and how the level ended.
#include <gtest/gtest.h>

#include "tests/platform/PlayFixture.h"

namespace roomhop::test {
namespace {

using namespace play;

TEST(PlatformPlayDump, ShowsTheTowersTheHeroAndHowTheLevelEnded) {
    PlayFolder folder("shape");
    folder.Prepare(play::Level(StandardTowers(), 5, "CleanAllTowers"));
    const fs::path start = folder.Dir() / "start.json";
    Json dump;
    // Onto the strong man: the hero loses the fight and the level.
    ASSERT_EQ(folder.RunScript({{{"t", 4.9}, {"do", "dump"}, {"file", start.string()}},
                                {{"t", 5}, {"do", "drag_hero"}, {"tower", 1}, {"floor", 0}},
                                {{"t", 12}, {"do", "dump"}, {"file", (folder.Dir() / "end.json").string()}}},
                               dump),
              0)
        << folder.Output();

    const Json play = Json::parse(ReadAll(start))["game"]["play"];
    EXPECT_EQ(play["level"], Json({{"id", "Case"}, {"number", 7}}));
    EXPECT_EQ(play["goal"], "CleanAllTowers");
    EXPECT_EQ(play["hero"], Json::parse(R"({"type": "Eur", "sex": "Male", "skin": "Casual", "level": 5,
        "dead": false, "tower": 0, "floor": 0, "busy": false, "intro": false})"));
    EXPECT_EQ(play["towers"], Json::parse(R"([
        {"index": 0, "rooms": [{"units": []}]},
        {"index": 1, "rooms": [{"units": [{"kind": "character", "type": "Eur", "sex": "Male", "level": 50}]},
                               {"units": []},
                               {"units": [{"kind": "item", "operation": "Plus", "level": 3}]}]},
        {"index": 2, "rooms": [{"units": [{"kind": "character", "type": "Afr", "sex": "Female", "level": 2},
                                          {"kind": "skin", "id": "Hat", "operation": "Multiply", "level": 2}]}]}])"));
    EXPECT_EQ(play["result"], nullptr);

    const Json end = dump["game"]["play"];
    EXPECT_EQ(end["result"], "lost") << end;
    EXPECT_EQ(end["hero"]["dead"], true);
    EXPECT_EQ(end["hero"]["tower"], 1);
    EXPECT_EQ(end["hero"]["floor"], 0);
}

TEST(PlatformPlayDump, IsNullWithoutALevelOfTowers) {
    PlayFolder folder("none");
    folder.Prepare(play::Level({}));
    WriteFile(folder.Overlay() / "Game/Prefabs/Levels/Case.json",
              R"({"components": [{"type": "LevelController"}]})");
    Json dump;
    ASSERT_EQ(
        folder.RunScript({{{"t", 0.5}, {"do", "dump"}, {"file", (folder.Dir() / "s.json").string()}}}, dump),
        0)
        << folder.Output();
    ASSERT_TRUE(dump["game"].contains("play")) << dump["game"];
    EXPECT_EQ(dump["game"]["play"], nullptr);
}

}  // namespace
}  // namespace roomhop::test
