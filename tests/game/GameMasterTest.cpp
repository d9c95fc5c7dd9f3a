/*
 * Checks how the game master starts, shares itself and shuts down on a real engine. The fixture
 * builds an engine over the shipped assets plus a temporary overlay folder; the tests reach the
 * master through its static calls and then look at the scene, the profile, the captured log or the
 * played clips. MakeEngine swaps in a fresh engine, which is how a test starts over or runs
 * without the shipped assets. The analytics test puts a recording SDK behind the wrapper and reads
 * back the calls it received.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/characters/Children.h"
#include "game/characters/Couples.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/progress/Levels.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/DesktopNotificationService.h"
#include "tests/game/PlayedClips.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

class GameMasterTest : public ::testing::Test {
protected:
    // The overlay holds nothing but these two clip files, so an engine given the overlay alone
    // finds no template and no catalogue.
    GameMasterTest() {
        for (const char* id : {"BuildAppear", "WinConfetti"})
            WriteFile(overlay.Path() / "Game/Audio" / (std::string(id) + ".sfx.json"),
                      R"({"duration": 0.3})");
        MakeEngine({fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()});
    }
    // The shipped assets (the game master's template, the level catalogue) with clips over them.
    void MakeEngine(std::vector<fs::path> roots) {
        // The old engine must be gone before the next is built; assigning the new one directly
        // would keep both alive during construction.
        engine.reset();
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = std::move(roots);
        engine = std::make_unique<engine::Engine>(settings);
        // The registry belongs to the engine, so every rebuild has to register the game's
        // components again.
        RegisterGameComponents(engine->GetRegistry());
    }
    size_t CountObjects(std::string_view name) const {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        engine->GetScene().ForEachObject([&](engine::SceneObject& o) { n += o.GetName() == name; });
        return n;
    }
    std::vector<std::string> Played() const { return PlayedClips(*engine); }

    // Members are destroyed in reverse order, so the engine goes before the two folders it was
    // pointed at. The log is constructed before the constructor body runs MakeEngine, and no
    // rebuild clears it.
    TempDataFolder data;
    TempDataFolder overlay;
    std::unique_ptr<engine::Engine> engine;
    engine::LogCapture log;
};

TEST_F(GameMasterTest, TwoReadsInOneFrameMakeOneFromTheTemplateAndInitialiseOnce) {
    GameMaster* first = GameMaster::Instance();
    GameMaster* second = GameMaster::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(engine->GetScene().FindAll<GameMaster>().size(), 1u);
    EXPECT_EQ(first->GetSceneObject().GetName(), "GameMaster") << "made from its template";
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    EXPECT_EQ(engine->GetScreen().TargetFrameRate, 60);
    EXPECT_FALSE(engine->GetScreen().AutoRotateToLandscape);
    ASSERT_NE(first->GetData(), nullptr);
    EXPECT_NE(first->GetData()->GetData<Levels>(), nullptr)
        << "the profile's level catalogue, through the loader";
    Profile* profile = first->GetProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(GameMaster::GetGameProfile(), profile);
    EXPECT_NE(profile->GetProgress().CurrentLevel(), nullptr) << "the progression was started";
    EXPECT_TRUE(fs::exists(data.Saves() / "Progress"));
    ASSERT_NE(first->GetControllers(), nullptr);
    EXPECT_EQ(CountObjects("LocalPushNotificationsController"), 1u);
    EXPECT_NE(first->GetAdsService(), nullptr);
    EXPECT_NE(
        std::dynamic_pointer_cast<DesktopNotificationService>(first->GetLocalPushNotificationsService()),
        nullptr);

    // A copy a scene brings along goes at its creation and initialises nothing.
    engine->GetScene().CreateObject("Placed").AddComponent<GameMaster>();
    // Calling Init again on the live master must change nothing: the profile pointer stays the
    // same and there is still one notifications controller.
    first->Init();
    engine->Frame(0.02f);
    EXPECT_EQ(GameMaster::Instance(), first);
    EXPECT_EQ(first->GetProfile(), profile);
    EXPECT_EQ(engine->GetScene().FindAll<GameMaster>().size(), 1u);
    EXPECT_EQ(CountObjects("LocalPushNotificationsController"), 1u);
}

// Each off call arms the gesture and plays BuildAppear; an on call plays WinConfetti only if
// armed, and disarms it. For off, on, on that gives BuildAppear, WinConfetti and then silence,
// while a second off repeats BuildAppear without arming twice.
TEST_F(GameMasterTest, DeveloperGestureSounds) {
    struct Case {
        const char* Name;
        std::vector<bool> Calls;
        std::vector<std::string> Sounds;
    };
    const std::vector<Case> cases = {
        {"on right after start plays nothing", {true}, {}},
        {"off arms, on plays", {false, true}, {"BuildAppear", "WinConfetti"}},
        {"on disarms", {false, true, true}, {"BuildAppear", "WinConfetti"}},
        {"off twice still arms once", {false, false, true}, {"BuildAppear", "BuildAppear", "WinConfetti"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new engine for each case keeps the armed state and the played clips of the previous
        // case out of this one.
        MakeEngine({fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()});
        GameMaster* master = GameMaster::Instance();
        for (bool on : c.Calls)
            master->ForceDeveloperMode(on);
        EXPECT_EQ(Played(), c.Sounds);
    }
}

// Writes each SDK call into the caller's list in order, as "report" with the event name or as
// "send"; event parameters are ignored. It keeps only a reference, so the list must outlive every
// call made through it.
class RecordingSdk : public IAnalyticsSdk {
public:
    explicit RecordingSdk(std::vector<std::string>& calls) : _calls(calls) {}
    void ReportEvent(const std::string& name, const EventParameters&) override {
        _calls.push_back("report " + name);
    }
    void SendBufferedEvents() override { _calls.push_back("send"); }

private:
    std::vector<std::string>& _calls;
};

TEST_F(GameMasterTest, EventsGoThroughTheAnalyticsWrapper) {
    std::vector<std::string> calls;
    AnalyticsWrapper::Instance()->SetSdk(std::make_unique<RecordingSdk>(calls));
    GameMaster::SendEvent("level_start", EventParameters{{"level", 3}});
    // One event gives a report followed by a send, so nothing waits in a buffer for later events.
    EXPECT_EQ(calls, (std::vector<std::string>{"report level_start", "send"}));
    EXPECT_TRUE(log.Contains("Send event level_start"));
}

TEST_F(GameMasterTest, WithoutItsTemplateItHasNoCataloguesAndSaysSo) {
    // Leaving out the shipped assets takes away both the master's template and the level
    // catalogue.
    MakeEngine({overlay.Path()});
    GameMaster* master = GameMaster::Instance();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetSceneObject().GetName(), "GameMaster");
    EXPECT_EQ(master->GetData(), nullptr);
    // An ASSERT, because the next line reads element 0. The count also covers the engine the
    // fixture built first, since the log spans both.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no catalogue loader"), std::string::npos) << log.Errors()[0];
    ASSERT_NE(master->GetProfile(), nullptr) << "the rest still starts";
    EXPECT_EQ(master->GetProfile()->GetProgress().CurrentLevel(), nullptr);
}

TEST_F(GameMasterTest, QuittingEndsLookupsAndStopsUnloading) {
    // The pointer is kept because Instance() returns null once the application is quitting, while
    // the object itself still exists.
    GameMaster* master = GameMaster::Instance();
    // Loads the levels first, so that the unload request further down has something it could
    // remove.
    ASSERT_NE(master->GetData()->GetData<Levels>(), nullptr);
    EXPECT_FALSE(GameMaster::IsApplicationQuit());
    engine->Frame(0.02f);  // app notifications reach components that have had their first frame
    engine->NotifyAppQuit();
    EXPECT_TRUE(GameMaster::IsApplicationQuit());
    EXPECT_EQ(GameMaster::Instance(), nullptr);
    master->GetData()->UnLoadData<Levels>();
    EXPECT_NE(master->GetData()->GetData<Levels>(), nullptr) << "nothing is unloaded while quitting";

    // This destroys the old engine and its scene, so the master pointer from above must not be
    // used past here; the checks ask Instance() again.
    MakeEngine({fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()});
    EXPECT_FALSE(GameMaster::IsApplicationQuit()) << "a fresh engine starts over";
    ASSERT_NE(GameMaster::Instance(), nullptr);
    EXPECT_NE(GameMaster::Instance()->GetProfile(), nullptr) << "and initialises again";
}

}  // namespace
