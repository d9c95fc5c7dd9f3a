// The hero's drag handler, driven through the engine's input and pointer routing: a press on
// the hero's collider starts a drag, every frame of it reports the pointer, the release ends it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Connection.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/tower/DragHandler.h"
#include "tests/game/ProfileTestSupport.h"

namespace roomhop::testing {
namespace {

constexpr float kStep = 1.0f / 60;

class DragHandlerTest : public ::testing::Test {
protected:
    DragHandlerTest() {
        auto& cameraObject = eng.GetScene().CreateObject("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->SetMain(true);
        camera->SetOrthographicSize(9.6f);  // 100 pixels a unit on the 1080 x 1920 screen

        // The collider sits on a child, as a model's body would: the press still reaches the
        // handler, a pointer receiver, on the hero.
        auto& hero = eng.GetScene().CreateObject("Hero");
        hero.GetTransform().SetPosition({1, 2, 0.5f});
        handler = &hero.AddComponent<DragHandler>();
        auto& body = eng.GetScene().CreateObject("Body", &hero);
        body.AddComponent<engine::BoxCollider>().SetSize({1, 2, 0.2f});

        starts = handler->OnDragStartEvent.Connect([this] { ++startCount; });
        ends = handler->OnDragEndEvent.Connect([this] { ++endCount; });
        drags = handler->OnDragEvent.Connect([this](glm::vec3 p) { dragged.push_back(p); });
        eng.Frame(kStep);
    }

    glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    engine::Input& In() { return eng.GetInput(); }

    TempDataFolder data;
    engine::Engine eng{[this] {
        engine::EngineSettings s;
        s.DataFolder = data.Path();
        return s;
    }()};
    engine::Camera* camera = nullptr;
    DragHandler* handler = nullptr;
    engine::Connection starts, ends, drags;
    int startCount = 0, endCount = 0;
    std::vector<glm::vec3> dragged;
};

TEST_F(DragHandlerTest, APressOnTheColliderDragsUntilTheRelease) {
    const glm::vec2 grab = ScreenOf({1.25f, 1.5f, 0.5f});
    In().PushPointerDown(grab.x, grab.y);
    eng.Frame(kStep);
    EXPECT_EQ(startCount, 1);
    EXPECT_TRUE(handler->IsDrag());
    EXPECT_NEAR(handler->GetOffset().x, 0.25f, 1e-3f);
    EXPECT_NEAR(handler->GetOffset().y, -0.5f, 1e-3f);

    // One event a frame, with the pointer's pixels as they are that frame and the handler's z.
    dragged.clear();
    In().PushPointerMove(grab.x + 40, grab.y + 10);
    In().PushPointerMove(grab.x + 80, grab.y + 30);
    eng.Frame(kStep);
    eng.Frame(kStep);
    ASSERT_EQ(dragged.size(), 2u);
    for (const glm::vec3& p : dragged)
        EXPECT_EQ(p, glm::vec3(grab.x + 80, grab.y + 30, 0.5f));

    In().PushPointerUp(grab.x + 300, grab.y + 300);  // released far from the hero: still its drag
    eng.Frame(kStep);
    EXPECT_EQ(endCount, 1);
    EXPECT_FALSE(handler->IsDrag());
    dragged.clear();
    eng.Frame(kStep);
    EXPECT_TRUE(dragged.empty());
    EXPECT_EQ(startCount, 1);
}

TEST_F(DragHandlerTest, APressElsewhereDoesNothing) {
    const glm::vec2 away = ScreenOf({-3, -4, 0});
    In().PushPointerDown(away.x, away.y);
    eng.Frame(kStep);
    In().PushPointerMove(ScreenOf({1, 2, 0}).x, ScreenOf({1, 2, 0}).y);  // onto the hero, still pressed
    eng.Frame(kStep);
    In().PushPointerUp(away.x, away.y);
    eng.Frame(kStep);
    EXPECT_EQ(startCount, 0);
    EXPECT_EQ(endCount, 0);
    EXPECT_TRUE(dragged.empty());
    EXPECT_FALSE(handler->IsDrag());
}

TEST_F(DragHandlerTest, ASecondPressWhileDraggingChangesNothing) {
    const glm::vec2 grab = ScreenOf({1, 2, 0.5f});
    In().PushPointerDown(grab.x, grab.y);
    eng.Frame(kStep);
    const glm::vec2 offset = handler->GetOffset();

    // Another press at another point of the hero: through the input (one pointer: it only moves)
    // and straight to the handler.
    const glm::vec2 other = ScreenOf({0.7f, 2.8f, 0.5f});
    In().PushPointerDown(other.x, other.y);
    eng.Frame(kStep);
    handler->DragStart();
    EXPECT_EQ(startCount, 1);
    EXPECT_EQ(handler->GetOffset(), offset);
    EXPECT_TRUE(handler->IsDrag());

    handler->DragEnd();
    EXPECT_EQ(endCount, 1);
    In().PushPointerUp(other.x, other.y);  // the release after an ended drag raises nothing
    eng.Frame(kStep);
    EXPECT_EQ(endCount, 1);
}

}  // namespace
}  // namespace roomhop::testing
