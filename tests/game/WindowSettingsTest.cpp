/*
 * Drives the settings window with simulated taps and checks what each one leaves behind: the
 * switch's state, the save files, the play log and the version tap counter. The fixture sets up an
 * engine over temporary data and asset folders; a test shows the window through the manager, taps
 * elements by their path below the panel and then reads the outcome from disk, the log or the
 * window itself. A tap runs three engine frames, so its effects are in place when it returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/services/AudioManager.h"
#include "game/ui/WindowSettings.h"
#include "tests/game/WindowTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

class WindowSettingsTest : public ::testing::Test, public WindowFixture {
protected:
    static constexpr const char* Panel = "Canvas/Panel/";
    // Nothing here is checked for null, so the row must exist with a Toggle on its switch. "Sound"
    // resolves to "Canvas/Panel/Sound Row/Switch".
    engine::Toggle& Switch(WindowSettings& w, const std::string& row) const {
        return *w.GetSceneObject()
                    .FindChild(std::string(Panel) + row + " Row/Switch")
                    ->GetComponent<engine::Toggle>();
    }
    void TapPanel(WindowSettings& w, const std::string& path) { Tap(w.GetSceneObject(), Panel + path); }
};

TEST_F(WindowSettingsTest, TurningSoundOffSavesAtOnceSilencesSoundAndIsShownOnTheNextRun) {
    WindowSettings* window = windows->Show<WindowSettings>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Switch(*window, "Sound").IsOn()) << "on until first saved";
    EXPECT_TRUE(Switch(*window, "Vibration").IsOn());
    EXPECT_FALSE(std::filesystem::exists(data.Saves() / "SoundOn")) << "showing the state saves nothing";

    TapPanel(*window, "Sound Row/Switch");
    EXPECT_EQ(ReadFile(data.Saves() / "SoundOn"), "false");
    EXPECT_EQ(AudioManager::Instance()->GetSoundVolume(), 0.0f);
    // Calling back() on an empty record is undefined, so this stops the test first. The click is
    // looked at before the next tap, which would put its own sound at the back.
    ASSERT_FALSE(engine->GetAudio().GetRecord().empty());
    EXPECT_GT(engine->GetAudio().GetRecord().back().LatestVolume, 0.0f) << "the switch's own click is heard";
    TapPanel(*window, "Vibration Row/Switch");
    EXPECT_EQ(ReadFile(data.Saves() / "VibroOn"), "false");
    EXPECT_EQ(Played().back(), "ButtonClick");
    EXPECT_EQ(engine->GetAudio().GetRecord().back().LatestVolume, 0.0f)
        << "a sound after switching off is silent";

    TapPanel(*window, "Close Button");
    EXPECT_TRUE(windows->IsClosed<WindowSettings>());
    ASSERT_EQ(windows->Show<WindowSettings>(), window) << "hidden, not destroyed";
    EXPECT_FALSE(Switch(*window, "Sound").IsOn());

    // A new run over the same saves.
    engine.reset();
    // The old engine is gone before the new one is built, so only what reached the disk can carry
    // over.
    engine::EngineSettings settings;
    settings.DataFolder = data.Path();
    settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()};
    engine = std::make_unique<engine::Engine>(settings);
    RegisterGameComponents(engine->GetRegistry());
    // The fixture's `windows` was taken from the first engine, so the manager is asked for again.
    window = WindowManager::Instance()->Show<WindowSettings>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Switch(*window, "Sound").IsOn());
    EXPECT_FALSE(Switch(*window, "Vibration").IsOn());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(WindowSettingsTest, TheControlSwitchFlipsButDoesNothingElse) {
    WindowSettings* window = windows->Show<WindowSettings>();
    ASSERT_NE(window, nullptr);
    // Each entry is a file's name and content, sorted because a directory is listed in no fixed
    // order. A missing folder gives an empty list.
    const auto saves = [&] {
        std::vector<std::string> names;
        if (fs::exists(data.Saves()))
            for (const auto& entry : fs::directory_iterator(data.Saves()))
                names.push_back(entry.path().filename().string() + " " + ReadFile(entry.path()));
        std::sort(names.begin(), names.end());
        return names;
    };
    // Taken after the window is shown, so that nothing done by opening it counts against the tap.
    const auto before = saves();
    const size_t played = Played().size();
    TapPanel(*window, "Control Row/Switch");
    EXPECT_FALSE(Switch(*window, "Control").IsOn());
    EXPECT_EQ(Played().size(), played) << "no click either";
    EXPECT_EQ(saves(), before);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(WindowSettingsTest, VersionTapsCountWithinOneShowingAndPastTheThresholdStartOver) {
    WindowSettings* window = windows->Show<WindowSettings>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSceneObject()
                  .FindChild(std::string(Panel) + "Version")
                  ->GetComponent<engine::Text>()
                  ->GetText(),
              "v" + std::string(WindowSettings::BuildVersion()));
    for (int i = 0; i < 3; ++i)
        TapPanel(*window, "Version");
    EXPECT_EQ(window->GetClickTimer(), 3);
    window->OnClickClose();
    windows->Show<WindowSettings>();
    EXPECT_EQ(window->GetClickTimer(), 0) << "a new showing counts from 0";

    // The shipped threshold is 5: the sixth tap switches developer mode on and starts over.
    for (int i = 0; i < 5; ++i)
        TapPanel(*window, "Version");
    // Had the three earlier taps carried over, the third of these would have been the sixth and
    // the count would now be 2.
    EXPECT_EQ(window->GetClickTimer(), 5);
    TapPanel(*window, "Version");
    EXPECT_EQ(window->GetClickTimer(), 0);
}

}  // namespace
