// The shipped windows and display as the player feels them: buttons press in and act once, also
// while the game is paused, and a window's panel pops each time it is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/characters/WindowChildrenCollection.h"
#include "game/characters/WindowSelectCharacter.h"
#include "game/services/TimeManager.h"
#include "game/ui/GameUi.h"
#include "game/ui/WindowSettings.h"
#include "tests/game/WindowTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

constexpr float Dt = 1.0f / 60;

class WindowPressAndPopTest : public ::testing::Test, public WindowFixture {
protected:
    void Run(float seconds) {
        for (float t = 0; t + Dt / 2 < seconds; t += Dt)
            engine->Frame(Dt);
    }
    static engine::Transform& At(WindowBase& window, const std::string& path) {
        return window.GetSceneObject().FindChild(path)->GetTransform();
    }
};

// Each button is tapped once with the game paused; its press must dip and come back to the
// button's own scale, and the window's operation behind it must run once (one sound), whether
// the press replaced the button or sits beside it.
TEST_F(WindowPressAndPopTest, UnderPauseEveryKindOfButtonPressesInAndBackAndActsOnce) {
    struct Case {
        const char* button;
        const char* sound;
        std::function<engine::SceneObject*()> open;
    };
    GetProgress().SetCharacter("EurMale");
    const auto shipped = engine->GetResources().Load<engine::Template>(std::string(GameUi::TemplatePath));
    ASSERT_NE(shipped, nullptr);
    engine::SceneObject* display = &engine::Instantiate(engine->GetScene(), *shipped);
    Run(1.2f);  // past the display's cover, which fades in game time
    const auto window = [](auto* w) { return w ? &w->GetSceneObject() : nullptr; };
    const Case cases[] = {
        {"Settings Button", "ButtonClick", [&] { return display; }},
        {"Canvas/Panel/Close Button", "ButtonClick", [&] { return window(windows->Show<WindowSettings>()); }},
        {"Canvas/Panel/Next Button", "ButtonClick",
         [&] { return window(windows->Show<WindowChildrenCollection>()); }},
        {"Canvas/Panel/Close Button", "ButtonClick",
         [&] { return window(windows->Show<WindowChildrenCollection>()); }},
        {"Canvas/Panel/Characters/Character 2", "BuildClick",
         [&] { return window(windows->Show<WindowSelectCharacter>()); }},
        {"Canvas/Panel/Sex/Female", "BuildClick",
         [&] { return window(windows->Show<WindowSelectCharacter>()); }},
    };
    TimeManager::Instance()->SetPause(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::SceneObject* root = c.open();
        ASSERT_NE(root, nullptr);
        TimeManager::Instance()->SetPause(true);  // closing a window may resume the game
        Run(1.0f);                                // past the panel's pop
        engine::Transform& button = root->FindChild(c.button)->GetTransform();
        const glm::vec3 rest = button.GetLocalScale();
        const size_t before = CountPlayed(c.sound);
        const double gameTime = engine->GetTime().GameTime;

        Tap(*root, c.button);
        float smallest = button.GetLocalScale().x;
        for (int i = 0; i < 30; ++i) {
            engine->Frame(Dt);
            smallest = std::min(smallest, button.GetLocalScale().x);
        }
        EXPECT_LT(smallest, rest.x * 0.9f) << "pressed in";
        EXPECT_EQ(button.GetLocalScale(), rest) << "and back";
        EXPECT_EQ(CountPlayed(c.sound), before + 1);
        EXPECT_EQ(engine->GetTime().GameTime, gameTime) << "all of it while paused";
        if (root == display) {
            EXPECT_TRUE(windows->IsOpen<WindowSettings>());
            windows->Close<WindowSettings>(false, false);
        }
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The windows that are hidden rather than destroyed: a second showing pops the panel again, and
// one shown again half-way through its pop still comes to rest at the template's scale.
TEST_F(WindowPressAndPopTest, AHiddenWindowShownAgainPopsItsPanelAgainAndComesToRest) {
    const std::function<WindowBase*()> shows[] = {[&] { return windows->Show<WindowSettings>(); },
                                                  [&] { return windows->Show<WindowSelectCharacter>(); },
                                                  [&] { return windows->Show<WindowChildrenCollection>(); }};
    for (const auto& show : shows) {
        WindowBase* window = show();
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->GetSceneObject().GetName());
        engine::Transform& panel = At(*window, "Canvas/Panel");
        const glm::vec3 rest = panel.GetLocalScale();
        engine->Frame(Dt);
        engine->Frame(Dt);
        EXPECT_NE(panel.GetLocalScale(), rest) << "the first showing pops";
        Run(1.0f);
        ASSERT_EQ(panel.GetLocalScale(), rest);

        windows->Close(window, false, false);
        Run(0.5f);
        ASSERT_EQ(show(), window) << "hidden, not destroyed";
        engine->Frame(Dt);
        engine->Frame(Dt);
        EXPECT_NE(panel.GetLocalScale(), rest) << "the second showing pops again";

        windows->Close(window, false, false);  // half-way through that pop
        ASSERT_EQ(show(), window);
        Run(1.0f);
        EXPECT_EQ(panel.GetLocalScale(), rest);
        windows->Close(window, false, false);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// A player who picks a character and taps Select at once: the window's punch on the select
// button is cut by the closing, and a press on that button would start from the punch's
// in-between scale and keep it. The next showing must find every control at its own scale.
TEST_F(WindowPressAndPopTest, ChoosingAndSelectingAtOnceLeavesTheControlsAtTheirScaleForTheNextShowing) {
    WindowSelectCharacter* window = windows->Show<WindowSelectCharacter>();
    ASSERT_NE(window, nullptr);
    Run(1.0f);
    Tap(window->GetSceneObject(), "Canvas/Panel/Characters/Character 2");
    Tap(window->GetSceneObject(), "Canvas/Panel/Select Button");
    ASSERT_FALSE(windows->IsOpen<WindowSelectCharacter>());
    Run(1.0f);
    ASSERT_EQ(windows->Show<WindowSelectCharacter>(), window);
    Run(1.0f);
    for (const char* control :
         {"Select Button", "Characters/Character 1", "Characters/Character 2", "Sex/Male"}) {
        SCOPED_TRACE(control);
        EXPECT_EQ(At(*window, std::string("Canvas/Panel/") + control).GetLocalScale(), glm::vec3(1));
    }
}

// The switches show their stored state on the first showing, then follow every tap.
TEST_F(WindowPressAndPopTest, TheSettingsSwitchesShowTheirOnOrOffLook) {
    GetProfile().Set(ProfileVariableType::SoundOn, false, true);
    WindowSettings* window = windows->Show<WindowSettings>();
    ASSERT_NE(window, nullptr);
    engine->Frame(Dt);
    const auto looks = [&](const char* row) {
        const std::string sw = std::string("Canvas/Panel/") + row + "/Switch/";
        return std::pair{window->GetSceneObject().FindChild(sw + "On")->IsActiveSelf(),
                         window->GetSceneObject().FindChild(sw + "Off")->IsActiveSelf()};
    };
    EXPECT_EQ(looks("Sound Row"), std::pair(false, true));
    EXPECT_EQ(looks("Vibration Row"), std::pair(true, false));
    Tap(window->GetSceneObject(), "Canvas/Panel/Sound Row/Switch");
    Tap(window->GetSceneObject(), "Canvas/Panel/Vibration Row/Switch");
    EXPECT_EQ(looks("Sound Row"), std::pair(true, false));
    EXPECT_EQ(looks("Vibration Row"), std::pair(false, true));
}

}  // namespace
