/*
 * Runs the window manager on a small engine of its own, with templates written to a temporary
 * folder and probe windows that record the calls they receive. Showing a window raises a shared
 * order counter that starts at 1, and the window's canvases are placed relative to that value.
 * Closing may lower the counter, hand the current place to another window and change the time
 * scale. The tests follow these effects through the call list, the canvas orders, the time scale
 * and the audio record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "game/services/ServiceComponents.h"
#include "game/ui/WindowBase.h"
#include "game/ui/WindowComponents.h"
#include "game/ui/WindowManager.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

// What a window was told, in order.
std::vector<std::string> g_calls;

// One body serves as several distinct window types, told apart by the name given as template
// argument. That name doubles as the TypeName and as the prefix of the recorded calls.
template <const char* Name>
class ProbeWindow : public WindowBase {
public:
    static constexpr std::string_view TypeName = Name;
    void OnShow(const WindowManager::WindowSettings& settings) override {
        // The base runs first, so an entry in the list means that its part of the step is already
        // done.
        WindowBase::OnShow(settings);
        g_calls.push_back(std::string(Name) + ".OnShow");
    }
    void OnBecameCurrent() override { g_calls.push_back(std::string(Name) + ".OnBecameCurrent"); }
    void OnClose() override {
        WindowBase::OnClose();
        g_calls.push_back(std::string(Name) + ".OnClose");
    }
};

// A string literal cannot be a template argument of pointer type, but a named array with static
// storage can, hence these constants.
constexpr char NameA[] = "WindowA";
constexpr char NameB[] = "WindowB";
constexpr char NameSystem[] = "WindowSystemBar";
constexpr char NameBare[] = "WindowBare";
constexpr char NameMissing[] = "WindowMissing";
using WindowA = ProbeWindow<NameA>;
using WindowB = ProbeWindow<NameB>;
using WindowSystemBar = ProbeWindow<NameSystem>;
using WindowBare = ProbeWindow<NameBare>;
using WindowMissing = ProbeWindow<NameMissing>;

using Settings = WindowManager::WindowSettings;

class WindowManagerTest : public ::testing::Test {
protected:
    WindowManagerTest() {
        // The list is global and outlives each fixture, so calls of an earlier test would
        // otherwise show up in this one.
        g_calls.clear();
        // Two canvases, the inner one drawn 5 above the window's order.
        const std::string canvases =
            R"("children": [ { "name": "Back", "components": [ { "type": "Canvas", "sortingOrder": 0 } ] },
                             { "name": "Front", "components": [ { "type": "Canvas", "sortingOrder": 5 } ] } ])";
        Window("WindowA", R"({"components": [{"type": "WindowA"}], )" + canvases + "}");
        Window("WindowB", R"({"components": [{"type": "WindowB"}], )" + canvases + "}");
        // The tag is what sets this window apart from the others: Clear leaves it standing.
        Window("WindowSystemBar",
               R"({"tag": "UiWindowSystem", "components": [{"type": "WindowSystemBar"}]})");
        // No canvas at all, for the case where a window has nothing to sort or to project onto.
        Window("WindowBare", R"({"components": [{"type": "WindowBare"}]})");
        WriteFile(assets.Path() / "Game/Audio/close.sfx.json", R"({"duration": 0.2})");
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {assets.Path()};
        engine = std::make_unique<engine::Engine>(settings);
        // Templates refer to components by type name, so all of these must be registered before
        // the first Show. WindowMissing is left without a registration or a template on purpose.
        RegisterServiceComponents(engine->GetRegistry());
        RegisterWindowComponents(engine->GetRegistry());
        engine->GetRegistry().Register<WindowA>("WindowA");
        engine->GetRegistry().Register<WindowB>("WindowB");
        engine->GetRegistry().Register<WindowSystemBar>("WindowSystemBar");
        engine->GetRegistry().Register<WindowBare>("WindowBare");
        windows = WindowManager::Instance();
    }
    void Window(const std::string& name, const std::string& json) {
        WriteFile(assets.Path() / "Game/Prefabs/Windows" / (name + ".json"), json);
    }
    // The orders as they are after the window's own order was added: a window at 2 with canvases
    // at 0 and 5 gives 2 and 7.
    static std::vector<int> CanvasOrders(const WindowBase& w) {
        std::vector<int> out;
        for (const auto& canvas : w.GetCanvases())
            out.push_back(canvas->GetSortingOrder());
        return out;
    }
    float TimeScale() const { return engine->GetTime().TimeScale; }
    // The record covers the engine's whole life, so this is a running total and not the count
    // since the last close.
    size_t ClosePlays() const {
        size_t n = 0;
        for (const auto& play : engine->GetAudio().GetRecord())
            n += play.ClipId == "Game/Audio/close";
        return n;
    }

    // Members are destroyed in reverse order, so the folders outlive the engine that reads from
    // them. The log capture is built before the constructor body runs and therefore hears the
    // engine start.
    TempDataFolder data;
    TempDataFolder assets;
    std::unique_ptr<engine::Engine> engine;
    WindowManager* windows = nullptr;
    engine::LogCapture log;
};

TEST_F(WindowManagerTest, LaterWindowsDrawOverEarlierOnesAndClosingTheTopHandsBack) {
    WindowA* a = windows->Show<WindowA>();
    WindowB* b = windows->Show<WindowB>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(&a->GetSceneObject().GetParent()->GetTransform(), &windows->GetTransform())
        << "under the manager";
    // The counter goes from 1 to 2 for A and to 3 for B.
    EXPECT_EQ(a->GetSortingOrder(), 2);
    EXPECT_EQ(b->GetSortingOrder(), 3);
    EXPECT_EQ(CanvasOrders(*a), (std::vector<int>{2, 7}));
    EXPECT_EQ(CanvasOrders(*b), (std::vector<int>{3, 8}));
    EXPECT_EQ(windows->GetActiveWindow(), b);
    EXPECT_TRUE(b->IsCurrent());
    EXPECT_FALSE(a->IsCurrent());
    // The comparison is strict: A sits at 2 itself and is left out.
    EXPECT_EQ(windows->GetAllWindowsWithLayerMore(2), std::vector<WindowBase*>{b});
    EXPECT_TRUE(windows->IsOpen<WindowA>());
    EXPECT_EQ(windows->Get<WindowB>(), b);

    g_calls.clear();
    // The second argument chooses destroying over hiding, the third the close sound. Here B is
    // hidden with sound.
    windows->Close(b, false, true);
    EXPECT_EQ(WindowManager::SortingOrder(), 2);
    // The closing window is told first, then the one that takes its place.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"WindowB.OnClose", "WindowA.OnBecameCurrent"}));
    EXPECT_TRUE(windows->IsClosed<WindowB>());
    EXPECT_EQ(windows->Get<WindowB>(), nullptr);
    EXPECT_EQ(windows->GetActiveWindow(), a);
    EXPECT_TRUE(a->IsCurrent());
    EXPECT_EQ(ClosePlays(), 1u);
}

// A second Show of an open window takes a new order and returns the same object. It does not run
// OnShow again or store the new settings, yet their pause still takes effect.
TEST_F(WindowManagerTest, ShowingAnOpenWindowAgainRaisesItWithoutShowingIt) {
    WindowA* a = windows->Show<WindowA>(Settings{.Pause = false, .Sound = true});
    EXPECT_EQ(windows->Show<WindowA>(Settings{.Pause = true}), a);
    EXPECT_EQ(WindowManager::SortingOrder(), 3);
    EXPECT_EQ(a->GetSortingOrder(), 3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"WindowA.OnShow", "WindowA.OnBecameCurrent"}));
    EXPECT_TRUE(a->GetSettings().Sound) << "the first show's settings stay";
    EXPECT_FALSE(a->GetSettings().Pause);
    EXPECT_FLOAT_EQ(TimeScale(), 0) << "but the new settings still pause";
    EXPECT_EQ(windows->GetWindows().size(), 1u);
}

TEST_F(WindowManagerTest, HiddenWindowsComeBackAsTheSameObjectDestroyedOnesAsNewOnes) {
    WindowA* a = windows->Show<WindowA>();
    WindowB* b = windows->Show<WindowB>();
    // A is first in the list and B is still active behind it, so hiding A leaves the counter at 3
    // and the next showing gets 4.
    windows->Close<WindowA>(false, false);
    EXPECT_EQ(WindowManager::SortingOrder(), 3) << "not the last active entry: the counter stays";
    EXPECT_TRUE(a->IsClosing());
    EXPECT_FALSE(a->GetSceneObject().IsActiveSelf());

    g_calls.clear();
    EXPECT_EQ(windows->Show<WindowA>(), a);
    EXPECT_EQ(g_calls, std::vector<std::string>{"WindowA.OnShow"});
    EXPECT_FALSE(a->IsClosing());
    EXPECT_TRUE(a->IsReady());
    EXPECT_EQ(a->GetSortingOrder(), 4);
    EXPECT_EQ(a->GetSceneObject().GetSiblingIndex(), 1) << "moved after B";
    EXPECT_EQ(windows->GetWindows().front().Get(), a) << "the list keeps creation order";

    // Destroying the last active entry takes the counter from 4 to 3, whatever order that window
    // had itself.
    windows->Close(b, true, false);
    EXPECT_EQ(WindowManager::SortingOrder(), 3)
        << "B is the list's last active entry, though A was shown later";
    EXPECT_EQ(windows->GetWindows().size(), 1u);
    engine->Frame(0.02f);
    EXPECT_EQ(ClosePlays(), 0u);
    WindowB* again = windows->Show<WindowB>();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(windows->GetWindows().size(), 2u) << "a destroyed window is made anew";

    // Three closes, one effect: the second finds the window already closing and the third has no
    // window at all.
    g_calls.clear();
    windows->Close(again, false, false);
    windows->Close(again, false, false);
    windows->Close(nullptr, false, false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"WindowB.OnClose", "WindowA.OnBecameCurrent"}))
        << "closing a closing or null window does nothing";
}

TEST_F(WindowManagerTest, PauseFollowsTheWindowLeftOnTop) {
    WindowA* a = windows->Show<WindowA>(Settings{.Pause = true});
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    WindowB* b = windows->Show<WindowB>(Settings{.Pause = true});
    windows->Close(b, false, false);
    EXPECT_FLOAT_EQ(TimeScale(), 0) << "unpaused, then paused again for A";
    // Shown this time with default settings, which ask for no pause. The earlier request of the
    // same window object must not linger.
    windows->Show<WindowB>();
    windows->Close(b, false, false);
    EXPECT_FLOAT_EQ(TimeScale(), 0) << "B never paused; A still asks";
    windows->Close(a, false, false);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    // A frame passes because the time manager could write the scale again during its update.
    engine->Frame(0.02f);
    EXPECT_FLOAT_EQ(TimeScale(), 1) << "the time manager keeps the resumed scale";
}

// Clear differs from closing each window: there is no OnClose, no sound and no change of pause,
// and the counter returns to its starting value even though the system window is still there.
TEST_F(WindowManagerTest, ClearKeepsSystemWindowsAndRunsNoClosingSteps) {
    windows->Show<WindowSystemBar>();
    WindowA* a = windows->Show<WindowA>(Settings{.Pause = true});
    windows->Show<WindowB>();
    g_calls.clear();
    windows->Clear();
    EXPECT_EQ(WindowManager::SortingOrder(), 1);
    ASSERT_EQ(windows->GetWindows().size(), 1u);
    EXPECT_NE(dynamic_cast<WindowSystemBar*>(windows->GetWindows()[0].Get()), nullptr);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FLOAT_EQ(TimeScale(), 0) << "no change of pause";
    // The reference turns false once its object is gone. It is taken before the frame, while the
    // removed window still exists.
    engine::Ref<WindowA> gone(a);
    engine->Frame(0.02f);
    EXPECT_FALSE(gone);
    EXPECT_EQ(ClosePlays(), 0u);
}

TEST_F(WindowManagerTest, CanvasesWithoutACameraGetTheInterfaceCamera) {
    engine::SceneObject& uiCamera = engine->GetScene().CreateObject("UiCamera");
    uiCamera.SetTag("UiCamera");
    engine::Camera& camera = uiCamera.AddComponent<engine::Camera>();
    engine::Camera& own = engine->GetScene().CreateObject("Own").AddComponent<engine::Camera>();
    WindowA* a = windows->Show<WindowA>();
    for (const auto& canvas : a->GetCanvases())
        EXPECT_EQ(canvas->GetWorldCamera(), &camera);

    // Now both canvases have a camera, the first one a different one. A new showing must leave
    // such a window as it is.
    a->GetCanvases()[0]->SetWorldCamera(&own);
    windows->Close(a, false, false);
    windows->Show<WindowA>();
    EXPECT_EQ(a->GetCanvases()[0]->GetWorldCamera(), &own) << "all had one: kept";

    // One empty canvas is enough to reassign them all, so the first canvas loses its own camera as
    // well.
    a->GetCanvases()[1]->SetWorldCamera(nullptr);
    windows->Close(a, false, false);
    windows->Show<WindowA>();
    for (const auto& canvas : a->GetCanvases())
        EXPECT_EQ(canvas->GetWorldCamera(), &camera) << "one lacked it: all get the interface camera";

    // With no canvas to project onto, the conversion gives the zero vector instead of failing.
    WindowBare* bare = windows->Show<WindowBare>();
    EXPECT_EQ(bare->GetWorldToUi({3, 4, 5}), glm::vec3(0));
}

// The counter is raised before the template is looked up and is not put back: it reads 2 although
// no window was added.
TEST_F(WindowManagerTest, AMissingTemplateShowsNothingAfterRaisingTheOrder) {
    EXPECT_EQ(windows->Show<WindowMissing>(), nullptr);
    EXPECT_EQ(WindowManager::SortingOrder(), 2);
    EXPECT_TRUE(log.Contains("Game/Prefabs/Windows/WindowMissing"));
    EXPECT_TRUE(windows->GetWindows().empty());
    EXPECT_EQ(windows->GetActiveWindow(), nullptr);
    EXPECT_FALSE(windows->IsOpen<WindowMissing>());
}

TEST_F(WindowManagerTest, TheCloseButtonHidesWithSoundAndAFreshEngineStartsTheOrderOver) {
    WindowA* a = windows->Show<WindowA>();
    a->Close();
    EXPECT_FALSE(a->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(ClosePlays(), 1u);
    EXPECT_EQ(windows->GetWindows().size(), 1u);

    // Closing A brought the counter back to 1, so B gets 2 again.
    windows->Show<WindowB>();
    EXPECT_EQ(WindowManager::SortingOrder(), 2);
    // The old engine goes first, so the two do not exist at once. The manager pointer belongs to
    // the old engine, so from here on just the static counter is read.
    engine.reset();
    engine = std::make_unique<engine::Engine>(engine::EngineSettings{.DataFolder = data.Path()});
    EXPECT_EQ(WindowManager::SortingOrder(), 1);
}

}  // namespace
