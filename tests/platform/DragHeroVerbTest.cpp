// The drag_hero script verb through the real executable: a press on the hero, moves and a
// release over the room, routed like a player's, move the hero into that room; the dump's play
// section then shows it there. Bad arguments are refused when the script loads, a tower or
// floor that is not there (or no hero) fails the run at the step.
#include <gtest/gtest.h>

#include "tests/platform/PlayFixture.h"

namespace roomhop::test {
namespace {

using namespace play;

Json Drag(double t, int tower, int floor) {
    return {{"t", t}, {"do", "drag_hero"}, {"tower", tower}, {"floor", floor}};
}
Json DumpAt(double t, const fs::path& file) {
    return {{"t", t}, {"do", "dump"}, {"file", file.string()}};
}

TEST(PlatformDragHeroVerb, TheDragMovesTheHeroIntoTheRoomAndTheDumpShowsIt) {
    PlayFolder folder("drag");
    folder.Prepare(Level(StandardTowers()));
    const fs::path before = folder.Dir() / "before.json";
    Json dump;
    // Into the empty room between the strong man and the sword: nothing there to meet.
    ASSERT_EQ(folder.RunScript({DumpAt(4.9, before), Drag(5, 1, 1), DumpAt(5.5, folder.Dir() / "after.json")},
                               dump),
              0)
        << folder.Output();
    const Json start = Json::parse(ReadAll(before))["game"]["play"];
    ASSERT_TRUE(start.is_object()) << start;
    EXPECT_EQ(start["hero"]["tower"], 0);
    EXPECT_EQ(start["hero"]["floor"], 0);
    EXPECT_EQ(start["hero"]["intro"], false) << "the pan is over: drops are taken";

    const Json play = dump["game"]["play"];
    ASSERT_TRUE(play.is_object()) << dump["game"];
    EXPECT_EQ(play["hero"]["tower"], 1) << play["hero"];
    EXPECT_EQ(play["hero"]["floor"], 1) << play["hero"];
    EXPECT_EQ(play["hero"]["busy"], false);
    EXPECT_EQ(play["hero"]["dead"], false);
    EXPECT_EQ(play["hero"]["level"], 5);
    const Json& rooms = play["towers"][1]["rooms"];
    ASSERT_EQ(rooms.size(), 3u) << rooms;
    EXPECT_EQ(rooms[0]["units"].size(), 1u) << "the man is still there";
    EXPECT_EQ(rooms[1]["units"], Json::array()) << "the hero is not listed among the units";
    EXPECT_EQ(rooms[2]["units"].size(), 1u);
    EXPECT_EQ(play["result"], nullptr);
    EXPECT_TRUE(dump["log"]["errors"].empty()) << dump["log"]["errors"];

    // The carrier is gone once the drag is over.
    for (const Json& object : dump["scene"])
        EXPECT_NE(object["path"], "ScriptedDrag");
}

TEST(PlatformDragHeroVerb, ARoomMissingAtTheStepFailsTheRunNamingTheStep) {
    struct Case {
        const char* Name;
        Json Level;
        int Tower, Floor;
        std::string Why;
    };
    const std::vector<Case> cases = {
        {"no hero", play::Level(StandardTowers(), 5, "MakeAllCouples", false), 0, 0, "no hero in the scene"},
        {"no tower", play::Level(StandardTowers()), 3, 0, "no tower 3"},
        {"no floor", play::Level(StandardTowers()), 1, 3, "tower 1 has no floor 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayFolder folder(std::string("missing-") + std::to_string(&c - cases.data()));
        folder.Prepare(c.Level);
        Json dump;
        EXPECT_EQ(folder.RunScript({Drag(0.5, c.Tower, c.Floor)}, dump), 1) << folder.Output();
        EXPECT_NE(folder.Output().find("step 1 (drag_hero): " + c.Why), std::string::npos) << folder.Output();
    }
}

TEST(PlatformDragHeroVerb, BadNumbersAreRefusedWhenTheScriptLoads) {
    PlayFolder folder("bad");
    folder.Prepare(Level(StandardTowers()));
    const std::vector<std::pair<Json, std::string>> cases = {
        {{{"t", 0}, {"do", "drag_hero"}, {"floor", 0}}, "\"tower\" must be a whole number"},
        {{{"t", 0}, {"do", "drag_hero"}, {"tower", -1}, {"floor", 0}}, "\"tower\" must be a whole number"},
        {{{"t", 0}, {"do", "drag_hero"}, {"tower", 0}, {"floor", 1.5}}, "\"floor\" must be a whole number"},
        {{{"t", 0}, {"do", "drag_hero"}, {"tower", 0}, {"floor", "0"}}, "\"floor\" must be a whole number"},
        {{{"t", 0}, {"do", "drag_hero"}, {"tower", 1e9}, {"floor", 0}}, "\"tower\" must be a whole number"},
    };
    for (const auto& [step, why] : cases) {
        SCOPED_TRACE(step.dump());
        Json dump;
        EXPECT_EQ(folder.RunScript({step}, dump), 2) << folder.Output();
        EXPECT_NE(folder.Output().find("step 1 (drag_hero): " + why), std::string::npos) << folder.Output();
    }
}

}  // namespace
}  // namespace roomhop::test
