/*
 * Casts rays and converts canvas positions through a fixed camera, comparing the results with
 * values worked out from the box positions. Each test gets a fresh engine and scene, and SetUp
 * adds the tagged camera before the test body runs. The camera ray tests place boxes, turn a world
 * point into a screen point with ScreenOf and pass that to the query, so the ray runs parallel to
 * Z through the chosen x and y.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/util/Utils.h"

using namespace roomhop;
using engine::SceneObject;

namespace {

// A main orthographic camera at z = -10 looking along +Z over the reference portrait screen.
class UtilsQueriesTest : public ::testing::Test {
protected:
    static engine::EngineSettings Settings() {
        engine::EngineSettings s;
        s.DataFolder = std::filesystem::temp_directory_path() / "roomhop-utils-queries-test";
        return s;
    }
    void SetUp() override {
        SceneObject& o = scene.CreateObject("Main Camera");
        o.SetTag(std::string(engine::Camera::MainCameraTag));
        o.GetTransform().SetPosition({0, 0, -10});
        camera = &o.AddComponent<engine::Camera>();
    }
    // The expected distances rest on a default collider one unit wide: a box at z = 0 is entered
    // at z = -0.5.
    SceneObject& Box(const char* name, const glm::vec3& at, int layer = engine::Layers::Default) {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.SetLayer(layer);
        o.AddComponent<engine::BoxCollider>();
        return o;
    }
    glm::vec3 ScreenOf(const glm::vec3& world) const { return camera->WorldToScreenPoint(world); }

    // Declared before scene, because members initialise in declaration order and scene is bound
    // from engine.
    engine::Engine engine{Settings()};
    engine::Scene& scene = engine.GetScene();
    engine::Camera* camera = nullptr;
};

TEST_F(UtilsQueriesTest, CameraRayMissGivesFalseAndTheZeroVector) {
    Box("Aside", {3, 0, 0});
    // Starts non-zero so that a zero vector below must have been written by the call.
    glm::vec3 returnPos{7, 7, 7};
    EXPECT_FALSE(Utils::RayCastFromCamera(*camera, ScreenOf({0, 0, 0}), returnPos, engine::Layers::AllMask));
    EXPECT_EQ(returnPos, glm::vec3(0));
    EXPECT_EQ(Utils::RayCastFromCamera(*camera, ScreenOf({0, 0, 0})), nullptr);
    EXPECT_TRUE(Utils::RayCastAllFromCamera(*camera, ScreenOf({0, 0, 0}), engine::Layers::AllMask).empty());

    // A miss clears a record filled by an earlier hit.
    engine::RaycastHit hit;
    // The box at x = 3 spans 2.5 to 3.5, so this ray hits it while the rays at x = 0 pass it by.
    ASSERT_NE(Utils::RayCastFromCamera(*camera, ScreenOf({3, 0, 0}), hit), nullptr);
    EXPECT_EQ(Utils::RayCastFromCamera(*camera, ScreenOf({0, 0, 0}), hit), nullptr);
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.Point, glm::vec3(0));
    EXPECT_EQ(hit.Distance, 0);
}

TEST_F(UtilsQueriesTest, CameraRayFindsTheNearestHitInTheMask) {
    SceneObject& far = Box("Far", {0, 0, 5});
    SceneObject& near = Box("Near", {0, 0, 0}, 8);
    Box("Ignored", {0, 0, -5}, engine::Layers::IgnoreRaycast);
    const glm::vec3 centre = ScreenOf({0, 0, 0});

    glm::vec3 point;
    ASSERT_TRUE(Utils::RayCastFromCamera(*camera, centre, point, 1u << 8));
    EXPECT_NEAR(point.z, -0.5f, 1e-4f);
    EXPECT_EQ(Utils::RayCastFromCamera(*camera, centre, 1u << 8), &near);
    // Near stands in front, but the mask holds layer 0 alone, so the ray passes through it to Far.
    EXPECT_EQ(Utils::RayCastFromCamera(*camera, centre, 1u << 0), &far);
    // The default mask skips the layer that ignores rays but keeps every other.
    EXPECT_EQ(Utils::RayCastFromCamera(*camera, centre), &near);
    engine::RaycastHit hit;
    EXPECT_EQ(Utils::RayCastFromCamera(*camera, centre, hit), &near);
    EXPECT_EQ(hit.GetSceneObject(), &near);
    EXPECT_NEAR(hit.Distance, 9.2f, 1e-3f);  // the ray starts on the near plane, 0.3 in front

    // AllMask also takes in the layer that ignores rays. Hits come nearest first: from the near
    // plane at z = -9.7 the front faces lie 4.2, 9.2 and 14.2 away, so index 0 is left to the box
    // at z = -5.
    const auto all = Utils::RayCastAllFromCamera(*camera, centre, engine::Layers::AllMask);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], &near);
    EXPECT_EQ(all[2], &far);
}

TEST_F(UtilsQueriesTest, CameraRaysReachOneThousandUnits) {
    SceneObject& inside = Box("Inside", {0, 0, 989});  // entered at 998.5 from the camera
    SceneObject& beyond = Box("Beyond", {1, 0, 995});  // entered at 1004.5
    // Measured from the near plane the distances are 998.2 and 1004.2, so 1000 separates the boxes
    // from either starting point. Beyond sits at x = 1 so that Inside, which ends at x = 0.5, does
    // not block its ray.
    EXPECT_EQ(Utils::RayCastFromCamera(*camera, ScreenOf({0, 0, 0}), engine::Layers::AllMask), &inside);
    EXPECT_EQ(Utils::RayCastFromCamera(*camera, ScreenOf({1, 0, 0}), engine::Layers::AllMask), nullptr);
    (void)beyond;
}

TEST_F(UtilsQueriesTest, RayCastAllFromStopsAtTheTargetPoint) {
    SceneObject& a = Box("A", {2, 0, 0});
    SceneObject& b = Box("B", {5, 0, 0});
    Box("Past", {9, 0, 0});
    // The front faces lie at x = 1.5, 4.5 and 8.5; the segment ends at 7, so the third box is out
    // of reach.
    const auto hits = Utils::RayCastAllFrom({0, 0, 0}, {7, 0, 0}, engine::Layers::AllMask);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], &a);
    EXPECT_EQ(hits[1], &b);
    EXPECT_TRUE(Utils::RayCastAllFrom({0, 0, 0}, {7, 0, 0}, 1u << 3).empty());
    // No length, no direction: nothing is hit, even from inside a box's reach.
    EXPECT_TRUE(Utils::RayCastAllFrom({0, 0, 0}, {0, 0, 0}, engine::Layers::AllMask).empty());
}

TEST_F(UtilsQueriesTest, CanvasPositionsLieOverTheWorldPoint) {
    SceneObject& overlayObject = scene.CreateObject("Overlay");
    auto& overlay = overlayObject.AddComponent<engine::Canvas>();

    SceneObject& uiCameraObject = scene.CreateObject("UiCamera");
    // Standing 100 units aside, this camera would expose a conversion that placed the canvas point
    // with the main camera. It carries no main camera tag, so world points are still projected by
    // the fixture's camera.
    uiCameraObject.GetTransform().SetPosition({100, 0, -10});
    auto& uiCamera = uiCameraObject.AddComponent<engine::Camera>();
    SceneObject& cameraCanvasObject = scene.CreateObject("CameraCanvas");
    auto& cameraCanvas = cameraCanvasObject.AddComponent<engine::Canvas>();
    cameraCanvas.SetPlaneDistance(20);
    cameraCanvas.SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
    cameraCanvas.SetWorldCamera(&uiCamera);

    for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(1.5f, -2, 3), glm::vec3(-4, 7, 0)}) {
        const glm::vec3 screen = ScreenOf(world);
        // An overlay's world units are screen pixels.
        const glm::vec3 onOverlay = Utils::WorldToUISpace(overlay, world);
        EXPECT_NEAR(onOverlay.x, screen.x, 1e-2f);
        EXPECT_NEAR(onOverlay.y, screen.y, 1e-2f);
        // On a camera canvas the point lies in the canvas plane and its camera shows it there.
        const glm::vec3 onCanvas = Utils::WorldToUISpace(cameraCanvas, world);
        const glm::vec3 seen = uiCamera.WorldToScreenPoint(onCanvas);
        EXPECT_NEAR(seen.x, screen.x, 1e-2f);
        EXPECT_NEAR(seen.y, screen.y, 1e-2f);
        EXPECT_NEAR(seen.z, 20, 1e-3f);
        // The world form must agree with projecting through the main camera first and converting
        // the screen point afterwards.
        const glm::vec3 direct = Utils::ScreenToUISpace(cameraCanvas, screen);
        EXPECT_NEAR(glm::distance(direct, onCanvas), 0, 1e-3f);
    }
}

TEST_F(UtilsQueriesTest, WorldToUISpaceWithoutMainCameraRaises) {
    SceneObject& o = scene.CreateObject("Overlay");
    auto& canvas = o.AddComponent<engine::Canvas>();
    // Deactivating the object is enough to leave no main camera.
    camera->GetSceneObject().SetActive(false);
    EXPECT_THROW(Utils::WorldToUISpace(canvas, {0, 0, 0}), std::logic_error);
}

}  // namespace
