/*
 * Checks how the progression picks the level to play, what it saves in the Progress record and how
 * it resumes from that record. A Session starts the game over a data folder and records the levels
 * raised through OnLoadLevelEvent. Open() only starts the game, which restores or creates the
 * record; Start() also calls ContinueInitialize, which raises the level to play. From there
 * CompleteLevel stores the outcome, and LoadNextLevel or RestartLevel raises the next level. A
 * relaunch is another Start() over the same folder, so only what was saved carries over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/util/Utils.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using Var = ProfileVariableType;

namespace {

// The progression is walked over a fixed catalogue of a tutorial stage and two usual stages, so
// these cases do not follow the shipped levels as they grow.
std::vector<fs::path> ThreeStages() {
    // The second root is laid over the first, so what it holds takes the place of the shipped
    // data.
    return {fs::path(ROOMHOP_ASSETS_DIR), fs::path(ROOMHOP_TEST_DATA_DIR) / "progress" / "three-stages"};
}

// A game session as the level master runs it: the game started over the data folder, recording
// every level its progression asks to build.
class Session {
public:
    // The handler captures this, so a Session must stay where it was built; GameRun is not
    // copyable, which keeps Session from being copied or moved.
    explicit Session(const fs::path& dataFolder, std::vector<fs::path> assets = ThreeStages())
        : _run(dataFolder, std::move(assets)) {
        // The start ran Init, which raises nothing: recording from here misses no level.
        _onLoadLevel = Progress().OnLoadLevelEvent.Connect([this](const std::shared_ptr<Level>& level) {
            // A raised null level is recorded too, so tests can tell "nothing to play" from "no
            // event".
            Loaded.push_back(level ? level->Id : "<null>");
            // Raised synchronously: the state is already the new level's.
            LoadedNumbers.push_back(Progress().LevelNumber());
        });
    }

    Profile& GetProfile() { return _run.GetProfile(); }
    // The return type is qualified because inside this class the plain name Progress means this
    // method.
    roomhop::Progress& Progress() { return GetProfile().GetProgress(); }
    std::shared_ptr<const Levels> GetLevels() const { return _run.GetLevels(); }
    // Reads as 0 while no loop count has been saved.
    int32_t Loop() { return GetProfile().LoadDefault<int32_t>(Var::Loop, 0); }

    // Tests clear this list before a step to see just that step's levels. LoadedNumbers is not
    // cleared with it, so only its last entry matches the latest level.
    std::vector<std::string> Loaded;
    std::vector<int32_t> LoadedNumbers;

private:
    // Declared after the recording lists and before the connection: the connection goes first,
    // then the game, and the lists the handler writes to go last.
    GameRun _run;
    engine::Connection _onLoadLevel;
};

std::string SavedRecord(const TempDataFolder& folder) {
    return ReadFile(folder.Saves() / "Progress");
}

class ProgressTest : public ::testing::Test {
protected:
    // The game (re)started over the folder; the session is kept here, so a relaunch ends the
    // previous run before the next one starts. `levels` becomes the catalogue it plays.
    Session& Open(std::vector<fs::path> assets = ThreeStages()) {
        session.reset();
        session = std::make_unique<Session>(folder.Path(), std::move(assets));
        // Taken anew on each open, so pointer comparisons are made against the catalogue of the
        // run now playing.
        levels = session->GetLevels();
        return *session;
    }
    // Opened and continued to the level to play, as the level master does.
    Session* Start() {
        // The returned pointer is owned by the fixture and dies with the next Open() or Start(),
        // so callers must replace theirs after a relaunch.
        Open().Progress().ContinueInitialize();
        return session.get();
    }

    // Holds the saves, while overlay holds a catalogue written by the test itself. The session is
    // declared last, so the game ends before either folder is removed.
    TempDataFolder folder;
    TempDataFolder overlay;
    engine::LogCapture log;
    std::shared_ptr<const Levels> levels;
    std::unique_ptr<Session> session;
};

TEST_F(ProgressTest, AFirstStartWritesTheNewRecordAndPlaysTheFirstTutorialLevel) {
    Session& s = Open();
    // Checked before ContinueInitialize: the start alone has already saved the complete new
    // record, with both tutorial levels and nothing completed.
    EXPECT_EQ(SavedRecord(folder),
              R"({"Stage":{"Number":0,"Levels":[{"Id":"Tutorial 1","Group":1,"Style":0},)"
              R"({"Id":"Tutorial 2","Group":1,"Style":0}],"IsRandom":false},"LastStages":2,"LastLevel":0,)"
              R"("IsLevelCompleted":false,"CharacterId":null,"LevelNumber":0,"CharacterSkinId":null})");
    EXPECT_TRUE(s.Loaded.empty()) << "Init builds nothing";
    s.Progress().ContinueInitialize();
    EXPECT_EQ(s.Loaded, std::vector<std::string>{"Tutorial 1"});
    // Compares shared pointers, so an equal copy of the stage would fail.
    EXPECT_EQ(s.Progress().CurrentStage(), levels->Stages()[0]) << "the catalogue's own stage";
    EXPECT_EQ(s.Progress().NextStage(), levels->Stages()[1]);
    EXPECT_EQ(s.Progress().NextLevel()->Id, "Tutorial 2");
    EXPECT_FALSE(s.Progress().CharacterId().has_value());
    EXPECT_FALSE(fs::exists(folder.Saves() / "Loop"));
    EXPECT_TRUE(log.Errors().empty());
}

// One step of play and what must hold after it.
enum class Act { Win, Lose, Relaunch, WinThenRelaunch };

// The numbers describe the state after the step's level has been raised, not before the action.
struct Step {
    Act Action;
    const char* Level;  // the level raised by the step
    // Counts on across cycles rather than restarting: Tutorial 1 is number 0 at the first start
    // and 8 when the second cycle reaches it. Losses and relaunches leave it alone.
    int32_t LevelNumber;
    int32_t StageNumber;
    int32_t NextStageNumber;
    int32_t Loop;
};

TEST_F(ProgressTest, PlaysAWholeCycleOfTheCatalogueWithLossesAndRelaunches) {
    // Rows depend on each other, each starting from the state the previous one left, so a row
    // inserted in the middle shifts the expected numbers after it. Stage 0 holds the two tutorial
    // levels, stage 1 Levels 1 to 3 and stage 2 Levels 4 to 6. Loop rises when the next stage
    // wraps to 0, on entering Level 4, and not when Tutorial 1 is played again.
    const Step steps[] = {
        {Act::Win, "Tutorial 2", 1, 0, 1, 0},
        {Act::Lose, "Tutorial 2", 1, 0, 1, 0},
        {Act::Relaunch, "Tutorial 2", 1, 0, 1, 0},
        // A won tutorial level moves on after a relaunch.
        {Act::WinThenRelaunch, "Level 1", 2, 1, 2, 0},
        {Act::Win, "Level 2", 3, 1, 2, 0},
        // A won usual level is played again after a relaunch, without counting.
        {Act::WinThenRelaunch, "Level 2", 3, 1, 2, 0},
        {Act::Win, "Level 3", 4, 1, 2, 0},
        // Entering the last stage computes stage 0 as the next one: a new cycle.
        {Act::Win, "Level 4", 5, 2, 0, 1},
        {Act::Lose, "Level 4", 5, 2, 0, 1},
        {Act::Win, "Level 5", 6, 2, 0, 1},
        // Every launch inside the last stage computes the next stage again, and counts again.
        {Act::Relaunch, "Level 5", 6, 2, 0, 2},
        {Act::Win, "Level 6", 7, 2, 0, 2},
        {Act::Win, "Tutorial 1", 8, 0, 1, 2},
        {Act::Win, "Tutorial 2", 9, 0, 1, 2},
        {Act::Win, "Level 1", 10, 1, 2, 2},
        {Act::Relaunch, "Level 1", 10, 1, 2, 2},
    };
    auto s = Start();
    ASSERT_EQ(s->Loaded, std::vector<std::string>{"Tutorial 1"});
    int row = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(row++) + ": " + step.Level);
        switch (step.Action) {
            case Act::Win:
                s->Progress().CompleteLevel(true);
                // Cleared between the two calls, so the list compared below holds only what the
                // load raised.
                s->Loaded.clear();
                s->Progress().LoadNextLevel();
                break;
            case Act::Lose:
                s->Progress().CompleteLevel(false);
                s->Loaded.clear();
                s->Progress().RestartLevel();
                break;
            case Act::Relaunch:
                // Needs no clearing, as the new session begins with an empty list. The old pointer
                // is invalid from here, hence the assignment.
                s = Start();
                break;
            case Act::WinThenRelaunch:
                // Stops between the win and LoadNextLevel, like a game closed on its result
                // screen. The saved completion flag is then all the next launch has: after
                // Tutorial 2 it moves on to Level 1, but after Level 2 it raises Level 2 again
                // with the number still 3.
                s->Progress().CompleteLevel(true);
                s = Start();
                break;
        }
        // Compares the whole list, so a second raise in one step fails as well. It asserts because
        // the later rows make no sense once the play has gone another way.
        ASSERT_EQ(s->Loaded, std::vector<std::string>{step.Level});
        const Progress& p = s->Progress();
        EXPECT_EQ(s->LoadedNumbers.back(), step.LevelNumber) << "the event comes after the state change";
        EXPECT_EQ(p.LevelNumber(), step.LevelNumber);
        EXPECT_EQ(p.CurrentLevel()->Id, step.Level);
        EXPECT_EQ(p.CurrentStage()->Number, step.StageNumber);
        EXPECT_EQ(p.NextStage()->Number, step.NextStageNumber);
        EXPECT_EQ(s->Loop(), step.Loop);
        EXPECT_TRUE(p.CurrentStage()->HasLevel(p.CurrentLevel()));
        // The record on disk is the state in memory.
        const auto saved = Utils::FromJson<ProgressDto>(SavedRecord(folder));
        EXPECT_EQ(saved.LevelNumber, step.LevelNumber);
        EXPECT_EQ(saved.Stage->Number, step.StageNumber);
        // LastLevel is the position within the stage, unlike LevelNumber: at Level 5 the record
        // holds LastLevel 1 and LevelNumber 6.
        EXPECT_EQ(saved.LastLevel, p.CurrentStage()->LevelIndex(p.CurrentLevel()));
        EXPECT_EQ(saved.IsLevelCompleted, p.IsCurrentLevelComplete());
        // Stays 2 through the whole cycle, also while stage 0 or 1 is being played.
        EXPECT_EQ(saved.LastStages, 2);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ProgressTest, TheHeroAndSkinPersistUntilCleared) {
    {
        auto s = Start();
        s->Progress().SetCharacter("Ork Male");
        s->Progress().SetCharacterSkin("Crown");
        s->Progress().CompleteLevel(true);
        s->Progress().LoadNextLevel();
    }
    // After this relaunch both names can only come from the saved record.
    auto s = Start();
    EXPECT_EQ(s->Progress().CharacterId(), "Ork Male");
    EXPECT_EQ(s->Progress().CharacterSkinId(), "Crown");
    s->Progress().SetCharacter("");
    s->Progress().SetCharacterSkin("");
    // The LevelNumber of 1 comes from the single win before the relaunch; neither the relaunch nor
    // the setters may change it.
    EXPECT_NE(SavedRecord(folder).find(R"("CharacterId":"","LevelNumber":1,"CharacterSkinId":"")"),
              std::string::npos)
        << SavedRecord(folder);
}

TEST_F(ProgressTest, EverySaveRaisesTheProfileChangeEvent) {
    Open();
    // A second profile over the running game, watched from before its Init, starting a new game
    // as the game master's did.
    fs::remove(folder.Saves() / "Progress");
    // Not initialized yet: the subscription below has to be in place before Init, or the saves
    // made there would go uncounted.
    Profile profile;
    int progressChanges = 0;
    const engine::Object watcher;
    profile.Subscribe(watcher, [&](const ValueChange<Var>& c) {
        // The same event reports changes of other variables, which must not be counted.
        if (c.ValueType != Var::Progress) return;
        ++progressChanges;
        // A failed ASSERT inside a lambda returns from the lambda only; the test is marked as
        // failed but carries on.
        ASSERT_NE(c.Become.As<std::shared_ptr<ProgressDto>>(), nullptr);
    });
    int raised = 0;
    const engine::Connection onLoad =
        profile.GetProgress().OnLoadLevelEvent.Connect([&](const std::shared_ptr<Level>&) { ++raised; });
    profile.Init();
    EXPECT_EQ(raised, 0) << "Init builds nothing";
    // Init's exact number of saves is left open, so the count is kept as a baseline and the skin
    // change must add exactly one to it.
    const int afterInit = progressChanges;
    EXPECT_GE(afterInit, 3) << "start stage, start level and the end of Init each save";
    profile.GetProgress().SetCharacterSkin("Crown");
    EXPECT_EQ(progressChanges, afterInit + 1);
    EXPECT_EQ(profile.GetProgress().GetCurrentProgressDto()->CharacterSkinId, "Crown");
}

// Saved records naming things the catalogue does not hold, or out of range.
struct ResumeCase {
    // Also becomes the test's name suffix, so it may hold only letters, digits and underscores.
    const char* Name;
    std::string Record;
    const char* Level;  // the level played after the relaunch
    int32_t StageNumber;
    int32_t LevelNumber;
    // Counted from 0, as these cases plant no Loop file.
    int32_t Loop;
    bool Damaged = false;  // the record does not read: kept aside, with one error line
};

// Test listings and failures name the case, not its bytes.
void PrintTo(const ResumeCase& c, std::ostream* os) {
    *os << c.Name;
}

class ProgressResumeTest : public ProgressTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ProgressResumeTest, ResumesWhereTheRulesSay) {
    const ResumeCase& c = GetParam();
    // Must be written before Start(), which reads the record.
    WriteFile(folder.Saves() / "Progress", c.Record);
    auto s = Start();
    ASSERT_EQ(s->Loaded, std::vector<std::string>{c.Level});
    EXPECT_EQ(s->Progress().CurrentStage()->Number, c.StageNumber);
    EXPECT_EQ(s->Progress().LevelNumber(), c.LevelNumber);
    EXPECT_EQ(s->Loop(), c.Loop);
    // Whatever the save named, the level played has to be one the catalogue knows.
    EXPECT_NE(levels->GetLevelById(s->Progress().CurrentLevel()->Id), nullptr);
    EXPECT_EQ(log.Errors().size(), c.Damaged ? 1u : 0u);
    // A damaged record is kept with its exact text under the new name. For a readable one no such
    // file may appear, which ReadFile reports as "<missing>".
    EXPECT_EQ(ReadFile(folder.Saves() / "Progress.bad1"), c.Damaged ? c.Record : "<missing>");
    // What was saved reads back as a record again.
    EXPECT_NO_THROW(Utils::FromJson<ProgressDto>(SavedRecord(folder)));
}

// LastStages is fixed at 1, so a case whose saved stage is abandoned falls back to stage 1 and
// Level 1. The rest argument is pasted in after a comma and must be complete JSON members; passing
// it replaces the default LevelNumber of 5.
std::string Record(const std::string& levelsJson, int lastLevel, int stage = 1, bool random = false,
                   const std::string& rest = R"("LevelNumber":5)") {
    return R"({"Stage":{"Number":)" + std::to_string(stage) + R"(,"Levels":)" + levelsJson +
           R"(,"IsRandom":)" + (random ? "true" : "false") + R"(},"LastStages":1,"LastLevel":)" +
           std::to_string(lastLevel) + "," + rest + "}";
}

// Ids are enough here: in a stage that is not random, the other level fields come from the
// catalogue.
const std::string Stage1 = R"([{"Id":"Level 1"},{"Id":"Level 2"},{"Id":"Level 3"}])";

// Stage1 has valid indexes 0 to 2, so LastLevel 3 and -1 both fall back to Level 1. Abandoning a
// stage keeps the saved LevelNumber, while a damaged record resets it to 0. EmptyStage resumes in
// stage 2, the last one, so computing its next stage already counts a loop. HugeStageNumber keeps
// its odd number because its ids are all known.
INSTANTIATE_TEST_SUITE_P(
    Saves, ProgressResumeTest,
    ::testing::Values(
        ResumeCase{"SameLevel", Record(Stage1, 2), "Level 3", 1, 5, 0},
        // An unknown id abandons the saved stage; GenerateStage(LastStages) picks the stage.
        ResumeCase{"UnknownId", Record(R"([{"Id":"Level 1"},{"Id":"Gone"}])", 0), "Level 1", 1, 5, 0},
        ResumeCase{"PathLikeId", Record(R"([{"Id":"../../../etc/passwd"}])", 0), "Level 1", 1, 5, 0},
        ResumeCase{"NullId", Record(R"([{"Id":null}])", 0), "Level 1", 1, 5, 0},
        ResumeCase{"LastLevelTooHigh", Record(Stage1, 3), "Level 1", 1, 5, 0},
        ResumeCase{"LastLevelNegative", Record(Stage1, -1), "Level 1", 1, 5, 0},
        ResumeCase{"NoStage", R"({"Stage":null,"LastStages":0,"LevelNumber":3})", "Tutorial 1", 0, 3, 0},
        ResumeCase{"EmptyStage", R"({"Stage":{"Levels":[]},"LastStages":2,"LevelNumber":3})", "Level 4", 2, 3,
                   1},
        ResumeCase{"HugeStageNumber", Record(Stage1, 0, 2147483647), "Level 1", 2147483647, 5, 0},
        // Damaged records are a new game.
        ResumeCase{"NotJson", "{\"Stage\":", "Tutorial 1", 0, 0, 0, true},
        ResumeCase{"WrongType", R"({"Stage":5})", "Tutorial 1", 0, 0, 0, true},
        ResumeCase{"NullInLevels", Record(R"([null])", 0), "Tutorial 1", 0, 0, 0, true},
        ResumeCase{"NullLevels", R"({"Stage":{"Levels":null}})", "Tutorial 1", 0, 0, 0, true},
        ResumeCase{"HugeNumber", R"({"LevelNumber":1e40})", "Tutorial 1", 0, 0, 0, true},
        ResumeCase{"Array", R"([1,2,3])", "Tutorial 1", 0, 0, 0, true},
        ResumeCase{"TextNull", "null", "Tutorial 1", 0, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProgressTest, ASavedIdSelectsTheFirstCatalogueLevelWithIt) {
    const char* twice = R"({"Stages":[
        {"Number":0,"Levels":[{"Id":"a","Style":4,"Type":0}]},
        {"Number":1,"Levels":[{"Id":"b","Type":1},{"Id":"a","Style":7,"Type":1}]}]})";
    // LastLevel 1 points at "a", which the catalogue holds twice: with Style 4 in stage 0 and
    // Style 7 in stage 1. Although the save says stage 1, the lookup by id takes the first.
    WriteFile(folder.Saves() / "Progress", Record(R"([{"Id":"b"},{"Id":"a"}])", 1));
    Session& s = Open(ShippedAssetsWithLevels(overlay.Path(), twice));
    ASSERT_NE(s.Progress().CurrentLevel(), nullptr);
    EXPECT_EQ(s.Progress().CurrentLevel()->Id, "a");
    EXPECT_EQ(s.Progress().CurrentLevel()->Style, 4) << "the earlier stage's, as GetLevelById finds it";
    EXPECT_EQ(s.Progress().CurrentStage()->Levels.size(), 2u);
}

TEST_F(ProgressTest, CountersAtTheLargestIntegerStayThereInsteadOfWrapping) {
    // Both counters start at the int32_t maximum and are both pushed: starting inside the last
    // stage would add to Loop, and moving from Level 5 to Level 6 would add to LevelNumber.
    WriteFile(folder.Saves() / "Progress",
              Record(R"([{"Id":"Level 5"},{"Id":"Level 6"}])", 0, 2, false, R"("LevelNumber":2147483647)"));
    WriteFile(folder.Saves() / "Loop", "2147483647");
    auto s = Start();
    s->Progress().CompleteLevel(true);
    s->Progress().LoadNextLevel();
    EXPECT_EQ(s->Loaded.back(), "Level 6");
    EXPECT_EQ(s->Progress().LevelNumber(), 2147483647);
    EXPECT_EQ(s->Loop(), 2147483647);
    EXPECT_EQ(ReadFile(folder.Saves() / "Loop"), "2147483647");
}

TEST_F(ProgressTest, ARandomStageIsRebuiltFromTheSavedGroupsAndStyles) {
    // LastLevel 1 selects the second entry, Tutorial 1. Being random, the stage takes Group 3 and
    // Style 4 from the save, and the level is played as a usual one of stage 1, although the
    // catalogue has it as a tutorial level of stage 0.
    WriteFile(folder.Saves() / "Progress",
              Record(R"([{"Id":"Level 5","Group":7,"Style":9},{"Id":"Tutorial 1","Group":3,"Style":4}])", 1,
                     1, true));
    auto s = Start();
    const auto& stage = s->Progress().CurrentStage();
    ASSERT_EQ(stage->Levels.size(), 2u);
    EXPECT_NE(stage, levels->Stages()[1]) << "a copy made from the save";
    EXPECT_TRUE(stage->IsRandom);
    const Level& played = *s->Progress().CurrentLevel();
    EXPECT_EQ(played.Id, "Tutorial 1");
    EXPECT_EQ(played.Type, LevelType::Usual);
    EXPECT_EQ(played.Group, 3);
    EXPECT_EQ(played.Style, 4);
    EXPECT_EQ(played.Number, 1);
    EXPECT_EQ(played.Stage, 1);
    EXPECT_TRUE(played.StaticStyle) << "carried from the catalogue";
    // Not random: everything comes from the catalogue.
    WriteFile(folder.Saves() / "Progress", Record(R"([{"Id":"Level 5","Group":7,"Style":9}])", 0));
    // Ends the run that stage and played were taken from, so neither may be read after this. The
    // saved Group 7 and Style 9 now lose to the catalogue's 2 and 3, and the level's stage is 2
    // although the record says 1.
    s = Start();
    const Level& copy = *s->Progress().CurrentLevel();
    EXPECT_EQ(copy.Group, 2);
    EXPECT_EQ(copy.Style, 3);
    EXPECT_EQ(copy.Number, 7);
    EXPECT_EQ(copy.Stage, 2);
    // The fields match the catalogue, but the level played is a separate object.
    EXPECT_NE(s->Progress().CurrentLevel(), levels->GetLevelById("Level 5"));
}

TEST_F(ProgressTest, ALevelOutsideTheStageIsRaisedButNotStarted) {
    auto s = Start();
    const auto stranger = levels->GetLevelById("Level 2");
    s->Loaded.clear();
    // Level 2 belongs to stage 1 while the tutorial stage is current. The event still goes out,
    // but the current level and the counter keep their values.
    s->Progress().LoadLevel(s->Progress().CurrentStage(), stranger);
    EXPECT_EQ(s->Loaded, std::vector<std::string>{"Level 2"});
    EXPECT_EQ(s->Progress().CurrentLevel()->Id, "Tutorial 1");
    EXPECT_EQ(s->Progress().LevelNumber(), 0);
}

TEST_F(ProgressTest, NavigationQueriesFollowGroupsAndStages) {
    // Stage 0 has two groups, u1 with u2 and u3 alone; stage 1 has a single level; stage 2 is
    // random. Type 1 is a usual level and 2 a random one, as the GetFirstStage checks below rely
    // on.
    Session& s = Open(ShippedAssetsWithLevels(overlay.Path(), R"({"Stages":[
        {"Number":0,"Levels":[{"Id":"u1","Group":1,"Type":1},{"Id":"u2","Group":1,"Type":1},
                              {"Id":"u3","Group":2,"Type":1}]},
        {"Number":1,"Levels":[{"Id":"v1","Group":1,"Type":1}]},
        {"Number":2,"IsRandom":true,"Levels":[{"Id":"r1","Type":2}]}]})"));
    const auto catalogue = s.GetLevels();
    ASSERT_NE(catalogue, nullptr);
    Progress& p = s.Progress();
    // No tutorial stage: play starts in the first usual stage.
    ASSERT_EQ(p.CurrentLevel()->Id, "u1");
    EXPECT_EQ(p.GetFirstStage(), catalogue->Stages()[0]);
    // A type the catalogue lacks gives null, so callers have to check the result.
    EXPECT_EQ(p.GetFirstStage(LevelType::Tutorial), nullptr);
    EXPECT_EQ(p.GetFirstStage(LevelType::Random), catalogue->Stages()[2]);
    EXPECT_EQ(p.GetFirstLevel()->Id, "u1");
    EXPECT_EQ(p.GetFirstLevel(LevelType::Random)->Id, "r1");
    EXPECT_EQ(p.GetNextStageFirstLevel()->Id, "v1");
    EXPECT_EQ(p.GetGroupCountInStage(p.CurrentStage()), 2);
    EXPECT_TRUE(p.IsFirstLevelInGroup());
    EXPECT_FALSE(p.IsLastLevelInGroup());
    EXPECT_FALSE(p.IsLastGroupInStage());
    EXPECT_EQ(p.GetLevelsCountInGroup(), 2);
    // With null the answer follows the level being played: false here at u1, true later at u3.
    EXPECT_FALSE(p.IsLastLevelInStage(nullptr));
    EXPECT_FALSE(p.IsCurrentStageComplete());
    EXPECT_FALSE(p.IsLastStage());
    EXPECT_TRUE(p.IsLastStage(catalogue->Stages()[2])) << "2 >= two stages that are not random";
    p.CompleteLevel(true);
    p.LoadNextLevel();
    EXPECT_EQ(p.GetLevelIndexInGroup(), 1);
    EXPECT_TRUE(p.IsLastLevelInGroup());
    // Moves on from u2 without a CompleteLevel call, so LoadNextLevel does not depend on a
    // recorded win.
    p.LoadNextLevel();
    EXPECT_EQ(p.CurrentLevel()->Id, "u3");
    EXPECT_EQ(p.GetLevelInStageIndex(), 2);
    EXPECT_TRUE(p.IsLastGroupInStage());
    // u3 is the only level of its group, so it is first and last at once.
    EXPECT_TRUE(p.IsFirstLevelInGroup());
    EXPECT_TRUE(p.IsLastLevelInGroup());
    EXPECT_TRUE(p.IsLastLevelInStage(nullptr));
    EXPECT_TRUE(p.IsCurrentStageComplete());
    // From the last level of stage 0 the next one is the first level of stage 1.
    EXPECT_EQ(p.GetNextLevel()->Id, "v1");
    // v1 is not in the current stage, which gives -1 rather than an index in its own stage.
    EXPECT_EQ(p.GetLevelIndexInGroup(p.CurrentStage(), catalogue->GetLevelById("v1")), -1);
}

TEST_F(ProgressTest, ACatalogueWithoutLevelsRaisesNothingToPlayButNeverCrashes) {
    const char* catalogues[] = {R"({"Stages":[]})", R"({"Stages":[{"Number":0,"Levels":[]}]})"};
    for (const char* text : catalogues) {
        SCOPED_TRACE(text);
        // Fresh folders for each catalogue, so the record saved under one cannot influence the
        // other.
        TempDataFolder data;
        TempDataFolder assets;
        {
            // The inner scope ends this run before the second session opens the same data folder
            // and resumes from the record left there.
            Session s(data.Path(), ShippedAssetsWithLevels(assets.Path(), text));
            ASSERT_NE(s.GetLevels(), nullptr) << "the catalogue reads, it only holds no level";
            s.Progress().ContinueInitialize();
            s.Progress().CompleteLevel(true);
            s.Progress().LoadNextLevel();
            s.Progress().RestartLevel();
            // One null each for ContinueInitialize, LoadNextLevel and RestartLevel.
            EXPECT_EQ(s.Loaded, (std::vector<std::string>{"<null>", "<null>", "<null>"}));
        }
        Session again(data.Path(), ShippedAssetsWithLevels(assets.Path(), text));
        EXPECT_EQ(again.Progress().CurrentLevel(), nullptr);
    }
    // No catalogue loader at all: a game master without its template.
    Session none(folder.Path(), {overlay.Path()});
    ASSERT_EQ(none.GetLevels(), nullptr);
    none.Progress().ContinueInitialize();
    EXPECT_EQ(none.Loaded, std::vector<std::string>{"<null>"});
}

}  // namespace
