#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "game/characters/Characters.h"
#include "game/characters/Children.h"
#include "game/ui/WindowLevelFailed.h"
#include "game/ui/WindowLevelStageResult.h"
#include "tests/game/WindowTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

class WindowLevelResultsTest : public ::testing::Test, public WindowFixture {
protected:
    // The names of the models built under a container of the stage result.
    static std::vector<std::string> Models(engine::SceneObject& window, const std::string& container) {
        std::vector<std::string> out;
        if (engine::SceneObject* c = window.FindChild(container))
            for (const auto& model : c->GetChildren())
                out.push_back(model->GetName() +
                              (model->GetLayer() == 5 ? "" : " (not on the interface layer)"));
        return out;
    }
    int32_t Gold() const { return GetProfile().LoadDefault<int32_t>(ProfileVariableType::Gold, 0); }
};

TEST_F(WindowLevelResultsTest, FailedWindowCriesThenItsButtonRunsTheActionAndDestroysTheWindow) {
    WindowLevelFailed* window = windows->Show<WindowLevelFailed>();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> trace;
    window->Init([&] {
        trace.push_back("action after " + Played().back());
        EXPECT_TRUE(windows->IsOpen<WindowLevelFailed>()) << "the action runs before the window closes";
    });
    EXPECT_EQ(Played(), (std::vector<std::string>{"You_Lose", "hero_cry"}));

    engine::SceneObject& root = window->GetSceneObject();
    Tap(root, "Canvas/Panel/Next Button");
    EXPECT_EQ(trace, std::vector<std::string>{"action after ButtonClick"});
    EXPECT_EQ(Played().back(), "close");
    EXPECT_TRUE(windows->IsClosed<WindowLevelFailed>());
    EXPECT_TRUE(windows->GetWindows().empty()) << "destroyed, not kept for the next loss";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(WindowLevelResultsTest, ResultWindowsWithoutAnActionStillClose) {
    WindowLevelFailed* failed = windows->Show<WindowLevelFailed>();
    ASSERT_NE(failed, nullptr);
    failed->Init(nullptr);
    Tap(failed->GetSceneObject(), "Canvas/Panel/Next Button");
    EXPECT_TRUE(windows->IsClosed<WindowLevelFailed>());

    WindowLevelStageResult* result = windows->Show<WindowLevelStageResult>();
    ASSERT_NE(result, nullptr);
    result->Init(nullptr, nullptr, nullptr, nullptr);
    Tap(result->GetSceneObject(), "Canvas/Panel/Next Button");
    EXPECT_TRUE(windows->IsClosed<WindowLevelStageResult>());
    EXPECT_EQ(Gold(), 150);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(WindowLevelResultsTest, StageResultShowsTheDefaultCoupleAndPaysTheRewardBeforeItsAction) {
    WindowLevelStageResult* window = windows->Show<WindowLevelStageResult>();
    ASSERT_NE(window, nullptr);
    int actions = 0;
    window->Init(nullptr, nullptr, nullptr, [&] {
        ++actions;
        EXPECT_EQ(Gold(), 150) << "the reward is paid before the level flow moves on";
    });
    engine::SceneObject& root = window->GetSceneObject();
    EXPECT_EQ(Models(root, "Canvas/Panel/Hero"), std::vector<std::string>{"CharacterEurMaleUi"});
    EXPECT_EQ(Models(root, "Canvas/Panel/Partner"), std::vector<std::string>{"CharacterEurFemaleUi"});
    EXPECT_EQ(Models(root, "Canvas/Panel/Child"), std::vector<std::string>{"BabyEurUi"});

    Tap(root, "Canvas/Panel/Next Button");
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Gold(), 150);
    EXPECT_EQ(CountPlayed("ButtonClick"), 0u) << "the reward button has no click sound";
    EXPECT_EQ(Played().back(), "close");
    EXPECT_TRUE(windows->IsClosed<WindowLevelStageResult>());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(WindowLevelResultsTest, StageResultShowsTheGivenCoupleAndReplacesModelsOfAnEarlierShowing) {
    auto characters = master->GetData()->LoadData<Characters>();
    auto children = master->GetData()->LoadData<Children>();
    WindowLevelStageResult* window = windows->Show<WindowLevelStageResult>();
    ASSERT_NE(window, nullptr);
    window->Init(nullptr, nullptr, nullptr, nullptr);
    engine->Frame(1.0f / 60);
    window->Init(characters->GetCharacter(CharacterType::Afr, SexType::Female),
                 characters->GetCharacter(CharacterType::Dog, SexType::Male),
                 children->GetChild(CharacterType::Dog, CharacterType::Cat).get(), nullptr);
    engine->Frame(1.0f / 60);  // the earlier models go at the end of the frame
    engine::SceneObject& root = window->GetSceneObject();
    EXPECT_EQ(Models(root, "Canvas/Panel/Hero"), std::vector<std::string>{"CharacterAfrFemaleUi"});
    EXPECT_EQ(Models(root, "Canvas/Panel/Partner"), std::vector<std::string>{"CharacterDogMaleUi"});
    EXPECT_EQ(Models(root, "Canvas/Panel/Child"), std::vector<std::string>{"BabyDogCatUi"});
}

TEST_F(WindowLevelResultsTest, AStageResultThatCannotBuildItsModelsLogsAndStillPays) {
    // A template made without the model containers.
    WriteFile(overlay.Path() / "Game/Prefabs/Windows/WindowLevelStageResult.json",
              R"({"components": [{"type": "WindowLevelStageResult"}]})");
    engine->GetResources().ReleaseUnused();
    WindowLevelStageResult* window = windows->Show<WindowLevelStageResult>();
    ASSERT_NE(window, nullptr);
    int actions = 0;
    window->Init(nullptr, nullptr, nullptr, [&] { ++actions; });
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors().front().find("WindowLevelStageResult"), std::string::npos) << log.Errors().front();
    window->OnClickNext();
    EXPECT_EQ(Gold(), 150);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(windows->IsClosed<WindowLevelStageResult>());
}

}  // namespace
