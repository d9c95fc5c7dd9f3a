// The level solver over small levels played for real: it reads the loaded level, finds the
// fewest winning drops (or that there are none), counts the first drops that lose, and the game,
// dropped through the "drag_hero" path in the solver's order, ends the level as the solver said
// with the hero's power the solver predicted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/tower/LevelSolver.h"
#include "game/tower/ScriptedDrag.h"
#include "tests/game/PlayerControllerTestSupport.h"

namespace roomhop::testing {
namespace {

using Move = LevelSolver::Drop;
using Outcome = LevelSolver::Outcome;
using namespace level;

Options Goal(const std::string& goal, int heroLevel) {
    Options o;
    o.Goal = goal;
    o.HeroLevel = heroLevel;
    return o;
}

class LevelSolverFixture : public HeroFixture {
protected:
    // Builds the level and reads it in the frame the hero entered its start room.
    LevelSolver Load(const std::string& levelJson, const std::string& hero = "EurMale") {
        Start(levelJson, hero, false);
        EXPECT_TRUE(controller && controller->CurrentChunk());
        return LevelSolver::FromScene(engine->GetScene(), *controller);
    }

    // Each drop once the hero has been free a second (the next automatic meeting and a moved room
    // are then over), through the script verb's real pointer path; then until the level ends.
    void Play(const std::vector<Move>& path) {
        const auto settle = [&] {
            double freeSince = -1;
            for (int i = 0; i < 3600 && !levelMaster->IsEnd(); ++i) {
                if (!CanDrag() || controller->IsDead())
                    freeSince = -1;
                else if (freeSince < 0)
                    freeSince = Now();
                else if (Now() - freeSince >= 1)
                    return;
                Frames(1);
            }
        };
        for (const Move& d : path) {
            settle();
            ASSERT_FALSE(levelMaster->IsEnd()) << "ended before the drop on " << d.Tower << "/" << d.Floor;
            ASSERT_EQ(ScriptedDrag::Run(*engine, {{"tower", d.Tower}, {"floor", d.Floor}}), "");
            Frames(ScriptedDrag::MoveFrames + 2);
        }
        settle();
    }
};

TEST_F(LevelSolverFixture, ALevelWhereEveryOrderLosesIsUnwinnableAndItsLosingFirstDropsAreCounted) {
    // A partner as strong as the hero kills it; the rival is stronger still; the shield helps
    // too little whichever comes first.
    const LevelSolver solver =
        Load(Case({Tower(0, 0, {{}, {Ai("Her", "Female", 12)}, {Item("Shield", "Plus", 1)}}),
                   Tower(1, 3.4f, {{Ai("Him", "Male", 14)}})},
                  Goal("MakeAllCouples", 10)));
    const LevelSolver::Result r = solver.Solve();
    EXPECT_FALSE(r.Winnable);
    EXPECT_FALSE(r.Incomplete);
    EXPECT_TRUE(r.Path.empty());
    // Own room (nothing happens), the partner, the shield, the rival.
    EXPECT_EQ(r.FirstDrops, 4);
    EXPECT_EQ(r.FirstDropsLosing, 2);

    // The game agrees on a losing first drop.
    Play({{0, 1}});
    EXPECT_TRUE(levelMaster->IsEnd());
    EXPECT_FALSE(levelMaster->IsWon());
}

TEST_F(LevelSolverFixture, OnlyOneOrderWinsAndTheGameWinsWithIt) {
    // 5 beats 4 (9), beats 8 (17), then loves 16 (33); any other order meets someone too strong.
    const LevelSolver solver =
        Load(Case({Tower(0, 0, {{}, {Ai("B", "Male", 8)}}), Tower(1, 3.4f, {{Ai("A", "Male", 4)}}),
                   Tower(2, 6.8f, {{Ai("C", "Female", 16)}})},
                  Goal("CleanAllTowers", 5)));
    const LevelSolver::Result r = solver.Solve();
    ASSERT_TRUE(r.Winnable);
    EXPECT_EQ(r.Path, (std::vector<Move>{{1, 0}, {0, 1}, {2, 0}}));
    EXPECT_EQ(r.FinalHeroLevel, 33);
    // B loses at once; C's tower, past the screen's right edge until the camera moves to tower 1,
    // cannot be aimed at first.
    EXPECT_EQ(r.FirstDrops, 3);
    EXPECT_EQ(r.FirstDropsLosing, 1);

    Play(r.Path);
    EXPECT_TRUE(levelMaster->IsWon());
    EXPECT_EQ(Hero().Level, 33);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(LevelSolverFixture, AMultiplyingItemOpensTheWinAndAMinusItemKills) {
    // 2 x 3 = 6 loves the 5 (11); 2 - 2 leaves nothing.
    const LevelSolver solver = Load(Case(
        {Tower(0, 0,
               {{}, {Item("Times", "Multiply", 3), Item("More", "Plus", 1)}, {Item("Less", "Minus", 2)}}),
         Tower(1, 3.4f, {{Ai("Her", "Female", 5)}})},
        Goal("MakeAllCouples", 2)));
    const LevelSolver::Result r = solver.Solve();
    ASSERT_TRUE(r.Winnable);
    EXPECT_EQ(r.Path.size(), 2u);
    EXPECT_EQ(r.Path.back(), (Move{1, 0}));
    EXPECT_EQ(r.FirstDropsLosing, 2);  // the minus and the partner

    // The plus beside the multiplier waits for another drop: the hero goes on by itself only
    // when every other room of its tower is empty, and the minus's is not.
    LevelSolver::State s = solver.Initial();
    ASSERT_EQ(solver.Consume(s), Outcome::Going);
    ASSERT_EQ(solver.Apply(s, {0, 1}), Outcome::Going);
    EXPECT_EQ(s.HeroLevel, 6);  // the plus waits: the minus's room is not empty

    Play(r.Path);
    EXPECT_TRUE(levelMaster->IsWon());
    EXPECT_EQ(Hero().Level, r.FinalHeroLevel);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(LevelSolverFixture, ARandomTowerIsTheSameForTheSameSeedAndTheGameFollowsTheSolver) {
    const std::string random =
        R"({"name": "Tower1", "position": [3.4, 0, 0], "components": [{"type": "TowerSpawner",
            "_useRandom": true, "_sizeMin": 2, "_sizeMax": 5, "_spacing": 2.6,
            "_chunk": {"asset": "Game/Prefabs/Tower/TowerChunk"}, "_container": {"ref": "Tower1/Rooms"},
            "_units": [{"asset": "Game/Prefabs/Units/CharacterAi"}, {"asset": "Game/Prefabs/Units/Sword"}]}],
            "children": [{"name": "Rooms"}]})";
    const std::string json =
        Case({Tower(0, 0, {{}, {Ai("Her", "Female", 1)}}), random}, Goal("CleanAllTowers", 3));
    const LevelSolver first = Load(json);
    const std::vector<Move> drops = first.Drops(first.Initial());
    const size_t randomRooms = Towers().GetChunksInLane(1).size();
    EXPECT_EQ(drops.size(), 2 + randomRooms);
    // Every random room holds a unit of the tower's level.
    size_t units = 0;
    for (const LevelSolver::Room& room : first.Initial().Rooms)
        if (room.Tower == 1) units += room.Units.size();
    EXPECT_EQ(units, randomRooms);

    const LevelSolver::Result r = first.Solve();
    const LevelSolver again = Load(json);
    const LevelSolver::Result r2 = again.Solve();
    EXPECT_EQ(r2.Path, r.Path);
    EXPECT_EQ(r2.FinalHeroLevel, r.FinalHeroLevel);
    ASSERT_TRUE(r.Winnable);

    Play(r.Path);
    EXPECT_TRUE(levelMaster->IsWon());
    EXPECT_EQ(Hero().Level, r.FinalHeroLevel);
}

// Rules the model repeats that the fixtures above do not reach, on models built by hand.
TEST(LevelSolverRules, RestrictionFullRoomsAndEmptiedRoomsMoveAsTheControllerDoes) {
    using Unit = LevelSolver::Unit;
    using Room = LevelSolver::Room;
    const std::vector<Unit> units{{LevelSolver::UnitKind::Character, 1, SexType::Male, {}},
                                  {LevelSolver::UnitKind::Character, 1, SexType::Male, {}},
                                  {LevelSolver::UnitKind::Character, 1, SexType::Male, {}},
                                  {LevelSolver::UnitKind::Character, 1, SexType::Male, {}}};
    const std::vector<LevelSolver::Tower> towers{{0, 3}, {1, 3}, {2, 3}};
    LevelSolver::State s;
    s.HeroLevel = 10;
    s.Rooms = {Room{0, 0, 0, 3, true, true, {LevelSolver::Hero}}, Room{1, 0, 0, 3, true, false, {1}},
               Room{1, 1, 1, 3, true, false, {}}, Room{2, 0, 0, 3, true, false, {2, 3, 4}}};

    // A full room refuses the hero, who has left its own room: it stays the current one.
    {
        LevelSolver::State full = s;
        const LevelSolver solver(World::GoalType::CleanAllTowers, false, false, SexType::Male, units, towers,
                                 s);
        EXPECT_EQ(solver.Apply(full, {2, 0}), Outcome::Going);
        EXPECT_TRUE(full.Rooms[0].Current);
        EXPECT_TRUE(full.Rooms[0].Units.empty());
    }
    // The restriction asks the towers numbered from the drop's floor down to the hero's: a drop
    // on floor 1 needs tower 1 clear, a drop on floor 0 only tower 0.
    {
        const LevelSolver solver(World::GoalType::CleanAllTowers, false, true, SexType::Male, units, towers,
                                 s);
        LevelSolver::State a = s;
        EXPECT_EQ(solver.Apply(a, {1, 1}), Outcome::Refused);
        LevelSolver::State b = s;
        EXPECT_EQ(solver.Apply(b, {1, 0}), Outcome::Going);
        EXPECT_EQ(b.HeroLevel, 11);
    }
    // An emptied room of tower 1 left for another room of tower 1 goes to the bottom of tower 0,
    // numbered floor 0; the hero's room is then tower 1's only one.
    {
        const LevelSolver solver(World::GoalType::CleanAllTowers, false, false, SexType::Male, units, towers,
                                 s);
        LevelSolver::State t = s;
        ASSERT_EQ(solver.Apply(t, {1, 0}), Outcome::Going);  // beats the 1 there, 11
        ASSERT_EQ(solver.Apply(t, {1, 1}), Outcome::Going);  // its empty neighbour above
        // The emptied floor 0 of tower 1 went to the bottom of tower 0; tower 1 keeps one room.
        EXPECT_EQ(solver.Drops(t).size(), 4u);
        EXPECT_EQ(LevelSolver::CurrentRoom(t), (Move{1, 0}));
        int tower0 = 0;
        for (const Room& r : t.Rooms)
            tower0 += r.Tower == 0;
        EXPECT_EQ(tower0, 2);
    }
}

// The camera's width on models built by hand: towers at x 0, 5.5 and 11, a camera that stands
// 1.7 right of where it looks and sees 5.3 either side.
TEST(LevelSolverRules, OnlyRoomsOnTheScreenCanBeAimedAtAndTheCameraMovesToAClearedTower) {
    using Unit = LevelSolver::Unit;
    using Room = LevelSolver::Room;
    const std::vector<Unit> units{
        {LevelSolver::UnitKind::Character, 14, SexType::Female, {}},
        {LevelSolver::UnitKind::Character, 3, SexType::Male, {}},
        {LevelSolver::UnitKind::Item, 5, SexType::Male, TowerChunkItem::OperationType::Plus},
        {LevelSolver::UnitKind::Character, 1, SexType::Male, {}}};
    const std::vector<LevelSolver::Tower> towers{{0, 3, 0.0f}, {1, 3, 5.5f}, {2, 3, 11.0f}};
    LevelSolver::State s;
    s.HeroLevel = 10;
    // The partner above the hero is too strong until the sword far right has been taken.
    s.Rooms = {Room{0, 0, 0, 3, true, true, {LevelSolver::Hero}}, Room{0, 1, 1, 3, true, false, {1}},
               Room{1, 0, 0, 3, true, false, {2}}, Room{2, 0, 0, 3, true, false, {3}}};
    const LevelSolver::View view{true, 1.7f, 5.3f};

    LevelSolver blind(World::GoalType::MakeAllCouples, false, false, SexType::Male, units, towers, s);
    const LevelSolver::Result unseen = blind.Solve();
    ASSERT_TRUE(unseen.Winnable);
    EXPECT_EQ(unseen.Path, (std::vector<Move>{{2, 0}, {0, 1}}));

    LevelSolver seeing = blind;
    seeing.SetView(view);
    EXPECT_EQ(seeing.Drops(seeing.Initial()), (std::vector<Move>{{0, 0}, {0, 1}, {1, 0}}));
    // The rival beaten, tower 1 is clear: the camera looks at it, tower 2 comes in and tower 0
    // goes out of the picture for good, so the partner can no longer be reached.
    LevelSolver::State t = seeing.Initial();
    ASSERT_EQ(seeing.Apply(t, {1, 0}), Outcome::Going);
    EXPECT_EQ(t.LookX, 5.5f);
    EXPECT_EQ(seeing.Drops(t), (std::vector<Move>{{1, 0}, {2, 0}}));
    const LevelSolver::Result seen = seeing.Solve();
    EXPECT_FALSE(seen.Winnable);
    EXPECT_FALSE(seen.Incomplete);

    // A tower with someone left in it keeps the camera where it was.
    s.Rooms.push_back(Room{1, 1, 1, 3, true, false, {4}});
    LevelSolver crowded(World::GoalType::MakeAllCouples, false, false, SexType::Male, units, towers, s);
    crowded.SetView(view);
    LevelSolver::State c = crowded.Initial();
    ASSERT_EQ(crowded.Apply(c, {1, 0}), Outcome::Going);
    EXPECT_EQ(c.LookX, 0.0f);
    EXPECT_EQ(c.CameraTower, 0);
}

}  // namespace
}  // namespace roomhop::testing
