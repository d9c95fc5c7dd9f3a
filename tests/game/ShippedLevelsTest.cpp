// The shipped levels, played headless through the real game scene and catalogue: each one loads
// cleanly, holds the goal of its stage, and falls to its winning drops (or to a known losing one)
// through the hero's drag handler, every target room in view when it is dropped on. The roads are
// the ones tools/gen-levels.py plays on its own model of the rules before writing the levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/LayerNames.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/DataBase.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/core/LevelMaster.h"
#include "game/progress/Levels.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/tower/DragHandler.h"
#include "game/tower/PlayerController.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkCharacterPlayer.h"
#include "game/tower/TowerController.h"
#include "game/tower/World.h"
#include "tests/game/PlayerControllerTestSupport.h"
#include "tests/game/ProfileTestSupport.h"

namespace roomhop::testing {
namespace {

// Boots an engine, builds catalogue levels in it by id, and steers the hero by raising drag events
// while frames are stepped by hand at a fixed sixtieth of a second. The order is Boot, then Play,
// then drops: Boot fills `engine`, Play clears `events` and fills `controller`, and the helpers
// that aim, drop and wait read all three. Whether and how a level ended is read from the recorded
// analytics events, not from the scene. The single tests look at goals, layers, framing and
// refusal, and the parameterised test walks a table of drop lists and compares the outcome.
constexpr float Dt = 1.0f / 60;

// GoogleTest makes a new fixture object for each test and each table row, so the engine, the
// recorded events and the captured log start fresh every time. Within one test they carry over
// from one Play to the next, unless Play resets them.
class ShippedLevels : public ::testing::Test {
protected:
    // The game scene over the shipped assets only, with `hero` (a character id) already chosen.
    void Boot(const std::string& hero = "EurMale") {
        engine::EngineSettings settings;
        // The engine's data folder is this fixture's temporary one, so a run doesn't start from
        // data that lies in some other folder.
        settings.DataFolder = data.Path();
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR)};
        engine = std::make_unique<engine::Engine>(settings);
        // The game's component types must be in the registry before the scene template that uses
        // them is loaded and instantiated below.
        RegisterGameComponents(engine->GetRegistry());
        // What this SDK records lands in `events`, the list that Result() scans. Without it no
        // level would ever seem to end, and every wait for an end would run into its limit.
        AnalyticsWrapper::Instance()->SetSdk(std::make_unique<HeroEventSdk>(events, *engine));
        // The choice is made before the scene is instantiated, so the hero is already settled when
        // the first objects of the scene come to life.
        GetProgress().SetCharacter(hero);
        const auto scene = engine->GetResources().Load<engine::Template>("Game/Scenes/Game");
        // A fatal assertion returns from the helper it stands in, which is why Boot and Play
        // return void.
        ASSERT_NE(scene, nullptr);
        engine::Instantiate(engine->GetScene(), *scene);
        // Gives the scene a few frames to start up before a level is asked for.
        Frames(3);
    }

    // Builds the catalogue level `id` through the progression and plays its intro.
    void Play(const std::string& id) {
        const auto levels = GameMaster::Instance()->GetData()->LoadData<Levels>();
        ASSERT_NE(levels, nullptr);
        // Searches the stages in order and plays the first level with this id. The loaded stage is
        // passed on together with its level, since the progression takes both.
        for (const auto& stage : levels->Stages())
            if (auto level = stage->GetLevel(id)) {
                stageNumber = stage->Number;
                // Must come before the level is loaded: a "start_end" left from the previous level
                // would make Ended() true at once for this one.
                events.clear();
                GetProgress().LoadLevel(stage, level);
                // The hero controller is looked up only after the new level has had two frames to
                // get into the scene.
                Frames(2);
                controller = engine->GetScene().FindFirstActive<PlayerController>();
                ASSERT_TRUE(controller) << id << " has no hero controller";
                // The level root bears the catalogue id as its name. This shows that the level
                // asked for is the one standing, and Target() builds its paths from the same name.
                ASSERT_EQ(LevelMaster::Instance()->CurrentLevelRoot()->GetName(), id);
                // Gives the intro up to 30 seconds of game time. The outcome isn't checked here,
                // so a test that needs a free hero asks CanDrag() itself.
                Until([&] { return CanDrag(); }, 30);
                return;
            }
        FAIL() << id << " is not in the catalogue";
    }

    // Counts in frames of Dt: 30 frames are half a second, 40 are two thirds of a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(Dt);
    }
    // Steps frames until `condition` holds or `limit` seconds of game time have passed, and tells
    // which of the two it was. The condition is tested before the first frame, so one that already
    // holds costs no time. It is called once more for the return value, so a condition that keeps
    // state must still hold when asked twice in the same frame.
    template <class F>
    bool Until(F condition, float limit = 20) {
        // The limit is measured on the game clock, so a slow machine doesn't shorten the wait.
        const double start = engine->GetTime().GameTime;
        while (!condition() && engine->GetTime().GameTime - start < limit)
            engine->Frame(Dt);
        return condition();
    }
    // The reference is tested first, so without a controller the answer is simply no.
    bool CanDrag() const { return controller && !controller->IsIntro() && !controller->IsBusy(); }
    bool Ended() const { return !Result().empty(); }
    // Returns the "Result" parameter of the first "start_end" event that has one, or an empty
    // string while there is none. Ended() rests on that: empty means the level is still running.
    std::string Result() const {
        for (const HeroEvent& e : events)
            if (e.Name == "start_end")
                for (const auto& [key, value] : e.Parameters)
                    if (key == "Result") return value;
        return {};
    }

    // "T/F": the room named "Floor F" of tower T; "T/*": the lowest room of tower T that holds
    // anyone but the hero (a random tower's rooms all carry the template's name).
    TowerChunk* Target(const std::string& step) const {
        // Splits at the slash: "3/2" gives tower 3 and floor "2". The "~" step must not get here,
        // since std::stoi throws on it; the run test handles it before asking for a target.
        const int tower = std::stoi(step.substr(0, step.find('/')));
        const std::string floor = step.substr(step.find('/') + 1);
        if (floor != "*") {
            // Looks the room up by path, for example "Level 4/Towers/Tower 3/Chunks/Floor 2". The
            // number is part of a name and not a height, and the lookup sees the scene as it
            // stands now, so the same step can find nothing later on.
            engine::SceneObject* o = engine->GetScene().FindByPath(
                LevelMaster::Instance()->CurrentLevelRoot()->GetName() + "/Towers/Tower " +
                std::to_string(tower) + "/Chunks/Floor " + floor);
            // Null means that there is no such room at present. One test relies on this to show
            // that a room has left its tower.
            return o ? o->GetComponent<TowerChunk>() : nullptr;
        }
        TowerChunk* lowest = nullptr;
        // Leaving out only the hero itself means that its own room still counts while somebody
        // else is in there. Height is compared by world position, because the names can't tell the
        // rooms of a random tower apart.
        for (TowerChunk* room : engine->GetScene().FindFirstActive<TowerController>()->GetChunksInLane(tower))
            if (std::any_of(room->Units.begin(), room->Units.end(),
                            [&](const auto& u) { return u.Get() != controller->Hero(); }) &&
                (!lowest || room->GetTransform().GetPosition().y < lowest->GetTransform().GetPosition().y))
                lowest = room;
        return lowest;
    }

    // A drop through the hero's drag handler: press, drag over `room`, release.
    void Drop(TowerChunk& room) {
        // Needs a hero that is free to be dragged, so callers wait for CanDrag() first. No frame
        // passes between press and release, and callers read CurrentChunk() right afterwards to
        // see whether the drop was taken.
        TowerChunkCharacterPlayer& hero = *controller->Hero();
        DragHandler& drag = *hero.DragHandler();
        const engine::Camera& camera = *engine::Camera::GetMain(engine->GetScene());
        // The handler doesn't have to sit at the hero's origin. Aiming it at the room plus this
        // offset puts the hero itself on the room: with a handler 1 above the hero and a room at
        // height 4, the pointer goes to height 5.
        const glm::vec3 offset = drag.GetTransform().GetPosition() - hero.GetTransform().GetPosition();
        const glm::vec3 screen = camera.WorldToScreenPoint(room.GetTransform().GetPosition() + offset);
        drag.OnDragStartEvent.Raise();
        // Here x and y are screen coordinates, while z is the handler's own world depth.
        drag.OnDragEvent.Raise(glm::vec3(screen.x, screen.y, drag.GetTransform().GetPosition().z));
        drag.OnDragEndEvent.Raise();
    }
    // Tests the room's origin only, not its whole outline. Viewport coordinates run from 0 to 1
    // across the view, and a point exactly on the edge counts as outside.
    bool InView(const TowerChunk& room) const {
        const glm::vec3 v = engine::Camera::GetMain(engine->GetScene())
                                ->WorldToViewportPoint(room.GetTransform().GetPosition());
        return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
    }

    Progress& GetProgress() const { return GameMaster::Instance()->GetProfile()->GetProgress(); }

    // Members are destroyed in reverse order, so `controller` goes before the engine, and the
    // engine goes before the events, the log and the data folder declared above it. Keep `engine`
    // below what it uses and `controller` below `engine`.
    TempDataFolder data;
    // Captures from before Boot on, so errors raised while the scene starts count as well.
    engine::LogCapture log;
    std::vector<HeroEvent> events;
    std::unique_ptr<engine::Engine> engine;
    engine::Ref<PlayerController> controller;
    int stageNumber = -1;
};

// All 34 levels are played one after another in a single engine, so the change from one level to
// the next is exercised too.
TEST_F(ShippedLevels, EveryCatalogueLevelLoadsCleanlyWithTheGoalOfItsStage) {
    Boot();
    const auto levels = GameMaster::Instance()->GetData()->LoadData<Levels>();
    ASSERT_NE(levels, nullptr);
    // Every level in play order with the goal its template holds.
    const std::vector<std::pair<std::string, World::GoalType>> expected = {
        {"Tutorial 1", World::GoalType::MakeAllCouples}, {"Tutorial 2", World::GoalType::MakeAllCouples},
        {"Tutorial 3", World::GoalType::MakeAllCouples}, {"Tutorial 4", World::GoalType::MakeAllCouples},
        {"Level 1", World::GoalType::CleanAllTowers},    {"Level 2", World::GoalType::CleanAllTowers},
        {"Level 3", World::GoalType::CleanAllTowers},    {"Level 4", World::GoalType::CleanLastTower},
        {"Level 5", World::GoalType::CleanLastTower},    {"Level 6", World::GoalType::CleanLastTower},
        {"Level 7", World::GoalType::MakeAllCouples},    {"Level 8", World::GoalType::CleanAllTowers},
        {"Level 9", World::GoalType::CleanLastTower},    {"Level 10", World::GoalType::CleanAllTowers},
        {"Level 11", World::GoalType::CleanLastTower},   {"Level 12", World::GoalType::CleanAllTowers},
        {"Level 13", World::GoalType::MakeAllCouples},   {"Level 14", World::GoalType::CleanAllTowers},
        {"Level 15", World::GoalType::CleanLastTower},   {"Level 16", World::GoalType::CleanAllTowers},
        {"Level 17", World::GoalType::CleanLastTower},   {"Level 18", World::GoalType::CleanAllTowers},
        {"Level 19", World::GoalType::MakeAllCouples},   {"Level 20", World::GoalType::CleanLastTower},
        {"Level 21", World::GoalType::CleanAllTowers},   {"Level 22", World::GoalType::CleanLastTower},
        {"Level 23", World::GoalType::CleanAllTowers},   {"Level 24", World::GoalType::CleanLastTower},
        {"Level 25", World::GoalType::MakeAllCouples},   {"Level 26", World::GoalType::CleanAllTowers},
        {"Level 27", World::GoalType::CleanLastTower},   {"Level 28", World::GoalType::CleanAllTowers},
        {"Level 29", World::GoalType::CleanLastTower},   {"Level 30", World::GoalType::CleanAllTowers}};
    std::vector<std::string> ids;
    for (const auto& stage : levels->Stages())
        for (const auto& level : stage->Levels)
            ids.push_back(level->Id);
    std::vector<std::string> expectedIds;
    for (const auto& [id, goal] : expected)
        expectedIds.push_back(id);
    // Compares whole lists, so a missing, added or swapped level stops the test here. After that
    // the loop below can go by `expected` alone.
    ASSERT_EQ(ids, expectedIds);
    // Every shipped template is a catalogue level, so none lies unplayed.
    for (const std::string& path : engine->GetResources().List<engine::Template>("Game/Prefabs/Levels"))
        EXPECT_NE(std::find(ids.begin(), ids.end(), path.substr(path.rfind('/') + 1)), ids.end()) << path;

    for (const auto& [id, goal] : expected) {
        SCOPED_TRACE(id);
        Play(id);
        const World* world = engine->GetScene().FindFirstActive<World>();
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->Goal(), goal);
        // Play cleared the events, so an end seen here can only come from this level, before the
        // hero was moved.
        EXPECT_FALSE(Ended()) << "the goal is met before any drop";
        EXPECT_TRUE(controller->Hero()->Model()) << "the chosen hero has no model";
        // The hero starts in tower 0, which is why many drop lists begin with a "0/F" step inside
        // its own tower.
        EXPECT_EQ(controller->CurrentChunk()->TowerIndex, 0);
    }
    // One check after the loop is enough, because the log gathers errors over the boot and all the
    // levels.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// The main camera draws the outlines behind the characters but leaves the effects to the overlay
// that draws them above the windows; the two layers must not be one.
TEST_F(ShippedLevels, TheMainCameraDrawsOutlinesAndLeavesEffectsToTheOverlay) {
    Boot();
    // If both names stood for one layer, the two mask checks below would contradict each other, so
    // this is settled first.
    ASSERT_NE(engine::LayerNames::Outline, engine::LayerNames::Effects);
    // The mask has one bit per layer: layer 5, for instance, is tested with 1u << 5, which is 32.
    const unsigned main = engine::Camera::GetMain(engine->GetScene())->GetCullingMask();
    EXPECT_TRUE(main & (1u << engine::LayerNames::Outline));
    EXPECT_FALSE(main & (1u << engine::LayerNames::Effects));
    const auto confetti = engine->GetResources().Load<engine::Template>("Game/Prefabs/Effects/Confetti");
    ASSERT_NE(confetti, nullptr);
    // Looks at the direct children of the effect's root; the root's own layer isn't tested.
    for (const auto& part : confetti->GetRoot().GetChildren())
        EXPECT_EQ(part->GetLayer(), engine::LayerNames::Effects) << part->GetName();
}

// A lone tower stands in the middle of the view; with more towers the camera looks half a tower
// step past the hero's, so the next tower shows and so does the one behind.
TEST_F(ShippedLevels, EachLevelFramesItsTowersForTheCamera) {
    Boot();
    // The offset is the camera's x minus that of the hero's tower. The 1.7 is half a tower step,
    // so neighbouring towers stand 3.4 apart.
    for (const auto& [id, offset] : {std::pair{"Tutorial 1", 0.0f}, std::pair{"Level 1", 1.7f}}) {
        SCOPED_TRACE(id);
        Play(id);
        // The framing is measured only once the intro is over and the hero is free.
        ASSERT_TRUE(CanDrag());
        const float camera = engine::Camera::GetMain(engine->GetScene())->GetTransform().GetPosition().x;
        EXPECT_NEAR(camera - Target("0/0")->GetTransform().GetPosition().x, offset, 0.01f);
    }
}

TEST_F(ShippedLevels, AnEmptiedRoomMovesLeftAndTheRestrictionRefusesADropOverAFullTower) {
    Boot();
    Play("Level 1");
    // Finds the tower controller anew on each call and counts the rooms that the tower has at that
    // moment.
    const auto roomsIn = [&](int tower) {
        return engine->GetScene().FindFirstActive<TowerController>()->GetChunksInLane(tower).size();
    };
    // The hero enters tower 1 and then moves up inside it, leaving room 1/0 empty behind it.
    for (const char* step : {"1/0", "1/1"}) {
        ASSERT_TRUE(Until([&] { return CanDrag(); }));
        Drop(*Target(step));
    }
    ASSERT_TRUE(Until([&] { return CanDrag(); }));
    // The room may still be on its way when the hero is free again, so it gets up to two more
    // seconds. The result is dropped because the next line reports the count itself.
    Until([&] { return roomsIn(0) == 3; }, 2);
    EXPECT_EQ(roomsIn(0), 3u);
    EXPECT_EQ(roomsIn(1), 2u);
    // The emptied room now counts among the 3 of tower 0, so its old path under tower 1 must find
    // nothing.
    EXPECT_EQ(Target("1/0"), nullptr);

    Play("Level 4");
    TowerChunk* start = controller->CurrentChunk();
    // Tower 3 is out of reach while the towers before it are still occupied, so this drop must be
    // refused.
    Drop(*Target("3/2"));
    // Half a second in which a drop taken by mistake would show, either as another room or as a
    // busy hero.
    Frames(30);
    EXPECT_EQ(controller->CurrentChunk(), start);
    EXPECT_FALSE(controller->IsBusy());
    // The next tower is allowed, and this drop follows the refused one directly, which shows that
    // a refusal leaves the hero draggable.
    Drop(*Target("1/0"));
    EXPECT_EQ(controller->CurrentChunk(), Target("1/0"));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// One row of the table below: a level, a hero, the steps to play and what must be true at the end.
struct LevelRun {
    // GoogleTest finds this by argument lookup and uses it to name the row in its messages.
    friend void PrintTo(const LevelRun& r, std::ostream* os) { *os << r.Level << " as " << r.Hero; }

    std::string Level;
    std::string Hero;
    std::vector<std::string> Drops;
    // Compared letter by letter with the value in the event, so "Loose" has to keep this spelling.
    std::string Result;
    std::optional<int> FinalPower;  // the hero's power when the level ends (none: drawn at random)
    std::string Skin = {};          // the skin the hero wears at the end
};

// Adds the table row to the fixture, so the runs share Boot, Play and Drop with the plain tests.
class ShippedLevelRuns : public ShippedLevels, public ::testing::WithParamInterface<LevelRun> {};

TEST_P(ShippedLevelRuns, TheDropsEndTheLevelAsExpected) {
    const LevelRun& run = GetParam();
    Boot(run.Hero);
    Play(run.Level);
    Profile& profile = *GameMaster::Instance()->GetProfile();
    // Counted after the level is built and before the first drop, so only children gained by
    // playing make a difference.
    const size_t kidsBefore = profile.GetKids()->size();
    for (size_t i = 0; i < run.Drops.size(); ++i) {
        SCOPED_TRACE("drop " + std::to_string(i) + " on " + run.Drops[i]);
        if (run.Drops[i] == "~") {
            // The player waits: the hero goes on through its room by itself (half a second
            // after it is free) and the camera comes to rest on the hero's tower.
            Frames(40);
            ASSERT_TRUE(Until([&] { return CanDrag() || Ended(); })) << "the hero never got free";
            // Far from any real camera position, so the first comparison can't count as standing
            // still.
            float last = 1e9f;
            int stillFrames = 0;
            ASSERT_TRUE(Until([&] {
                const float x = engine::Camera::GetMain(engine->GetScene())->GetTransform().GetPosition().x;
                // Ten unchanged frames in a row are needed, about a sixth of a second, and any
                // movement sets the count back to 0. A single frame without motion therefore
                // doesn't pass for rest.
                stillFrames = std::abs(x - last) < 1e-4f ? stillFrames + 1 : 0;
                last = x;
                return stillFrames >= 10;
            })) << "the camera never came to rest";
            continue;
        }
        // "T/*" goes on dropping until that tower holds no one.
        const bool sweep = run.Drops[i].back() == '*';
        // A plain step runs the body once, because `sweep` is false. A sweep goes round again
        // while the level runs, the hero gets free and the tower still holds someone: with two
        // occupied rooms it drops on the lower, then on the other, then finds no target. Ended()
        // is asked again after the wait, since the wait also succeeds when the level ends.
        do {
            ASSERT_TRUE(Until([&] { return CanDrag() || Ended(); })) << "the hero never got free";
            // A level that ends while steps are left is a failure, so a losing row has to stop at
            // the very drop that loses.
            ASSERT_FALSE(Ended()) << "the level ended early: " << Result();
            // Looked up anew on each pass, since the last drop may have moved or emptied rooms.
            TowerChunk* room = Target(run.Drops[i]);
            ASSERT_NE(room, nullptr);
            // Only noted, so a room off screen doesn't stop the run and later failures still show.
            EXPECT_TRUE(InView(*room)) << "the room is off screen";
            Drop(*room);
            // Fatal, because every later step assumes that the hero stands in this room.
            ASSERT_EQ(controller->CurrentChunk(), room) << "the drop was refused";
            // Lets the game act on the drop for a frame before anyone asks whether the hero is
            // free again.
            Frames(1);
        } while (sweep && !Ended() && Until([&] { return CanDrag() || Ended(); }) && !Ended() &&
                 Target(run.Drops[i]));
    }
    ASSERT_TRUE(Until([&] { return Ended(); }, 30)) << "no end after the last drop";
    EXPECT_EQ(Result(), run.Result);
    if (run.FinalPower) {
        // The hero's `Level` is its power number and has nothing to do with the level's id.
        EXPECT_EQ(controller->Hero()->Level, *run.FinalPower);
    }
    // No skin counts as an empty string, so a row that names none demands that none is worn.
    EXPECT_EQ(GetProgress().CharacterSkinId().value_or(""), run.Skin);
    // Every winning road passes a love (or the boss's), which leaves a child in the collection.
    EXPECT_EQ(profile.GetKids()->size() > kidsBefore, run.Result == "Win");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedLevelRuns,
    ::testing::Values(
        LevelRun{"Tutorial 1", "EurMale", {"0/1"}, "Win", 3},
        LevelRun{"Tutorial 1", "AfrFemale", {"0/2"}, "Win", 3},
        LevelRun{"Tutorial 2", "EurMale", {"0/1", "0/2"}, "Win", 5},
        LevelRun{"Tutorial 2", "EurMale", {"0/2"}, "Loose", 2},
        LevelRun{"Tutorial 2", "EurFemale", {"0/1"}, "Win", 3},
        LevelRun{"Level 1", "EurMale", {"0/1", "1/0", "1/1", "1/2"}, "Win", 19},
        LevelRun{"Level 2", "EurMale", {"0/1", "1/0", "1/1", "2/0", "2/1"}, "Win", 42},
        LevelRun{"Level 2", "EurMale", {"0/1", "0/2"}, "Loose", -5},
        LevelRun{"Level 3", "EurMale", {"0/1", "1/0", "1/1", "2/*"}, "Win", std::nullopt},
        LevelRun{"Level 4", "EurMale", {"1/0", "2/0", "2/1", "3/0", "3/1", "3/2"}, "Win", 88},
        LevelRun{"Level 5", "AfrMale", {"0/1", "1/0", "1/0", "1/1", "2/0", "2/1"}, "Win", 107, "Party"},
        LevelRun{"Level 6", "EurMale", {"0/1", "1/0", "1/1", "2/0", "2/1"}, "Win", 87},
        LevelRun{"Tutorial 3", "EurMale", {"0/2", "0/3"}, "Win", 9},
        LevelRun{"Tutorial 3", "EurFemale", {"0/2", "0/3", "0/3"}, "Win", 13},
        LevelRun{"Tutorial 3", "EurMale", {"0/1"}, "Loose", -1},
        LevelRun{"Tutorial 4", "AfrMale", {"1/0", "1/1"}, "Win", 5},
        LevelRun{"Tutorial 4", "AfrFemale", {"1/0", "1/2"}, "Win", 5},
        LevelRun{"Tutorial 4", "AfrMale", {"1/2"}, "Loose", 2},
        LevelRun{"Tutorial 4", "AfrFemale", {"1/1"}, "Loose", 2},
        LevelRun{"Level 7", "EurMale", {"0/1", "1/0", "2/0", "2/1", "1/1", "~", "3/0"}, "Win", 125},
        LevelRun{"Level 7", "EurFemale", {"0/1", "1/0", "2/0", "2/1", "1/1", "~", "3/0", "2/0"}, "Win", 242},
        LevelRun{"Level 7", "EurMale", {"1/0"}, "Loose", 3},
        LevelRun{"Level 8", "EurMale", {"2/0", "~", "3/1", "1/0", "3/0", "4/0"}, "Win", 24},
        LevelRun{"Level 8", "EurFemale", {"0/1"}, "Loose", -17},
        LevelRun{"Level 9", "EurMale", {"0/1", "1/0", "1/1", "~", "3/0", "2/1", "2/0"}, "Win", 83},
        LevelRun{"Level 9", "EurFemale", {"1/0"}, "Loose", 3},
        LevelRun{"Level 10", "EurMale", {"1/0", "2/1", "~", "3/1", "2/0", "3/2", "3/0"}, "Win", 93},
        LevelRun{"Level 10", "EurFemale", {"1/0", "2/1", "3/1", "2/0", "3/2", "3/0"}, "Win", 93},
        LevelRun{"Level 10", "EurMale", {"2/0"}, "Loose", 4},
        LevelRun{
            "Level 11", "EurMale", {"1/0", "2/1", "1/1", "2/0", "3/0", "3/0", "4/*"}, "Win", std::nullopt},
        LevelRun{"Level 11",
                 "EurFemale",
                 {"0/1", "1/0", "1/1", "2/0", "2/1", "3/0", "3/0", "4/*"},
                 "Win",
                 std::nullopt},
        LevelRun{"Level 11", "EurMale", {"2/0"}, "Loose", std::nullopt},
        LevelRun{"Level 12", "EurMale", {"0/1", "1/0", "1/1", "2/1", "1/1", "2/0"}, "Win", 115},
        LevelRun{"Level 12", "EurFemale", {"0/2"}, "Loose", -25},
        LevelRun{"Level 13", "EurMale", {"1/2", "1/3", "1/0", "2/0", "2/1", "2/0", "1/1", "1/1"}, "Win", 387},
        LevelRun{"Level 13", "EurFemale", {"1/2", "1/3", "1/0", "2/0", "2/1", "2/0", "1/1"}, "Win", 236},
        LevelRun{"Level 13", "EurMale", {"1/0"}, "Loose", 4},
        LevelRun{"Level 14", "EurMale", {"1/0", "2/0", "2/1", "3/0", "~", "4/0", "3/2", "4/0"}, "Win", 71},
        LevelRun{"Level 14", "EurFemale", {"1/0", "2/0", "2/1", "3/0", "4/0", "3/2", "4/0"}, "Win", 71},
        LevelRun{"Level 14", "EurMale", {"2/0"}, "Loose", 3},
        LevelRun{
            "Level 15", "EurMale", {"0/1", "2/0", "2/1", "1/0", "2/0", "1/1", "~", "3/0", "3/1"}, "Win", 104},
        LevelRun{
            "Level 15", "EurFemale", {"0/1", "2/0", "2/1", "1/0", "2/0", "1/1", "3/0", "3/1"}, "Win", 104},
        LevelRun{"Level 15", "EurMale", {"0/2"}, "Loose", -9},
        LevelRun{"Level 16",
                 "EurMale",
                 {"0/1", "1/1", "2/0", "1/0", "1/1", "2/2", "3/*"},
                 "Win",
                 std::nullopt,
                 "Casual"},
        LevelRun{"Level 16",
                 "EurFemale",
                 {"0/1", "1/1", "2/0", "1/0", "1/1", "2/1", "2/2", "3/*"},
                 "Win",
                 std::nullopt,
                 "Casual"},
        LevelRun{"Level 16", "EurMale", {"1/0"}, "Loose", std::nullopt},
        LevelRun{"Level 17", "EurMale", {"0/2", "1/0", "2/0", "2/0", "3/1", "3/0", "4/0", "4/1"}, "Win", 503},
        LevelRun{"Level 17", "EurFemale", {"0/1"}, "Loose", -57},
        LevelRun{"Level 18", "EurMale", {"0/1", "1/0", "1/3", "1/2", "2/0", "1/1", "2/0", "2/1"}, "Win", 224},
        LevelRun{"Level 18", "EurFemale", {"1/1"}, "Loose", 4},
        LevelRun{"Level 19",
                 "EurMale",
                 {"1/0", "1/0", "2/0", "2/0", "2/1", "3/0", "3/2", "4/1", "4/1", "4/2"},
                 "Win",
                 273},
        LevelRun{"Level 19",
                 "EurFemale",
                 {"1/0", "1/0", "2/0", "2/0", "2/1", "3/0", "3/1", "4/0", "4/1"},
                 "Win",
                 191},
        LevelRun{"Level 19", "EurMale", {"2/1"}, "Loose", 5},
        LevelRun{"Level 20",
                 "EurMale",
                 {"2/0", "1/0", "2/1", "~", "3/0", "3/1", "4/0", "4/1", "4/2", "4/1"},
                 "Win",
                 298},
        LevelRun{"Level 20",
                 "EurFemale",
                 {"2/0", "1/0", "2/1", "3/0", "3/1", "4/0", "4/1", "4/2", "4/1"},
                 "Win",
                 298},
        LevelRun{"Level 20", "EurMale", {"1/0"}, "Loose", 3},
        LevelRun{"Level 21",
                 "EurMale",
                 {"0/1", "2/1", "1/1", "2/2", "2/0", "1/0", "1/0", "3/*"},
                 "Win",
                 std::nullopt},
        LevelRun{"Level 21", "EurFemale", {"0/2"}, "Loose", std::nullopt},
        LevelRun{"Level 22",
                 "EurMale",
                 {"0/1", "0/3", "1/3", "1/2", "1/1", "1/0", "1/1", "2/0", "2/0"},
                 "Win",
                 383},
        LevelRun{"Level 22", "EurFemale", {"0/2"}, "Loose", -87},
        LevelRun{"Level 23",
                 "EurMale",
                 {"0/1", "1/0", "2/0", "1/1", "1/1", "2/0", "2/2", "3/0", "3/1", "3/1"},
                 "Win",
                 288},
        LevelRun{"Level 23", "EurFemale", {"0/2"}, "Loose", -7},
        LevelRun{"Level 24",
                 "EurMale",
                 {"0/1", "1/1", "2/0", "1/2", "2/0", "2/1", "2/2", "1/0", "3/0", "3/1"},
                 "Win",
                 858},
        LevelRun{"Level 24", "EurFemale", {"1/1"}, "Loose", 5},
        LevelRun{"Level 25",
                 "EurMale",
                 {"1/0", "1/0", "2/0", "2/0", "1/1", "2/2", "2/1", "3/0", "4/1", "4/0"},
                 "Win",
                 630},
        LevelRun{"Level 25",
                 "EurFemale",
                 {"1/0", "1/0", "2/0", "2/0", "1/1", "2/1", "2/2", "3/0", "3/0", "3/1", "4/0", "4/0"},
                 "Win",
                 920},
        LevelRun{"Level 25", "EurMale", {"0/1"}, "Loose", -1},
        LevelRun{"Level 26",
                 "EurMale",
                 {"1/0", "2/0", "2/1", "3/0", "3/1", "4/1", "4/0", "4/2", "5/*"},
                 "Win",
                 std::nullopt},
        LevelRun{"Level 26", "EurFemale", {"2/0"}, "Loose", std::nullopt},
        LevelRun{"Level 27",
                 "EurMale",
                 {"1/0", "1/3", "1/1", "0/1", "1/4", "1/2", "2/2", "2/1", "2/0", "3/0"},
                 "Win",
                 1134},
        LevelRun{"Level 27", "EurFemale", {"1/1"}, "Loose", 2},
        LevelRun{"Level 28",
                 "EurMale",
                 {"0/1", "1/0", "2/0", "2/0", "2/1", "1/0", "3/0", "4/0", "4/0", "3/2", "5/0"},
                 "Win",
                 649,
                 "Sport"},
        LevelRun{"Level 28",
                 "EurFemale",
                 {"0/1", "1/0", "2/0", "2/0", "2/1", "1/0", "4/0", "4/0", "3/0", "3/2", "5/0"},
                 "Win",
                 649,
                 "Sport"},
        LevelRun{"Level 28", "EurMale", {"1/1"}, "Loose", -13},
        LevelRun{"Level 29",
                 "EurMale",
                 {"1/0", "~", "3/1", "2/0", "2/0", "2/1", "3/0", "3/2", "4/0", "4/1", "4/2", "4/3"},
                 "Win",
                 2477},
        LevelRun{"Level 29", "EurFemale", {"2/0"}, "Loose", 4},
        LevelRun{"Level 30",
                 "EurMale",
                 {"1/0", "1/0", "1/1", "2/0", "2/1", "2/1", "2/2", "~", "3/0", "3/2", "4/1", "4/0", "4/1"},
                 "Win",
                 3906},
        LevelRun{"Level 30", "EurFemale", {"0/1"}, "Loose", -2}),
    [](const ::testing::TestParamInfo<LevelRun>& info) {
        // Test names may hold only letters, digits and underscores, so spaces are replaced. The
        // index starts at 0 and keeps rows apart that share level, hero and result: the sixth row
        // becomes "Level_1_EurMale_Win_5". Inserting a row shifts the numbers of those after it.
        std::string name = info.param.Level + "_" + info.param.Hero + "_" + info.param.Result;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name + "_" + std::to_string(info.index);
    });

}  // namespace
}  // namespace roomhop::testing
