// The hero controller's drops: the start of a level, the drag through the real pointer path, the
// rooms that move (or stay) when the hero leaves them, the optional drop restriction, the drops
// that are refused, a drop during the wait before the hero goes on by itself, and a new hero
// chosen mid-level.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/SortingGroup.h"
#include "game/characters/WindowNewKid.h"
#include "tests/game/PlayerControllerTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using namespace roomhop::testing::level;

namespace {

const std::vector<std::string> Empty;

class PlayerControllerTest : public HeroFixture {
protected:
    bool Shown(TowerChunk* room, const char* look) const {
        engine::SceneObject* o = room->GetSceneObject().FindChild(look);
        return o && o->IsActiveSelf();
    }
    bool Holds(TowerChunk* room, const TowerChunkUnit* unit) const {
        for (const auto& u : room->Units)
            if (u.Get() == unit) return true;
        return false;
    }
};

TEST_F(PlayerControllerTest, FirstFrameBuildsTheLevelAroundTheSavedHero) {
    Start(Case({Tower(0, 0, {Empty}), Tower(1, 4, {{Ai("Lord", "Male", 1)}})}), "AfrFemale", false);
    // The kid window exists, hidden, from the first frame on.
    WindowManager& windows = *WindowManager::Instance();
    EXPECT_EQ(windows.Get<WindowNewKid>(), nullptr);
    bool made = false;
    for (const auto& w : windows.GetWindows())
        made = made || dynamic_cast<WindowNewKid*>(w.Get());
    EXPECT_TRUE(made);

    EXPECT_EQ(Hero().Type, CharacterType::Afr);
    EXPECT_EQ(Hero().Sex, SexType::Female);
    EXPECT_EQ(controller->CurrentChunk(), Room(0, 0));
    EXPECT_TRUE(Holds(Room(0, 0), &Hero()));
    EXPECT_EQ(Room(1, 0)->TowerIndex, 1);
    EXPECT_TRUE(controller->IsIntro());

    WaitIntro();
    EXPECT_FALSE(controller->IsBusy());
    EXPECT_FALSE(controller->IsDead());
}

TEST_F(PlayerControllerTest, PointerDragHighlightsRoomsAndDropsTheHeroIntoTheNearest) {
    Start(Case({Tower(0, 0, {Empty, Empty}), Tower(1, 4, {{Ai("Lady", "Female", 1)}}),
                Tower(2, 8, {{Ai("Other", "Female", 1)}})}));
    engine::Camera& camera = *engine::Camera::GetMain(engine->GetScene());
    engine::Input& input = engine->GetInput();
    auto* collider = Hero().GetSceneObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    const glm::vec3 grab = camera.WorldToScreenPoint(Hero().GetTransform().TransformPoint({0, 1, 0}));
    input.PushPointerDown(grab.x, grab.y);
    Frames(1);
    for (TowerChunk* room : {Room(0, 1), Room(1, 0), Room(2, 0)})
        EXPECT_TRUE(Shown(room, "HighLight"));
    EXPECT_TRUE(Shown(Room(0, 0), "Select"));
    // The hero draws inside its room's group: that room goes above the rooms it passes.
    const auto order = [](TowerChunk* room) {
        return room->GetSceneObject().GetComponent<engine::SortingGroup>()->GetSortingOrder();
    };
    EXPECT_GT(order(Room(0, 0)), order(Room(0, 1)));
    EXPECT_GT(order(Room(0, 0)), order(Room(1, 0)));

    const glm::vec3 target = camera.WorldToScreenPoint(Room(1, 0)->GetTransform().GetPosition());
    for (int step = 1; step <= 6; ++step) {
        const glm::vec3 p = grab + (target - grab) * (step / 6.0f);
        input.PushPointerMove(p.x, p.y);
        Frames(1);
    }
    EXPECT_TRUE(Shown(Room(1, 0), "Select"));
    EXPECT_FALSE(Shown(Room(0, 0), "Select"));
    EXPECT_TRUE(Shown(Room(0, 0), "HighLight"));

    input.PushPointerUp(target.x, target.y);
    Frames(1);
    EXPECT_EQ(controller->CurrentChunk(), Room(1, 0));
    EXPECT_TRUE(Holds(Room(1, 0), &Hero()));
    EXPECT_FALSE(Holds(Room(0, 0), &Hero()));
    for (TowerChunk* room : {Room(0, 0), Room(0, 1), Room(1, 0), Room(2, 0)}) {
        EXPECT_EQ(order(room), 0) << "every room back at its own order after the drop";
        EXPECT_TRUE(Shown(room, "Usual"));
        EXPECT_FALSE(Shown(room, "HighLight"));
        EXPECT_FALSE(Shown(room, "Select"));
    }
    // The partner there is met.
    EXPECT_GT(Until([&] { return Hero().Level == 11; }), 0);
}

// One walk through three towers: rooms of tower 0, rooms whose left tower is their own and rooms
// that still hold someone stay; an emptied room of tower 2 left for tower 2 goes to tower 1.
TEST_F(PlayerControllerTest, EmptiedRoomsMoveToTheTowerLeftOfTheHeroAfterHalfASecond) {
    Start(
        Case({Tower(0, 0, {Empty}), Tower(1, 4, {Empty}),
              Tower(2, 8,
                    {Empty, {Ai("First", "Male", 1), Ai("Second", "Male", 2)}, {Ai("Lady", "Female", 1)}})}));
    const engine::Ref<TowerChunk> tower0 = Room(0, 0), tower1 = Room(1, 0), emptied = Room(2, 0),
                                  full = Room(2, 1);

    DropWhenFree(tower1.Get());   // leaves a room of tower 0
    DropWhenFree(emptied.Get());  // leaves a room of tower 1 for tower 2: its left tower is its own
    Seconds(0.6f);
    EXPECT_TRUE(tower0);
    EXPECT_TRUE(tower1);
    EXPECT_EQ(Towers().GetChunksInLane(1).size(), 1u);

    DropWhenFree(full.Get());  // leaves the emptied room of tower 2 for tower 2
    Seconds(0.45f);
    EXPECT_TRUE(emptied);
    Seconds(0.1f);
    EXPECT_FALSE(emptied);
    EXPECT_EQ(Towers().GetChunksInLane(1).size(), 2u);
    EXPECT_EQ(Towers().GetChunksInLane(2).size(), 2u);

    // The fight with the first leaves the second in the room, and the room above holds someone,
    // so the hero waits; leaving now moves nothing.
    Until([&] { return CanDrag(); });
    EXPECT_EQ(Hero().Level, 11);
    ASSERT_EQ(full->Units.size(), 2u);
    Drop(Room(2, 2));
    Seconds(0.6f);
    EXPECT_TRUE(full);
    EXPECT_EQ(Towers().GetChunksInLane(1).size(), 2u);
}

TEST_F(PlayerControllerTest, DropRestrictionBlocksOnlyUpwardDropsPastOccupiedLanes) {
    struct Row {
        const char* Name;
        std::string Start;  // the hero's start room
        int TargetTower, TargetFloor;
        bool Occupied;  // tower 1 (the lane of floor 1) holds someone
        bool Moves;
    };
    const Row rows[] = {
        {"up past an occupied lane", "Tower0/Rooms/R0", 0, 1, true, false},
        {"up past clear lanes", "Tower0/Rooms/R0", 0, 1, false, true},
        {"down is never blocked", "Tower0/Rooms/R1", 1, 0, true, true},
    };
    for (const Row& c : rows) {
        SCOPED_TRACE(c.Name);
        Options o;
        o.PreventMoving = true;
        o.StartChunk = c.Start;
        const std::vector<std::string> lane1 =
            c.Occupied ? std::vector<std::string>{Ai("Guard", "Male", 20)} : std::vector<std::string>{};
        Start(Case({Tower(0, 0, {Empty, Empty}), Tower(1, 4, {Empty, lane1}),
                    Tower(2, 8, {{Ai("Lady", "Female", 1)}})},
                   o));
        TowerChunk* before = controller->CurrentChunk();
        TowerChunk* target = Room(c.TargetTower, c.TargetFloor);
        Drop(target);
        Frames(2);
        EXPECT_EQ(controller->CurrentChunk(), c.Moves ? target : before);
        // A refused drop keeps the drag's looks until the next accepted one.
        EXPECT_EQ(Shown(target, "Select"), !c.Moves);
    }
}

TEST_F(PlayerControllerTest, DropsDuringTheIntroOrAnEncounterAreIgnored) {
    Start(Case({Tower(0, 0, {Empty}), Tower(1, 4, {{Ai("Guard", "Male", 5)}}),
                Tower(2, 8, {{Ai("Lady", "Female", 1)}})}),
          "EurMale", false);
    ASSERT_TRUE(controller->IsIntro());
    Drop(Room(1, 0));
    Frames(2);
    EXPECT_EQ(controller->CurrentChunk(), Room(0, 0));
    EXPECT_EQ(Hero().Level, 10);

    WaitIntro();
    Drop(Room(1, 0));
    Frames(2);
    ASSERT_TRUE(controller->IsBusy());
    Drop(Room(2, 0));
    Frames(2);
    EXPECT_EQ(controller->CurrentChunk(), Room(1, 0));
    Until([&] { return CanDrag(); });
    EXPECT_EQ(Hero().Level, 15);
    EXPECT_EQ(Room(2, 0)->Units.size(), 1u);
}

// After a fight the hero goes on by itself half a second later (its tower is otherwise empty).
// A drop on the same room during that wait starts a consume of its own; the waiting one must not
// meet the second unit again.
TEST_F(PlayerControllerTest, DropDuringTheWaitBeforeTheNextEncounterMeetsEachUnitOnce) {
    Start(Case({Tower(0, 0, {Empty}), Tower(1, 4, {{Ai("First", "Male", 1), Ai("Second", "Male", 2)}}),
                Tower(2, 8, {{Ai("Lady", "Female", 1)}})}));
    Drop(Room(1, 0));
    Until([&] { return CanDrag(); });
    ASSERT_EQ(Hero().Level, 11);
    Seconds(0.2f);
    Drop(Room(1, 0));
    Seconds(6);
    EXPECT_EQ(Hero().Level, 13);
    EXPECT_EQ(Room(1, 0)->Units.size(), 1u);
    size_t attacks = 0;
    for (const std::string& clip : Played())
        attacks += clip.rfind("attack_", 0) == 0;
    EXPECT_EQ(attacks, 2u);

    // Without a drop the hero goes on by itself after half a second.
    Start(Case({Tower(0, 0, {Empty}), Tower(1, 4, {{Ai("First", "Male", 1), Ai("Second", "Male", 2)}}),
                Tower(2, 8, {{Ai("Lady", "Female", 1)}})}));
    Drop(Room(1, 0));
    Until([&] { return CanDrag(); });
    Seconds(0.45f);
    EXPECT_FALSE(controller->IsBusy());
    Seconds(0.1f);
    EXPECT_TRUE(controller->IsBusy());
    Until([&] { return Hero().Level == 13; });
}

TEST_F(PlayerControllerTest, SelectingAHeroMidLevelKeepsTheModelSavesReportsAndReplaysTheIntro) {
    Start(Case({Tower(0, 0, {Empty}), Tower(1, 4, {{Ai("Lady", "Female", 1)}})}));
    const CharacterRiggedModel* model = Hero().Model();
    ASSERT_NE(model, nullptr);
    events.clear();
    controller->SelectCharacter(CharacterType::Afr, SexType::Female);
    EXPECT_EQ(Hero().Type, CharacterType::Afr);
    EXPECT_EQ(Hero().Sex, SexType::Female);
    EXPECT_EQ(Hero().Model(), model);
    EXPECT_EQ(GetProgress().CharacterId(), std::optional<std::string>("AfrFemale"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Name, "select_character");
    // A one-stage catalogue: starting its last stage counted a loop.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Character", "AfrFemale"}, {"Name", "Case"}, {"Number", "7"}, {"Loop", "1"}};
    EXPECT_EQ(events[0].Parameters, expected);
    EXPECT_TRUE(controller->IsIntro());
    WaitIntro();

    // Now of the partner's sex, the hero fights her: equal power loses.
    Hero().SetLevel(1, true);
    Drop(Room(1, 0));
    Until([&] { return controller->IsDead(); });
    EXPECT_GE(EventTime("start_end", "Loose"), 0);
}

}  // namespace
