/*
 * Runs the shipped in-game display on a real engine and checks what a player would see and tap:
 * level and kid labels, the fading cover, and the buttons that open windows. The fixture places a
 * level master and the display in the scene; the tests then advance frames, change the progress or
 * tap buttons, and read the result from the display's children and the window system.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Resources.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/WindowChildrenCollection.h"
#include "game/core/LevelMaster.h"
#include "game/ui/GameUi.h"
#include "game/ui/WindowSettings.h"
#include "tests/game/WindowTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

// The shipped display over a scene with the real level master, which builds the first stage's
// levels from small templates of their own.
class GameUiTest : public ::testing::Test, public WindowFixture {
protected:
    GameUiTest() {
        for (const char* id : {"Tutorial 1", "Tutorial 2"})
            WriteFile(overlay.Path() / "Game/Prefabs/Levels" / (std::string(id) + ".json"),
                      R"({"components": [{"type": "LevelController"}]})");
        // The character is chosen before the level master and the display exist, so neither starts
        // with that choice still open.
        GetProgress().SetCharacter("EurMale");  // no selection window over the display
        engine->GetScene().CreateObject("Level Master").AddComponent<LevelMaster>();
        const auto display = engine->GetResources().Load<engine::Template>(std::string(GameUi::TemplatePath));
        // The pointer stays null if the template can't be loaded. Label and Fade follow it
        // unchecked, so each test asserts it first.
        if (display) ui = &engine::Instantiate(engine->GetScene(), *display);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0f / 60);
    }
    std::string Label(const char* path) const {
        return ui->FindChild(path)->GetComponent<engine::Text>()->GetText();
    }
    engine::Image& Fade() const { return *ui->FindChild("Fade")->GetComponent<engine::Image>(); }

    engine::SceneObject* ui = nullptr;
};

TEST_F(GameUiTest, LabelsFollowEveryLoadedLevelAndTheCoverFadesOnce) {
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(Fade().GetColor().A, 1.0f) << "black before the first frame";
    Frames(3);  // the level master subscribes a frame after its first and builds the first level
    EXPECT_EQ(Label("Level/Text"), "LEVEL 1") << "level number 0 counts from 1";
    EXPECT_EQ(Label("Kids/Count"), "0");
    EXPECT_TRUE(Fade().IsRaycastTarget()) << "the cover catches taps while it fades";

    // With the 3 frames above this makes 65 at 1/60 s, about 1.08 seconds, by which time the fade
    // must have ended and taps pass through again.
    Frames(62);
    EXPECT_EQ(Fade().GetColor().A, 0.0f);
    EXPECT_FALSE(Fade().IsRaycastTarget());

    // The kid is saved before the next level loads, because the labels are read straight after
    // LoadNextLevel with no frame in between: both must be refreshed within that call.
    GetProfile().SaveKid("Eur");
    GetProgress().CompleteLevel(true);
    GetProgress().LoadNextLevel();  // the level master builds the next level and tells the display
    EXPECT_EQ(Label("Level/Text"), "LEVEL 2");
    EXPECT_EQ(Label("Kids/Count"), "1");
    Frames(2);
    EXPECT_EQ(Fade().GetColor().A, 0.0f) << "no second fade";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GameUiTest, TheSettingsAndCollectionButtonsOpenTheirWindowsWithAClick) {
    ASSERT_NE(ui, nullptr);
    // The cover catches taps while it fades, so the buttons can't be tried earlier; 70 frames are
    // about 1.17 seconds.
    Frames(70);  // past the cover
    Tap(*ui, "Settings Button");
    EXPECT_TRUE(windows->IsOpen<WindowSettings>());
    EXPECT_FALSE(windows->IsOpen<WindowChildrenCollection>());
    EXPECT_EQ(CountPlayed("ButtonClick"), 1u);
    // Closing plays a click of its own, taking the count from 1 to 2 before the next button makes
    // it 3.
    windows->Get<WindowSettings>()->OnClickClose();

    Tap(*ui, "Collection Button");
    EXPECT_TRUE(windows->IsOpen<WindowChildrenCollection>());
    EXPECT_EQ(CountPlayed("ButtonClick"), 3u) << "the settings' close, then the collection button";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
