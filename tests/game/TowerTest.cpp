// Towers: numbering, random towers, the room search and the move of an emptied room.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/SpriteRenderer.h"
#include "game/tower/TowerChunkItem.h"
#include "game/tower/TowerController.h"
#include "game/tower/TowerSpawner.h"
#include "game/tower/World.h"
#include "tests/game/TowerTestSupport.h"

namespace roomhop::testing {
namespace {

// A tower at world x `x` with `rooms` rooms laid out by hand (floor spacing 2) and more spawner
// fields (JSON members).
std::string TowerJson(const std::string& name, float x, int rooms, const std::string& fields = "") {
    // Room i is called R and its number and stands at y 2 * i + 1, so three rooms stand at 1, 3
    // and 5. The comma goes in front of every room but the first, which keeps the list valid JSON
    // for no rooms as well.
    std::string children;
    for (int i = 0; i < rooms; ++i)
        children += std::string(i ? ", " : "") + R"({"name": "R)" + std::to_string(i) +
                    R"(", "template": "Test/Room", "position": [0, )" + std::to_string(2 * i + 1) + ", 0]}";
    // The extra fields land inside the TowerSpawner component, right after _spacing. The text has
    // to end in "]}]}" directly behind the last room, because a test below cuts at that ending to
    // add another child to the container.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [{"type": "TowerSpawner", "_container": {"ref": ")" + name +
           R"(/Chunks"}, "_chunk": {"asset": "Test/Room"}, "_spacing": 2)" +
           (fields.empty() ? "" : ", " + fields) + R"(}], "children": [{"name": "Chunks", "children": [)" +
           children + "]}]}";
}

// Builds a level out of TowerJson texts and inspects its towers through the controller. Level
// returns the controller without storing it, so a test must assign the result to the member before
// it calls RoomsOf.
class TowerTest : public ::testing::Test, public TowerFixture {
protected:
    // A level of these towers and a controller, past its first frame, then the controller's Spawn.
    TowerController* Level(const std::vector<std::string>& towers, int heroLevel = 10) {
        // The children list is left open here and closed when the file is written. The controller
        // is its first entry, so a tower can be added with a leading comma, and a level without
        // towers is still valid JSON.
        std::string json =
            R"({"name": "Level", "children": [{"name": "Controller", "components": [{"type": "TowerController"}]})";
        for (const std::string& t : towers)
            json += ", " + t;
        WriteFile(overlay.Path() / "Test/Level.json", json + "]}");
        level = &Make("Test/Level");
        // The level has its first frame before the controller spawns, so the tests see towers that
        // have been through both steps, in this order.
        Frames(1);
        auto* controller = level->FindChild("Controller")->GetComponent<TowerController>();
        controller->Spawn(heroLevel);
        return controller;
    }
    // Follows the order of the container's children, which is bottom to top in these levels, and
    // skips children without a TowerChunk, such as a pillar. The index must belong to a tower,
    // since the lookup gives null for an unknown one.
    std::vector<TowerChunk*> RoomsOf(int tower) const {
        std::vector<TowerChunk*> out;
        for (const auto& c : controller->GetTowerByIndex(tower)->Container()->GetSceneObject().GetChildren())
            if (auto* room = c->GetComponent<TowerChunk>()) out.push_back(room);
        return out;
    }
    static float Y(const TowerChunk* room) { return room->GetTransform().GetLocalPosition().y; }

    engine::SceneObject* level = nullptr;
    TowerController* controller = nullptr;
};

// The towers are listed as A, B, C but stand at x 5, -3 and 0, so numbering by position gives B 0,
// C 1 and A 2. Numbering by list order would give A 0 and fail.
TEST_F(TowerTest, TowersAreNumberedFromLeftToRight) {
    controller = Level({TowerJson("A", 5, 1), TowerJson("B", -3, 1), TowerJson("C", 0, 1)});
    auto index = [&](const char* name) {
        return level->FindChild(name)->GetComponent<TowerSpawner>()->Index;
    };
    EXPECT_EQ(index("A"), 2);
    EXPECT_EQ(index("B"), 0);
    EXPECT_EQ(index("C"), 1);
    EXPECT_EQ(controller->GetTowerByIndex(1)->GetSceneObject().GetName(), "C");
    EXPECT_EQ(controller->GetTowerByIndex(3), nullptr);
    // Every room is known and numbered with its tower.
    ASSERT_EQ(controller->TowerChunks.size(), 3u);
    // A room's parent is the Chunks container and the parent of that is the tower, hence two steps
    // up to reach the name.
    EXPECT_EQ(controller->GetChunksInLane(0).front()->GetSceneObject().GetParent()->GetParent()->GetName(),
              "B");
}

// Uses plain TEST with a TowerFixture of its own for each case, so that a case starts with a fresh
// engine, scene and log. The size ranges are chosen to leave one outcome: 2 to 3 is expected to
// give two rooms and 3 to 4 three, so the upper bound is not reached.
TEST(TowerSpawnTest, ARandomTowerGrowsItsUnitsWithItsIndexAndHeight) {
    struct Case {
        const char* unit;
        bool second;  // a hand-made empty first tower stands to its left
        int sizeMin, sizeMax;
        // For a hero of level 10 the item levels are half the character levels with the fraction
        // dropped: 9, 18, 27 become 4, 9, 13, and -2 becomes -1. In the leftmost tower the ground
        // floor stays empty and the unit above it has a negative level.
        std::vector<std::optional<int>> levels;  // by floor; none: empty
    };
    for (const Case& c :
         {Case{"Test/Char", false, 2, 3, {std::nullopt, -2}},
          Case{"Test/Item", false, 2, 3, {std::nullopt, -1}}, Case{"Test/Char", true, 3, 4, {9, 18, 27}},
          Case{"Test/Item", true, 3, 4, {4, 9, 13}}}) {
        TowerFixture f;
        const std::string fields = R"("_useRandom": true, "_sizeMin": )" + std::to_string(c.sizeMin) +
                                   R"(, "_sizeMax": )" + std::to_string(c.sizeMax) +
                                   R"(, "_units": [{"asset": ")" + c.unit + R"("}])";
        std::string json =
            R"({"name": "Level", "children": [{"name": "Controller", "components": [{"type": "TowerController"}]}, )" +
            TowerJson("Random", 5, 0, fields);
        // First comes later in the file but stands at x -5, left of Random at 5, so it takes index
        // 0 and pushes Random to index 1.
        if (c.second) json += ", " + TowerJson("First", -5, 0);
        WriteFile(f.overlay.Path() / "Test/Level.json", json + "]}");
        auto& level = f.Make("Test/Level");
        f.Frames(1);
        auto* controller = level.FindChild("Controller")->GetComponent<TowerController>();
        controller->Spawn(10);

        auto* tower = level.FindChild("Random")->GetComponent<TowerSpawner>();
        const int index = c.second ? 1 : 0;
        EXPECT_EQ(tower->Index, index) << c.unit;
        ASSERT_EQ(tower->Container()->GetChildCount(), static_cast<int>(c.levels.size())) << c.unit;
        // The tower First has no rooms, so the controller's list holds the rooms of Random alone,
        // and its entry i can be compared with floor i below.
        ASSERT_EQ(controller->TowerChunks.size(), c.levels.size()) << c.unit;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            auto* room = tower->Container()
                             ->GetChild(static_cast<int>(i))
                             ->GetSceneObject()
                             .GetComponent<TowerChunk>();
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(controller->TowerChunks[i].Get(), room);
            EXPECT_EQ(room->TowerIndex, index);
            EXPECT_EQ(room->FloorIndex, static_cast<int>(i));
            // The rooms made by the spawner stand where TowerJson would put them by hand: floor 0
            // at y 1, floor 1 at 3, floor 2 at 5.
            EXPECT_EQ(room->GetTransform().GetLocalPosition(),
                      glm::vec3(0, 2.0f * static_cast<float>(i) + 1, 0));
            // The roof belongs to the topmost room: with three floors it shows on floor 2 and is
            // hidden on 0 and 1.
            EXPECT_EQ(room->Roof()->IsActiveSelf(), i + 1 == c.levels.size()) << c.unit << " floor " << i;
            if (!c.levels[i]) {
                EXPECT_TRUE(room->Units.empty()) << c.unit << " floor " << i;
                continue;
            }
            ASSERT_EQ(room->Units.size(), 1u) << c.unit << " floor " << i;
            EXPECT_EQ(room->Units[0]->Level, *c.levels[i]) << c.unit << " floor " << i;
            // The unit hangs directly under the room's place object, not under the room itself.
            EXPECT_EQ(room->Units[0]->GetTransform().GetParent(), room->Place());
        }
        EXPECT_TRUE(f.log.Errors().empty());
    }
}

TEST_F(TowerTest, AHandMadeTowerCollectsItsRoomsAtItsFirstFrame) {
    // The roof goes to the last child of the container only when that child is a room.
    WriteFile(overlay.Path() / "Test/Placed.json", R"({"name": "Placed", "template": "Test/Room",
        "children": [{"name": "Units", "position": [0, -1, 0], "children": [{"name": "U", "template": "Test/Char"}]}],
        "set": {"TowerChunk": {"_place": {"ref": "Units"}}}})");
    std::string pillared = TowerJson("P", 4, 2);
    // Swaps the four closing characters "]}]}" for the same ending with a Pillar in front, so the
    // container's last child is an object without a TowerChunk. rfind is needed because the ending
    // has to be matched at the very end of the text.
    pillared.replace(pillared.rfind("]}]}"), 4, R"(, {"name": "Pillar"}]}]})");
    std::string withUnit = TowerJson("H", -4, 1);
    // The searched text is 23 characters long. The spawner's own mention of Test/Room is written
    // with "asset", so this match is the room's entry and the spawner keeps its chunk.
    withUnit.replace(withUnit.find(R"("template": "Test/Room")"), 23, R"("template": "Test/Placed")");
    // H stands at x -4 and P at 4, so H is tower 0 and P is tower 1 whatever their order in the
    // list.
    controller = Level({withUnit, pillared});
    const auto placed = RoomsOf(0);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(placed[0]->Roof()->IsActiveSelf());
    ASSERT_EQ(placed[0]->Units.size(), 1u);
    // The JSON calls this unit U; by now its object carries another name.
    EXPECT_EQ(placed[0]->Units[0]->GetSceneObject().GetName(), "8");
    // Both rooms of P stay without a roof, the upper one too, because the pillar comes after it.
    // They are still numbered with their tower.
    for (TowerChunk* room : RoomsOf(1)) {
        EXPECT_FALSE(room->Roof()->IsActiveSelf());
        EXPECT_EQ(room->TowerIndex, 1);
    }
}

// Asks IsCanReplaceChunk about one room per reason to refuse, then calls ReplaceChuck anyway to
// show that the move itself refuses as well and leaves the towers as they were.
TEST_F(TowerTest, OnlyAnEmptyRoomOfAnotherTowerThanTheFirstCanMove) {
    controller = Level({TowerJson("T0", -6, 1), TowerJson("T1", 0, 2), TowerJson("T2", 6, 2)});
    TowerChunk* occupied = RoomsOf(2)[1];
    occupied->Enter(Unit(), false);
    struct Case {
        const char* what;
        TowerChunk* room;
        int addTo;
        bool can;
    };
    for (const Case& c :
         {Case{"first tower", RoomsOf(0)[0], 1, false}, Case{"holds a unit", occupied, 1, false},
          Case{"its own tower", RoomsOf(2)[0], 2, false}, Case{"no room", nullptr, 1, false},
          Case{"empty, elsewhere", RoomsOf(2)[0], 1, true}}) {
        EXPECT_EQ(controller->IsCanReplaceChunk(c.room, c.addTo), c.can) << c.what;
        // The permitted move is not carried out, so the checks after the loop still find two rooms
        // in tower 2 and five in the whole level.
        if (c.can) continue;
        controller->ReplaceChuck(c.room, c.addTo);
        EXPECT_EQ(RoomsOf(1).size(), 2u) << c.what;
        EXPECT_EQ(RoomsOf(2).size(), 2u) << c.what;
    }
    // A tower index that no tower has: nothing at all happens.
    controller->ReplaceChuck(RoomsOf(2)[0], 7);
    EXPECT_EQ(RoomsOf(2).size(), 2u);
    // One room in T0 and two each in T1 and T2 make five. With no sound played either, none of the
    // refused calls above got as far as starting a move.
    EXPECT_EQ(controller->TowerChunks.size(), 5u);
    EXPECT_EQ(CountPlayed("BuildAppear"), 0u);
}

TEST_F(TowerTest, AMovedRoomLeavesWithABounceAboveAndRisesTheTowerItJoins) {
    controller = Level({TowerJson("T0", -6, 1), TowerJson("T1", 0, 2), TowerJson("T2", 6, 3)});
    const auto before1 = RoomsOf(1);
    const auto before2 = RoomsOf(2);
    TowerChunk* removed = before2[1];
    // The id is taken before the move because the room is destroyed during it; afterwards the
    // pointer must not be followed, while the id can still be asked about.
    const engine::ObjectId removedId = removed->GetId();
    TowerChunk* upper = before2[2];
    controller->ReplaceChuck(removed, 1);

    EXPECT_FALSE(engine::Object::IsAlive(removedId));  // gone at once
    EXPECT_EQ(RoomsOf(2), (std::vector<TowerChunk*>{before2[0], upper}));
    EXPECT_TRUE(upper->Roof()->IsActiveSelf());
    // The joining room is a new object placed at the bottom as child 0. The two rooms that were
    // there keep their order and follow it.
    const auto after1 = RoomsOf(1);
    ASSERT_EQ(after1.size(), 3u);
    TowerChunk* added = after1[0];
    EXPECT_EQ((std::vector<TowerChunk*>{after1[1], after1[2]}), before1);
    EXPECT_FALSE(added->Roof()->IsActiveSelf());
    EXPECT_EQ(added->TowerIndex, 1);
    EXPECT_EQ(CountPlayed("BuildAppear"), 1u);
    EXPECT_EQ(CountNamed("WallEffect"), 1u);
    // The level starts with 1 + 2 + 3 = 6 rooms. The move destroys one and creates one, so the
    // count stays, and the new room goes to the end of the list rather than next to its tower.
    ASSERT_EQ(controller->TowerChunks.size(), 6u);
    EXPECT_EQ(controller->TowerChunks.back().Get(), added);
    for (const auto& room : controller->TowerChunks)
        EXPECT_TRUE(room) << "a removed room is still listed";

    // A move made between frames takes its first step with the next frame's time.
    struct Sample {
        int frames;  // since the move, at 60 a second
        float upperY;
        // Worked out as 1 + 2 * (1 - (1 - t)²) with t the share of 0.5 s: at 0.2 s t is 0.4 and y
        // is 2.28, at 0.35 s t is 0.7 and y is 2.82.
        float risingY;  // the old ground floor of tower 1, from 1 to 3 over 0.5 s, out-quad
    };
    int done = 0;
    for (const Sample s : {Sample{12, 3, 2.28f},  // 0.2 s: landed
                           Sample{21, 4, 2.82f},  // 0.35 s: top of the first bounce
                           Sample{30, 3, 3},      // 0.5 s: down again
                           Sample{36, 3.5f, 3},   // 0.6 s: top of the second, smaller bounce
                           Sample{60, 3, 3}}) {   // settled
        // The samples count from the move, so only the difference to the previous one is run; they
        // have to be listed in rising order.
        Frames(s.frames - done);
        done = s.frames;
        // The upper room stood on floor 2 at y 5 and falls one spacing to 3, the place of the room
        // taken out below it.
        EXPECT_NEAR(Y(upper), s.upperY, 0.02f) << s.frames;
        EXPECT_NEAR(Y(before1[0]), s.risingY, 0.02f) << s.frames;
        EXPECT_EQ(upper->GetTransform().GetLocalPosition().x, 0);
    }
    // The former top room of tower 1 went up from 3 to 5, while the new one stands on the ground
    // floor at 1.
    EXPECT_EQ(Y(before1[1]), 5);
    EXPECT_EQ(Y(added), 1);

    // Runs up to frame 116, just short of 2 s, where the wall effect must still exist. Six more
    // frames lead to 122, just past 2 s, where it must be gone.
    Frames(2 * 60 - done - 4);
    EXPECT_EQ(CountNamed("WallEffect"), 1u);
    Frames(6);
    EXPECT_EQ(CountNamed("WallEffect"), 0u);
}

TEST_F(TowerTest, TheNearestRoomWinsAndATieGoesToTheEarlierOne) {
    controller = Level({});
    EXPECT_EQ(controller->GetClose(glm::vec3(0)), nullptr);
    EXPECT_EQ(controller->GetFirst(), nullptr);
    TowerChunk* left = Room({-1, 0, 0});
    TowerChunk* right = Room({1, 0, 0});
    TowerChunk* far = Room({0, 0, 5});
    // From (0, 3, 0) left and right are equally far, about 3.16, and far is about 5.83 away, so
    // the list order decides between the first two. The second order puts right before left, and
    // the answer changes with it.
    for (const auto& order :
         {std::vector<TowerChunk*>{left, right, far}, std::vector<TowerChunk*>{far, right, left}}) {
        controller->TowerChunks.assign(order.begin(), order.end());
        EXPECT_EQ(controller->GetClose(glm::vec3(0, 3, 0)), order[0] == far ? right : left);
        EXPECT_EQ(controller->GetClose(glm::vec3(0, 0, 4)), far);
        EXPECT_EQ(controller->GetFirst(), order[0]);
    }
    // Init gives far and left the lane 2, and right is left out of the answer. The list still has
    // the second order, far, right, left, from the last pass above.
    far->Init(2);
    left->Init(2);
    EXPECT_EQ(controller->GetChunksInLane(2), (std::vector<TowerChunk*>{far, left}));
}

// Loads the real prefabs instead of the fixture templates, so a broken reference or a changed
// value in the assets shows up here.
TEST_F(TowerTest, TheShippedRoomAndUnitsLoadCleanAndLayOut) {
    TowerChunk* room = Make<TowerChunk>("Game/Prefabs/Tower/TowerChunk");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->MaxPlace(), 3);
    struct Case {
        const char* name;
        TowerChunkItem::OperationType op;
    };
    using Op = TowerChunkItem::OperationType;
    std::vector<TowerChunkItem*> items;
    for (const Case c : {Case{"Sword", Op::Plus}, Case{"Shield", Op::Plus}, Case{"Potion", Op::Multiply},
                         Case{"Poison", Op::Minus}, Case{"Hat", Op::Plus}}) {
        auto* item = Make<TowerChunkItem>(std::string("Game/Prefabs/Units/") + c.name);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->Operation(), c.op) << c.name;
        EXPECT_FALSE(item->AudioTake().empty()) << c.name;
        ASSERT_NE(item->Title(), nullptr) << c.name;
        ASSERT_NE(item->SortingGroup(), nullptr) << c.name;
        // The hero wears the first sprite it finds in an item: the item's picture, even while
        // a lone item's glow is shown.
        item->HightLight(true);
        const auto* worn = item->GetSceneObject().GetComponentInChildren<engine::SpriteRenderer>();
        ASSERT_NE(worn, nullptr) << c.name;
        EXPECT_TRUE(worn->GetTransform().IsChildOf(item->Root()->GetTransform())) << c.name;
        // The highlight is switched off again before the item is kept, because two of these items
        // enter the room below.
        item->HightLight(false);
        items.push_back(item);
    }
    // Entries 0 and 3 are Sword and Poison, one that adds and one that subtracts, so both signs
    // can be read from the titles.
    room->Enter(items[0], false);
    room->Enter(items[3], false);
    Frames(20);
    EXPECT_EQ(items[0]->Title()->GetText(), "+2");
    EXPECT_EQ(items[3]->Title()->GetText(), "-3");
    // The item that entered second stands to the right of the first.
    EXPECT_GT(Local(items[3]).x, Local(items[0]).x);
    // The preview is made just to run for two frames; what counts is that the log stays empty.
    Make("Game/Prefabs/Tower/TowerPreview");
    Frames(2);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// A fresh world has style -1 and counts as not styled. Setting -1 leaves the value as it was but
// turns IsStyleSet on, so the flag can't be worked out from the value.
TEST_F(TowerTest, SettingAStyleMarksTheWorldStyledEvenWithNone) {
    auto& o = Scene().CreateObject("World");
    auto& world = o.AddComponent<World>();
    EXPECT_EQ(world.Style(), -1);
    EXPECT_FALSE(world.IsStyleSet());
    world.SetStyle(-1);
    EXPECT_TRUE(world.IsStyleSet());
    world.SetStyle(2);
    EXPECT_EQ(world.Style(), 2);
}

}  // namespace
}  // namespace roomhop::testing
