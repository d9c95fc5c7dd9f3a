// The level flow on a small fixture: a catalogue of two stages (two tutorial levels, then one
// usual level), a level template per id, a scene with a camera and the level master, and the
// analytics events recorded as they leave the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/characters/WindowSelectCharacter.h"
#include "game/core/GameComponents.h"
#include "game/core/GameComposition.h"
#include "game/core/GameMaster.h"
#include "game/core/LevelController.h"
#include "game/core/LevelMaster.h"
#include "game/progress/Level.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/ui/WindowLevelFailed.h"
#include "game/ui/WindowLevelStageResult.h"
#include "game/ui/WindowManager.h"
#include "tests/game/ProfileTestSupport.h"
#include "tests/game/RecordedEvents.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

using SentEvent = RecordedEvent;

// Builds one catalogue record. Style gets the same value as Number, so LevelJson("T2", 2, 0, 0)
// has Number 2 and Style 2; a test relies on this to tell whose Style it sees.
std::string LevelJson(const std::string& id, int number, int stage, int type) {
    return R"({"Id": ")" + id + R"(", "Number": )" + std::to_string(number) + R"(, "Stage": )" +
           std::to_string(stage) + R"(, "Group": 1, "Style": )" + std::to_string(number) + R"(, "Type": )" +
           std::to_string(type) + "}";
}

// Runs the real engine on files written to a temporary overlay. Start builds everything up to the
// scene but runs no frame, Frames moves time on, and the const helpers read back what happened:
// level roots, sent events, objects by name and sounds played.
class LevelMasterTest : public ::testing::Test {
protected:
    // `firstId` names the first level; the fixture writes templates for `templates` only.
    void Start(const std::string& firstId = "T1",
               const std::vector<std::string>& templates = {"T1", "T2", "U1", "Level 1"}) {
        // Stage 0 holds two levels and stage 1 one, so the win of T2 is the first that ends a
        // stage.
        WriteFile(overlay.Path() / "Data/Levels.json",
                  R"({"Stages": [{"Number": 0, "Levels": [)" + LevelJson(firstId, 1, 0, 0) + ", " +
                      LevelJson("T2", 2, 0, 0) + R"(]}, {"Number": 1, "Levels": [)" +
                      LevelJson("U1", 3, 1, 1) + "]}]}");
        // An id left out of templates stays in the catalogue but has no file, which is how a test
        // gets a level that can't be loaded. The files give no name; the roots are still found
        // under their level ids.
        for (const std::string& id : templates)
            WriteFile(overlay.Path() / "Game/Prefabs/Levels" / (id + ".json"),
                      R"({"components": [{"type": "LevelController"}], "children": [{"name": "Towers"}]})");
        WriteFile(overlay.Path() / "Game/Prefabs/Effects/TestConfetti.json",
                  R"({"components": [{"type": "ParticleSystem", "bursts": [{"time": 0, "count": 5}]}]})");
        WriteFile(overlay.Path() / "Game/Audio/WinConfetti.sfx.json", R"({"duration": 0.2})");
        // The overlay object starts inactive, so a test can see the master switch it on with the
        // confetti and off again.
        WriteFile(overlay.Path() / "Scene.json", R"({"name": "Game", "children": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -10], "components": [{"type": "Camera"}]},
            {"name": "Overlay", "active": false},
            {"name": "LevelMaster", "components": [{"type": "LevelMaster",
              "_confettiTemplate": {"asset": "Game/Prefabs/Effects/TestConfetti"},
              "_effectsOverlay": {"ref": "Overlay"}}]}]})");

        // The order counts when a test calls Start twice: the old engine ends first, and whatever
        // it had saved by then is deleted with the folder, so the new one starts with fresh
        // progress.
        engine.reset();
        fs::remove_all(data.Saves());
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()};
        engine = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(engine->GetRegistry());
        // Set before the scene exists, so the first level's start event is already recorded in
        // events.
        AnalyticsWrapper::Instance()->SetSdk(std::make_unique<RecordingEventSdk>(events));
        auto scene = engine->GetResources().Load<engine::Template>("Scene");
        ASSERT_NE(scene, nullptr);
        engine::Instantiate(engine->GetScene(), *scene);
        master = LevelMaster::Instance();
        ASSERT_NE(master, nullptr);
    }
    // Sixty frames make one second, so the tests count waits in frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0f / 60);
    }
    std::vector<std::string> LevelRoots() const {
        std::vector<std::string> out;
        // Finds levels by their controller, so a level built without one isn't listed; Count looks
        // by name instead.
        for (LevelController* c : engine->GetScene().FindAll<LevelController>(true))
            out.push_back(c->GetSceneObject().GetName());
        return out;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const SentEvent& e : events)
            out.push_back(e.Name);
        return out;
    }
    size_t Count(std::string_view name) const {
        size_t n = 0;
        engine->GetScene().ForEachObject([&](engine::SceneObject& o) { n += o.GetName() == name; });
        return n;
    }
    Progress& GetProgress() const { return GameMaster::Instance()->GetProfile()->GetProgress(); }
    WindowManager& Windows() const { return *WindowManager::Instance(); }
    // A hero chosen, and the selection window of the fresh start put away.
    void ChooseHero() {
        // With a hero stored in the progress, the next level of the stage doesn't open the
        // selection window again.
        GetProgress().SetCharacter(std::string("Eur Male"));
        GetProgress().SetCharacterSkin(std::string("Crown"));
        Windows().Close<WindowSelectCharacter>(false, false);
        ASSERT_EQ(Windows().Get<WindowSelectCharacter>(), nullptr);
    }
    size_t Played(std::string_view clip) const {
        size_t n = 0;
        for (const auto& play : engine->GetAudio().GetRecord())
            n += play.ClipId == clip;
        return n;
    }

    // Members go in reverse order, so the engine ends while the folders, the log and events still
    // exist.
    TempDataFolder data;
    TempDataFolder overlay;
    engine::LogCapture log;
    std::vector<SentEvent> events;
    std::unique_ptr<engine::Engine> engine;
    LevelMaster* master = nullptr;
};

using Params = std::vector<std::pair<std::string, std::string>>;

TEST_F(LevelMasterTest, AFreshStartBuildsTheFirstLevelOnceAFrameAfterItsFirstFrame) {
    Start();
    Frames(1);
    EXPECT_TRUE(LevelRoots().empty()) << "the start-up waits one frame after the first";
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T1"});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Name, "start_levelT1");
    // The event's name carries the level id, and the parameters come in a fixed order with their
    // values as text.
    EXPECT_EQ(events[0].Parameters, (Params{{"Name", "T1"}, {"Number", "1"}, {"Loop", "0"}}));
    EXPECT_TRUE(master->IsStarted());
    EXPECT_FALSE(master->IsEnd());
    ASSERT_NE(master->Level(), nullptr);
    EXPECT_EQ(master->Level()->Id, "T1");
    EXPECT_EQ(master->CurrentLevelRoot()->GetName(), "T1");
    EXPECT_NE(Windows().Get<WindowSelectCharacter>(), nullptr) << "no hero yet: the player picks one";
    Frames(30);
    EXPECT_EQ(LevelRoots().size(), 1u);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(LevelMasterTest, AWinThenALossSendsOneWinEndThenConfettiAndASecondLaterTheNextLevel) {
    Start();
    Frames(2);
    int loaded = 0;
    // Connected after T1 was built, so the count of 1 below is T2 alone.
    master->OnLevelLoadedEvent.Connect(*master, [&] { ++loaded; });
    // Both calls come in the same frame: the first end decides, and the loss leaves neither an
    // event nor a window.
    master->Win(0);
    master->Loose();
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"start_levelT1", "start_end"}));
    EXPECT_EQ(events[1].Parameters,
              (Params{{"Name", "T1"}, {"Number", "1"}, {"Result", "Win"}, {"Loop", "0"}}));
    EXPECT_TRUE(master->IsEnd());
    EXPECT_EQ(Windows().Get<WindowLevelFailed>(), nullptr) << "the loss came after the end";
    EXPECT_EQ(Count("TestConfetti"), 2u) << "two bursts, from both sides";
    EXPECT_EQ(Played("Game/Audio/WinConfetti"), 1u);
    engine::SceneObject* effectsOverlay = engine->GetScene().FindByPath("Game/Overlay");
    ASSERT_NE(effectsOverlay, nullptr);
    EXPECT_TRUE(effectsOverlay->IsActiveSelf()) << "on while the confetti flies";
    master->Win(0);
    EXPECT_EQ(events.size(), 2u) << "a second end is ignored";

    // 58 frames are 0.97 s and 3 more make 1.02 s, so the change to T2 is caught within a few
    // frames of its second.
    Frames(58);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T1"}) << "the confetti's second is not over";
    Frames(3);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T2"});
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"start_levelT1", "start_end", "start_levelT2"}));
    EXPECT_EQ(events[2].Parameters, (Params{{"Name", "T2"}, {"Number", "2"}, {"Loop", "0"}}));
    EXPECT_TRUE(master->IsStarted());
    EXPECT_FALSE(master->IsEnd());
    // With the 61 frames before, this makes 183, or 3.05 s since the win.
    Frames(2 * 60 + 2);
    EXPECT_EQ(Count("TestConfetti"), 0u) << "the bursts go after 3 seconds";
    EXPECT_FALSE(effectsOverlay->IsActiveSelf()) << "and the overlay with them";
}

TEST_F(LevelMasterTest, AChildsConfettiIsNotShotAgainByTheWin) {
    Start();
    Frames(2);
    // Shoots the confetti by hand before the win. Win must notice that and add nothing; otherwise
    // there would be 4 bursts and 2 sounds.
    master->ShotWinConfetty();
    master->Win(1);
    EXPECT_EQ(Count("TestConfetti"), 2u);
    EXPECT_EQ(Played("Game/Audio/WinConfetti"), 1u);
    Frames(58);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T1"}) << "Win(1) still waits its second";
    Frames(3);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T2"});
}

TEST_F(LevelMasterTest, ALevelWithoutItsTemplatePlaysLevelOneUnderItsOwnRecord) {
    // T9 is simply absent, and ../T1 would lead out of the levels folder. Both are treated alike:
    // the fallback level is built, but the events keep the id from the catalogue.
    for (const std::string id : {"T9", "../T1"}) {
        SCOPED_TRACE(id);
        // The loop calls Start twice on one fixture, so the first round's event must go before the
        // count of 1.
        events.clear();
        Start(id, {"T2", "U1", "Level 1"});
        Frames(2);
        EXPECT_EQ(LevelRoots(), std::vector<std::string>{"Level 1"});
        EXPECT_TRUE(log.Contains("cant load level " + id));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Name, "start_level" + id);
        EXPECT_EQ(events[0].Parameters, (Params{{"Name", id}, {"Number", "1"}, {"Loop", "0"}}));
        EXPECT_EQ(master->Level()->Style, 1) << "the record, not the template's, is the level";
    }
}

TEST_F(LevelMasterTest, QReleasedSkipsTheLevelAtOnce) {
    Start();
    Frames(2);
    engine->GetInput().PushKeyDown(engine::Input::Key::Q);
    Frames(1);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T1"}) << "on the release, not the press";
    engine->GetInput().PushKeyUp(engine::Input::Key::Q);
    // One frame after the release is enough: the skip sends the end event but doesn't wait the
    // second a win does.
    Frames(1);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T2"});
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"start_levelT1", "start_end", "start_levelT2"}));
    // These 1.5 s are longer than the wait after a win, so a routine left over from the skip would
    // have acted by now.
    Frames(90);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T2"}) << "the skipped win's routine moves nothing on";
}

TEST_F(LevelMasterTest, ALossAndTheFailedWindowsButtonRebuildTheSameLevelAndStartItAgain) {
    Start();
    Frames(2);
    ChooseHero();
    // A Ref to the root turns false once its object is destroyed, while the rebuilt level has the
    // same name; only this tells the two apart.
    const engine::Ref<engine::SceneObject> first = master->CurrentLevelRoot();
    master->Loose();
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"start_levelT1", "start_end"}));
    EXPECT_EQ(events[1].Parameters,
              (Params{{"Name", "T1"}, {"Number", "1"}, {"Result", "Loose"}, {"Loop", "0"}}));
    WindowLevelFailed* failed = Windows().Get<WindowLevelFailed>();
    ASSERT_NE(failed, nullptr);
    master->Win(0);
    EXPECT_EQ(events.size(), 2u) << "a win after the loss is ignored";
    Frames(120);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T1"}) << "a loss waits for the button";

    failed->OnClickNext();
    EXPECT_FALSE(first) << "the old level went at once";
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T1"});
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"start_levelT1", "start_end", "start_levelT1"}));
    EXPECT_TRUE(master->IsStarted());
    EXPECT_FALSE(master->IsEnd());
    // The loss must not count as completion: the progress still points to T1.
    EXPECT_FALSE(GetProgress().IsCurrentLevelComplete());
    EXPECT_EQ(GetProgress().CurrentLevel()->Id, "T1");
    // The window is only required to be gone after the next frame, not within its own click
    // handler.
    Frames(1);
    EXPECT_EQ(Windows().Get<WindowLevelFailed>(), nullptr);
}

TEST_F(LevelMasterTest, ALevelWithoutItsControllerIsStillReplacedByTheNext) {
    Start();
    // Start has just written T1 with a controller, and the level is loaded on the second frame, so
    // the replacement has to be written between the two.
    WriteFile(overlay.Path() / "Game/Prefabs/Levels/T1.json", R"({"children": [{"name": "Towers"}]})");
    Frames(2);
    EXPECT_TRUE(log.Contains("T1.json: the level has no LevelController")) << log.Errors().size();
    ChooseHero();
    master->Loose();
    Windows().Get<WindowLevelFailed>()->OnClickNext();
    // Both copies are called T1, so a first one left behind would make this 2.
    EXPECT_EQ(Count("T1"), 1u) << "the first copy went";
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"start_levelT1", "start_end", "start_levelT1"}));
}

TEST_F(LevelMasterTest, TheLastLevelOfAStageShowsTheResultWhoseButtonStartsTheNextStageWithANewHero) {
    Start();
    Frames(2);
    ChooseHero();
    master->Win(0);
    Frames(61);
    ASSERT_EQ(LevelRoots(), std::vector<std::string>{"T2"});
    EXPECT_EQ(Windows().Get<WindowSelectCharacter>(), nullptr) << "the hero is still chosen";

    master->Win(0);
    Frames(61);
    // T2 is the last level of stage 0, so the win opens the result window instead of loading U1.
    WindowLevelStageResult* result = Windows().Get<WindowLevelStageResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T2"}) << "the result comes first";
    EXPECT_EQ(EventNames().back(), "start_end");
    EXPECT_EQ(GetProgress().CharacterId(), "Eur Male");

    // The click does the whole change at once: stage 1, its first level, the cleared hero and the
    // new selection window are checked without a frame between.
    result->OnClickNext();
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"U1"});
    EXPECT_EQ(EventNames().back(), "start_levelU1");
    EXPECT_EQ(GetProgress().CurrentStage()->Number, 1);
    EXPECT_EQ(GetProgress().CharacterId(), "");
    EXPECT_EQ(GetProgress().CharacterSkinId(), "");
    WindowSelectCharacter* select = Windows().Get<WindowSelectCharacter>();
    ASSERT_NE(select, nullptr) << "every stage starts with a new choice of hero";
    EXPECT_EQ(Windows().GetActiveWindow(), select);
    // The default passed in is 0, so the 150 must have been stored in the profile by now.
    EXPECT_EQ(GameMaster::Instance()->GetProfile()->LoadDefault<int32_t>(ProfileVariableType::Gold, 0), 150);
}

TEST_F(LevelMasterTest, ALevelPlacedByHandIsMadeCurrentWithoutBeingRebuiltOrStarted) {
    Start();
    auto placed = engine->GetResources().Load<engine::Template>("Game/Prefabs/Levels/T2");
    ASSERT_NE(placed, nullptr);
    // Placed before the first frame, so the start-up on the second finds T2 in the scene and takes
    // its record instead of building T1.
    engine::Instantiate(engine->GetScene(), *placed);
    Frames(3);
    EXPECT_EQ(LevelRoots(), std::vector<std::string>{"T2"});
    ASSERT_NE(master->Level(), nullptr);
    EXPECT_EQ(master->Level()->Id, "T2");
    EXPECT_FALSE(master->IsStarted());
    EXPECT_TRUE(events.empty());
}

// The dump's game section, as the application gets it from the composition root.
class CapturingHost : public IGameHost {
public:
    void SetStartScene(std::string path) override { Scene = std::move(path); }
    // Script verbs are dropped, because the test uses only the start scene, the engine set-up and
    // the dump section.
    void AddScriptVerb(const std::string&, StepCheck, StepRun) override {}
    void SetEngineSetUp(EngineSetUp setUp) override { SetUp = std::move(setUp); }
    void SetGameSection(DumpSection section) override { Section = std::move(section); }

    std::string Scene;
    EngineSetUp SetUp;
    DumpSection Section;
};

TEST_F(LevelMasterTest, TheDumpSectionDescribesTheGameAlsoAfterTheQuit) {
    Start();
    CapturingHost host;
    GameComposition::Compose(host);
    EXPECT_EQ(host.Scene, "Game/Scenes/Game");
    host.SetUp(*engine);  // from here on the events are kept for the dump
    Frames(2);
    engine->NotifyAppQuit();  // a signal's run ends this way before its dump
    const nlohmann::ordered_json game = host.Section(*engine);
    EXPECT_EQ(game["stage"]["number"], 0);
    EXPECT_EQ(game["level"]["id"], "T1");
    EXPECT_EQ(game["level"]["isStarted"], true);
    EXPECT_EQ(game["windows"]["current"], "WindowSelectCharacter");
    EXPECT_EQ(game["profile"]["gold"], 0);
    ASSERT_EQ(game["analytics"].size(), 1u);
    EXPECT_EQ(game["analytics"][0]["name"], "start_levelT1");
    // In the dump Number and Loop are numbers, while the recorded events carry them as text.
    // Comparing the dumped text also checks the order, which ordered_json keeps.
    EXPECT_EQ(game["analytics"][0]["parameters"].dump(), R"({"Name":"T1","Number":1,"Loop":0})");
}

}  // namespace
