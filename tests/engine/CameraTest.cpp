/*
 * The tests put cameras in the scene of a per-test engine and compare world, viewport and screen
 * conversions, rays, main-camera choice and camera order with hand-worked numbers. Expected pixels
 * follow from the target size, the viewport rect and the projection, and most points are also
 * mapped back, so an error in one direction shows up. In every screen or viewport point, z is the
 * distance in front of the camera, not a buffer depth.
 */
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component, so it has to fit the unit. The default
// suits pixels and world units, but 1e-3 of a viewport is about one pixel on a 1080-wide screen,
// which is why viewport values are checked with 1e-5.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance)
        << glm::to_string(actual) << " vs " << glm::to_string(expected);
    EXPECT_NEAR(actual.y, expected.y, tolerance)
        << glm::to_string(actual) << " vs " << glm::to_string(expected);
    EXPECT_NEAR(actual.z, expected.z, tolerance)
        << glm::to_string(actual) << " vs " << glm::to_string(expected);
}

class CameraTest : public ::testing::Test {
protected:
    // The scene owns the camera, so the reference is good only until its object is destroyed.
    // Projection settings stay at their defaults, and tests rely on those being orthographic, size
    // 5 and near plane 0.3. Angles are in degrees.
    Camera& MakeCamera(glm::vec3 position, glm::vec3 euler = {0, 0, 0}) {
        auto& o = scene.CreateObject("Camera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
    Engine engine;
    // Must stay below engine: members are initialised in declaration order, and this reference is
    // taken from it.
    Scene& scene = engine.GetScene();
};

// Orthographic, size 5, on the 1080 x 1920 reference screen: 192 pixels per world unit.
TEST_F(CameraTest, OrthographicConversionsAgainstTheScreen) {
    Camera& cam = MakeCamera({1, 2, -10});
    struct Case {
        glm::vec3 World;
        glm::vec3 Screen;
    };
    // Size 5 is half the view height, so 10 units cover 1920 pixels. Half the width is 540 / 192 =
    // 2.8125 units, the offset used in the corner rows. Depth is the world z minus the camera's
    // -10, so z = 5 gives 15 and z = -9.7 gives 0.3.
    const Case cases[] = {
        {{1, 2, 0}, {540, 960, 10}},                           // centre
        {{2, 2, 0}, {540 + 192, 960, 10}},                     // one unit right
        {{1, 7, 5}, {540, 1920, 15}},                          // top edge, further away
        {{1 - 2.8125f, 2 - 5, 0}, {0, 0, 10}},                 // bottom-left corner
        {{1 + 2.8125f, 2 + 5, -9.7f}, {1080, 1920, 0.3f}},     // top-right corner on the near plane
        {{-10, 50, 0}, {540 - 11 * 192, 960 + 48 * 192, 10}},  // far off screen still maps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(glm::to_string(c.World));
        ExpectNear(cam.WorldToScreenPoint(c.World), c.Screen);
        ExpectNear(cam.ScreenToWorldPoint(c.Screen), c.World);
        // Viewport coordinates are the screen ones divided by 1080 and 1920, while z passes
        // through unscaled.
        const glm::vec3 vp = cam.WorldToViewportPoint(c.World);
        ExpectNear(vp, {c.Screen.x / 1080, c.Screen.y / 1920, c.Screen.z}, 1e-5f);
        ExpectNear(cam.ViewportToWorldPoint(vp), c.World);
        ExpectNear(cam.ViewportToScreenPoint(vp), c.Screen);
        ExpectNear(cam.ScreenToViewportPoint(c.Screen), vp, 1e-5f);
    }
}

TEST_F(CameraTest, ScreenSizeViewportRectAndTargetTextureChangeThePixelMapping) {
    Camera& cam = MakeCamera({0, 0, -10});
    engine.GetScreen().Width = 1920;
    engine.GetScreen().Height = 1080;  // landscape: 108 pixels per unit
    ExpectNear(cam.WorldToScreenPoint({1, 1, 0}), {960 + 108, 540 + 108, 10});
    EXPECT_NEAR(cam.GetAspect(), 1920.0f / 1080, 1e-6f);

    // The rect is in fractions of the screen. Half of 1920 leaves a 960-pixel-wide area starting
    // at x = 960, so the view centre moves to 960 + 480 = 1440. Screen points still count from the
    // corner of the whole screen, not of the rect.
    cam.SetViewportRect({0.5f, 0, 0.5f, 1});  // right half of the screen
    EXPECT_EQ(cam.GetPixelRect(), Rect(960, 0, 960, 1080));
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {1440, 540, 10});
    // The left edge of the rect is half a view width from the centre: 5 times the new aspect 960 /
    // 1080, about 4.44 units.
    ExpectNear(cam.ScreenToWorldPoint({960, 0, 10}), {-5 * 960.0f / 1080, -5, 0});

    cam.SetViewportRect({0, 0, 1, 1});
    // The texture's size replaces the screen's in the mapping: 100 pixels for 10 units, so y = 5
    // lands on the top edge at 100 and x = 0 in the middle of 200.
    cam.SetTargetTexture(RenderTexture::Create(200, 100));
    EXPECT_EQ(cam.GetTargetSize(), glm::ivec2(200, 100));
    ExpectNear(cam.WorldToScreenPoint({0, 5, 0}), {100, 100, 10});
}

TEST_F(CameraTest, CameraTurnedAboutYSeesTheWorldMirrored) {
    // Behind the scene looking back towards -Z: world +X appears on the left.
    Camera& cam = MakeCamera({0, 0, 10}, {0, 180, 0});
    ExpectNear(cam.WorldToScreenPoint({1, 0, 0}), {540 - 192, 960, 10});
    ExpectNear(cam.ScreenToWorldPoint({540 - 192, 960, 10}), {1, 0, 0});
}

TEST_F(CameraTest, PerspectiveRoundTripAndFrustumEdges) {
    Camera& cam = MakeCamera({0, 0, -10});
    cam.SetOrthographic(false);
    // The angle is vertical, and half of it is 45 degrees with tangent 1, so the half height
    // equals the distance. The half width follows from the aspect: 10 * 1080 / 1920 = 5.625.
    cam.SetFieldOfView(90);  // at distance d the view is 2d high
    ExpectNear(cam.WorldToScreenPoint({0, 10, 0}), {540, 1920, 10});
    ExpectNear(cam.WorldToScreenPoint({0, 20, 10}), {540, 1920, 20});
    ExpectNear(cam.WorldToScreenPoint({-5.625f, -10, 0}), {0, 0, 10});
    // The points sit at different depths because perspective scale depends on z. The looser
    // tolerance allows for rounding through two conversions.
    for (const glm::vec3 s : {glm::vec3(0, 0, 1), glm::vec3(100, 1700, 3), glm::vec3(1080, 1920, 40)}) {
        SCOPED_TRACE(glm::to_string(s));
        ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(s)), s, 2e-3f);
    }
}

TEST_F(CameraTest, RaysThroughScreenPoints) {
    Camera& ortho = MakeCamera({1, 2, -10});
    // The pixel is one unit right and two down from the camera at (1, 2), hence x = 2 and y = 0.
    // The ray starts on the near plane although the screen z passed in is 0.
    const Ray r = ortho.ScreenPointToRay({540 + 192, 960 - 192 * 2, 0});
    ExpectNear(r.Origin, {2, 0, -10 + 0.3f});
    ExpectNear(r.Direction, {0, 0, 1}, 1e-6f);
    // Distance along the ray equals world distance because the direction has unit length: -9.7 +
    // 9.7 = 0.
    ExpectNear(r.GetPoint(9.7f), {2, 0, 0});

    Camera& persp = MakeCamera({0, 0, -10}, {0, 90, 0});  // looking along +X
    persp.SetOrthographic(false);
    persp.SetFieldOfView(90);
    const Ray centre = persp.ScreenPointToRay({540, 960, 0});
    ExpectNear(centre.Direction, {1, 0, 0}, 1e-5f);
    // A corner ray passes through the point the camera puts at that corner at any depth.
    const Ray corner = persp.ScreenPointToRay({1080, 1920, 0});
    const glm::vec3 far = persp.ScreenToWorldPoint({1080, 1920, 50});
    // The ray's origin and the far corner point both lie on the corner ray, so the normalised
    // difference must match its direction.
    const glm::vec3 toFar = glm::normalize(far - corner.Origin);
    ExpectNear(toFar, corner.Direction, 1e-4f);
    EXPECT_NEAR(glm::length(corner.Direction), 1, 1e-6f);
}

TEST_F(CameraTest, MainCameraByTagOrFlagAmongEnabledCamerasOfTheScene) {
    EXPECT_EQ(Camera::GetMain(scene), nullptr);
    // With neither the tag nor the flag, being the only camera is not enough to be the main one.
    Camera& plain = MakeCamera({0, 0, -10});
    EXPECT_EQ(Camera::GetMain(scene), nullptr);
    Camera& tagged = MakeCamera({0, 0, -10});
    tagged.GetSceneObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::GetMain(scene), &tagged);

    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::GetMain(scene), nullptr);
    // The flag works without the tag. Next, deactivating the object rules the camera out even
    // though the component itself stays enabled.
    plain.SetMain(true);
    EXPECT_EQ(Camera::GetMain(scene), &plain);
    plain.GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::GetMain(scene), nullptr);
    // The plain camera is still flagged but inactive, so only one candidate is left and the result
    // doesn't depend on a tie.
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::GetMain(scene), &tagged);

    // Another engine's scene has its own main camera.
    {
        Engine other;
        EXPECT_EQ(Camera::GetMain(other.GetScene()), nullptr);
        auto& o = other.GetScene().CreateObject("Cam");
        o.SetTag("MainCamera");
        Camera& theirs = o.AddComponent<Camera>();
        EXPECT_EQ(Camera::GetMain(other.GetScene()), &theirs);
        EXPECT_EQ(Camera::GetMain(scene), &tagged);
    }
    // From here the reference to the tagged camera is dangling and must not be used. The plain one
    // is still inactive, so nothing qualifies.
    scene.DestroyImmediate(tagged.GetSceneObject());
    EXPECT_EQ(Camera::GetMain(scene), nullptr);
}

TEST_F(CameraTest, AllCamerasDrawTexturesFirstThenByDepth) {
    Camera& a = MakeCamera({0, 0, -10});
    a.SetDepth(1);
    Camera& b = MakeCamera({0, 0, -10});
    b.SetDepth(-1);
    Camera& toTexture = MakeCamera({0, 0, -10});
    // The highest depth would put this camera last if depth alone decided, so finding it first
    // proves that texture targets come before screen cameras. Among the rest, a and c tie at depth
    // 1 and keep their creation order.
    toTexture.SetDepth(5);
    toTexture.SetTargetTexture(RenderTexture::Create(64, 64));
    Camera& c = MakeCamera({0, 0, -10});
    c.SetDepth(1);
    std::vector<Camera*> all;
    Camera::GetAllCameras(scene, all);
    EXPECT_EQ(all, (std::vector<Camera*>{&toTexture, &b, &a, &c}));
}

}  // namespace
