/*
 * Shows the windows that end a level, fills them through Init and presses their next button, then
 * checks sounds, gold and the manager's window list. A showing runs in a fixed order: Show creates
 * the window, Init hands it the characters and the action, and the button runs the action before
 * the window is closed. The stage result also builds character models under its containers and
 * pays gold, so those tests look into the object tree and the profile too. Models removed by a
 * later Init stay in the tree until a frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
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
    // The models built under a container of the stage result: name and scale, and any part of
    // them left off the interface layer.
    static std::vector<std::string> Models(engine::SceneObject& window, const std::string& container) {
        std::vector<std::string> out;
        // A missing container gives the same empty list as an empty one, so a wrong path shows up
        // as a failed comparison instead of a crash.
        if (engine::SceneObject* c = window.FindChild(container))
            for (const auto& model : c->GetChildren()) {
                const glm::vec3 scale = model->GetTransform().GetLocalScale();
                // The cast cuts off the fraction: 200.0 reads as x200, but 199.99 would read as
                // x199. Y and z are compared with x exactly, so the expected text is met by a
                // uniform scale alone.
                std::string entry = model->GetName() + " x" + std::to_string(static_cast<int>(scale.x));
                if (scale.y != scale.x || scale.z != scale.x) entry += " (uneven scale)";
                model->ForEachInTree(
                    [&](engine::SceneObject& o) {
                        // Every misplaced part adds its own note, so a failed comparison names the
                        // parts that are on the wrong layer.
                        if (o.GetLayer() != 5) entry += " (" + o.GetName() + " not on the interface layer)";
                    },
                    true);
                out.push_back(entry);
            }
        return out;
    }
    // Without saved gold this reads 0, so the 150 expected below is a single payment; a second one
    // would give 300.
    int32_t Gold() const { return GetProfile().LoadDefault<int32_t>(ProfileVariableType::Gold, 0); }
};

// Pins the order click sound, action, close sound. The action notes the last sound heard at the
// moment it runs, which checking after the tap could not recover.
TEST_F(WindowLevelResultsTest, FailedWindowCriesThenItsButtonRunsTheActionAndDestroysTheWindow) {
    WindowLevelFailed* window = windows->Show<WindowLevelFailed>();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> trace;
    window->Init([&] {
        trace.push_back("action after " + Played().back());
        EXPECT_TRUE(windows->IsOpen<WindowLevelFailed>()) << "the action runs before the window closes";
    });
    // Both sounds come before any tap, so they belong to the showing of the window and not to its
    // button.
    EXPECT_EQ(Played(), (std::vector<std::string>{"You_Lose", "hero_cry"}));

    engine::SceneObject& root = window->GetSceneObject();
    Tap(root, "Canvas/Panel/Next Button");
    // A single entry also proves that the action ran once.
    EXPECT_EQ(trace, std::vector<std::string>{"action after ButtonClick"});
    EXPECT_EQ(Played().back(), "close");
    EXPECT_TRUE(windows->IsClosed<WindowLevelFailed>());
    // A hidden window would keep its entry in this list, so an empty list tells destroying from
    // hiding.
    EXPECT_TRUE(windows->GetWindows().empty()) << "destroyed, not kept for the next loss";
    // The streamed message is evaluated just when the check fails, so front() is not called on an
    // empty list.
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
    // Null for both characters, the child and the action: the reward is still paid and the window
    // still closes.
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
    // The gold is checked inside the action because after the tap both have happened and their
    // order can no longer be seen.
    window->Init(nullptr, nullptr, nullptr, [&] {
        ++actions;
        EXPECT_EQ(Gold(), 150) << "the reward is paid before the level flow moves on";
    });
    engine::SceneObject& root = window->GetSceneObject();
    EXPECT_EQ(Models(root, "Canvas/Panel/Hero"), std::vector<std::string>{"CharacterEurMale x200"});
    EXPECT_EQ(Models(root, "Canvas/Panel/Partner"), std::vector<std::string>{"CharacterEurFemale x200"});
    EXPECT_EQ(Models(root, "Canvas/Panel/Child"), std::vector<std::string>{"BabyEur x150"});

    Tap(root, "Canvas/Panel/Next Button");
    EXPECT_EQ(actions, 1);
    // Still 150 once the window has closed, so closing adds no second payment.
    EXPECT_EQ(Gold(), 150);
    EXPECT_EQ(CountPlayed("ButtonClick"), 0u) << "the reward button has no click sound";
    EXPECT_EQ(Played().back(), "close");
    EXPECT_TRUE(windows->IsClosed<WindowLevelStageResult>());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Init may be called again on an open window. The second call has to replace the default models of
// the first, not add to them.
TEST_F(WindowLevelResultsTest, StageResultShowsTheGivenCoupleAndReplacesModelsOfAnEarlierShowing) {
    auto characters = master->GetData()->LoadData<Characters>();
    auto children = master->GetData()->LoadData<Children>();
    WindowLevelStageResult* window = windows->Show<WindowLevelStageResult>();
    ASSERT_NE(window, nullptr);
    window->Init(nullptr, nullptr, nullptr, nullptr);
    engine->Frame(1.0f / 60);
    // Init gets a plain pointer to the child. The handle returned by GetChild is a temporary that
    // lasts until this statement ends, so the pointer is valid during the call.
    window->Init(characters->GetCharacter(CharacterType::Afr, SexType::Female),
                 characters->GetCharacter(CharacterType::Dog, SexType::Male),
                 children->GetChild(CharacterType::Dog, CharacterType::Cat).get(), nullptr);
    engine->Frame(1.0f / 60);  // the earlier models go at the end of the frame
    engine::SceneObject& root = window->GetSceneObject();
    // Models does not skip objects waiting to be destroyed, so without the frame above the default
    // CharacterEurMale could still be listed here.
    EXPECT_EQ(Models(root, "Canvas/Panel/Hero"), std::vector<std::string>{"CharacterAfrFemale x200"});
    EXPECT_EQ(Models(root, "Canvas/Panel/Partner"), std::vector<std::string>{"CharacterDogMale x200"});
    EXPECT_EQ(Models(root, "Canvas/Panel/Child"), std::vector<std::string>{"BabyDogCat x150"});
}

// Stands in for the bobbing behaviour where the game has not registered one of its own.
class BobStandIn : public engine::Component {};

TEST_F(WindowLevelResultsTest, TheChildModelLosesEveryBobbingBehaviourAndKeepsTheRest) {
    engine::ComponentRegistry& registry = engine->GetRegistry();
    // Templates name components by string, so the type must be known before BabyEur is built. The
    // lookup comes first so that a type already registered under this name is kept.
    if (!registry.Find(WindowLevelStageResult::BobbingBehaviour))
        registry.Register<BobStandIn>(std::string(WindowLevelStageResult::BobbingBehaviour));
    const std::string bob = R"({"type": ")" + std::string(WindowLevelStageResult::BobbingBehaviour) + R"("})";
    // One on the root, one on a switched-off part.
    WriteFile(overlay.Path() / "Game/Prefabs/Kid/3D/BabyEur.json",
              R"({"name": "BabyEur", "components": [{"type": "SpriteRenderer"}, )" + bob +
                  R"(], "children": [{"name": "Hidden", "active": false, "components": [)" + bob + "]}]}");
    // Drops resources nobody holds, so that a BabyEur template loaded earlier does not stand in
    // for the file just written.
    engine->GetResources().ReleaseUnused();
    const engine::ComponentRegistry::TypeInfo* type = registry.Find(WindowLevelStageResult::BobbingBehaviour);
    const auto countBobs = [&](engine::SceneObject& model) {
        size_t n = 0;
        for (engine::Component* c : model.GetComponentsInChildren<engine::Component>(true))
            n += type->IsInstance(*c);
        return n;
    };

    WindowLevelStageResult* window = windows->Show<WindowLevelStageResult>();
    ASSERT_NE(window, nullptr);
    window->Init(nullptr, nullptr, nullptr, nullptr);
    engine->Frame(1.0f / 60);
    engine::SceneObject* child = window->GetSceneObject().FindChild("Canvas/Panel/Child/BabyEur");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(countBobs(*child), 0u);
    // The renderer shares the root with a bobbing behaviour, so its survival shows that the
    // removal picks components by type.
    EXPECT_NE(child->GetComponent<engine::SpriteRenderer>(), nullptr);
    ASSERT_NE(child->FindChild("Hidden"), nullptr) << "only the behaviour goes, not its object";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// A failure while building the models must not cost the player the reward or block the level flow:
// Init reports it once and the next step works as usual.
TEST_F(WindowLevelResultsTest, AStageResultThatCannotBuildItsModelsLogsAndStillPays) {
    // A template made without the model containers.
    WriteFile(overlay.Path() / "Game/Prefabs/Windows/WindowLevelStageResult.json",
              R"({"components": [{"type": "WindowLevelStageResult"}]})");
    engine->GetResources().ReleaseUnused();
    WindowLevelStageResult* window = windows->Show<WindowLevelStageResult>();
    ASSERT_NE(window, nullptr);
    int actions = 0;
    window->Init(nullptr, nullptr, nullptr, [&] { ++actions; });
    // Stops the test unless there is exactly one error, since the next line reads the first.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors().front().find("WindowLevelStageResult"), std::string::npos) << log.Errors().front();
    // The bare template has no button to tap, so the handler is called directly.
    window->OnClickNext();
    EXPECT_EQ(Gold(), 150);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(windows->IsClosed<WindowLevelStageResult>());
}

}  // namespace
