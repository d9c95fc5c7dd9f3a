/*
 * Checks ray queries against box colliders placed in a real scene. A table of small scenes runs
 * through both RaycastAll and Raycast, which must agree on whether something is hit and on which
 * object is nearest. The remaining tests cover the contents of a hit record for a transformed box,
 * a direction of zero length, and a record whose collider has been destroyed.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics3D.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Members are public because the table's lambdas reach them through a RaycastTest reference, which
// protected access would not allow from the class that TEST_F derives.
class RaycastTest : public ::testing::Test {
public:
    // With the default size a box reaches 0.5 to each side of its position, so one at the origin
    // has its near face at z = -0.5, 9.5 from the table's ray origin.
    BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1)) {
        auto& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& c = o.AddComponent<BoxCollider>();
        c.SetSize(size);
        return c;
    }
    std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits)
            out.push_back(h.GetSceneObject()->GetName());
        return out;
    }

    // Must stay declared before scene, whose initializer calls into it.
    Engine engine;
    Scene& scene = engine.GetScene();
};

// A ray from z = -10 along +z through x = 0.
TEST_F(RaycastTest, RaycastAllCasesTable) {
    struct Case {
        const char* Name;
        std::function<void(RaycastTest&)> Setup;
        unsigned Mask;
        float MaxDistance;
        std::vector<std::string> Expected;
    };
    const std::vector<Case> cases = {
        {"hit",
         [](RaycastTest& t) {
             t.Box("A", {0, 0, 0});
         },
         Layers::DefaultRaycastMask,
         100,
         {"A"}},
        {"miss beside",
         [](RaycastTest& t) {
             // Spans x 1.5 to 2.5, clear of the ray at x = 0.
             t.Box("A", {2, 0, 0});
         },
         Layers::DefaultRaycastMask,
         100,
         {}},
        {"beyond max distance",
         [](RaycastTest& t) {
             // The near face is at z = 19.5, which is 29.5 from the ray's origin and so past the
             // limit of 25.
             t.Box("A", {0, 0, 20});
         },
         Layers::DefaultRaycastMask,
         25,
         {}},
        {"mask leaves the layer out",
         [](RaycastTest& t) {
             t.Box("A", {0, 0, 0}).GetSceneObject().SetLayer(3);
         },
         ~(1u << 3),
         100,
         {}},
        {"mask keeps the layer",
         [](RaycastTest& t) {
             t.Box("A", {0, 0, 0}).GetSceneObject().SetLayer(3);
         },
         1u << 3,
         100,
         {"A"}},
        {"default mask skips the ignore-raycast layer",
         [](RaycastTest& t) {
             t.Box("A", {0, 0, 0}).GetSceneObject().SetLayer(Layers::IgnoreRaycast);
         },
         Layers::DefaultRaycastMask,
         100,
         {}},
        {"inactive object",
         [](RaycastTest& t) {
             t.Box("A", {0, 0, 0}).GetSceneObject().SetActive(false);
         },
         Layers::DefaultRaycastMask,
         100,
         {}},
        {"inactive parent",
         [](RaycastTest& t) {
             // The box's own active flag stays set; only the parent's state takes it out of the
             // query.
             auto& parent = t.scene.CreateObject("P");
             auto& c = t.Box("A", {0, 0, 0});
             c.GetSceneObject().SetParent(&parent);
             parent.SetActive(false);
         },
         Layers::DefaultRaycastMask,
         100,
         {}},
        {"disabled collider",
         [](RaycastTest& t) {
             t.Box("A", {0, 0, 0}).SetEnabled(false);
         },
         Layers::DefaultRaycastMask,
         100,
         {}},
        {"nearest first whatever the scene order",
         [](RaycastTest& t) {
             // Near faces lie at distances 14.5, 6.5 and 10.5 in creation order, so returning
             // scene order would fail.
             t.Box("Far", {0, 0, 5});
             t.Box("Near", {0, 0, -3});
             t.Box("Middle", {0, 0, 1});
         },
         Layers::DefaultRaycastMask,
         100,
         {"Near", "Middle", "Far"}},
        {"equal distances keep the scene order",
         [](RaycastTest& t) {
             t.Box("First", {0, 0, 0});
             t.Box("Second", {0, 0, 0});
         },
         Layers::DefaultRaycastMask,
         100,
         {"First", "Second"}},
        {"a ray starting inside a box does not hit it",
         [](RaycastTest& t) {
             // The box spans z -12 to -8 around the ray's origin, so the ray only ever leaves it.
             t.Box("A", {0, 0, -10}, {4, 4, 4});
         },
         Layers::DefaultRaycastMask,
         100,
         {}},
        {"a flat box (zero depth) is hit",
         [](RaycastTest& t) {
             // Entry and exit fall at the same distance, 10, so an overlap test that demands entry
             // strictly before exit would lose this hit.
             t.Box("A", {0, 0, 0}, {1, 1, 0});
         },
         Layers::DefaultRaycastMask,
         100,
         {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // All cases share one scene, so boxes from the previous case must go before the next
        // setup.
        scene.UnloadAll();
        c.Setup(*this);
        const auto hits = Physics3D::RaycastAll(scene, {0, 0, -10}, {0, 0, 1}, c.MaxDistance, c.Mask);
        EXPECT_EQ(Names(hits), c.Expected);
        RaycastHit nearest;
        EXPECT_EQ(Physics3D::Raycast(scene, {0, 0, -10}, {0, 0, 1}, nearest, c.MaxDistance, c.Mask),
                  !c.Expected.empty());
        // Calling front() on an empty vector is undefined, so cases that expect a miss stop here.
        if (!c.Expected.empty()) {
            EXPECT_EQ(nearest.GetSceneObject()->GetName(), c.Expected.front());
        }
    }
}

TEST_F(RaycastTest, HitRecordOfARotatedScaledBox) {
    // A unit box scaled to 2 x 4 x 2, turned 90 degrees about Y, centre offset in local space.
    auto& c = Box("A", {1, 0, 0});
    // The offset is scaled along with the box: 0.5 times 4 moves the centre to y = 2.
    c.SetCenter({0, 0.5f, 0});
    c.GetTransform().SetLocalScale({2, 4, 2});
    c.GetTransform().SetEulerAngles({0, 90, 0});
    // The ray comes from the left along +x at y = 1.
    RaycastHit hit;
    // The direction has length 3 on purpose. Distance must still be in world units, 10, and not
    // the ray parameter 10 / 3.
    ASSERT_TRUE(Physics3D::Raycast(scene, {-10, 1, 0}, {3, 0, 0}, hit));
    EXPECT_EQ(hit.Collider.Get(), &c);
    EXPECT_NEAR(hit.Distance, 10, 1e-4f);  // the box spans x 0..2, entered at x = 0
    EXPECT_NEAR(hit.Point.x, 0, 1e-4f);
    EXPECT_NEAR(hit.Point.y, 1, 1e-4f);
    // The normal is in world space and faces back along the ray, although the box is turned by 90
    // degrees.
    EXPECT_NEAR(hit.Normal.x, -1, 1e-4f);
    EXPECT_NEAR(glm::length(hit.Normal), 1, 1e-4f);
    // Local centre (0, 0.5, 0) scaled by 4 in y puts the box at y 0..4: y = 4.5 misses.
    EXPECT_FALSE(Physics3D::Raycast(scene, {-10, 4.5f, 0}, {1, 0, 0}, hit));
    EXPECT_FALSE(hit);  // a miss clears the record
}

TEST_F(RaycastTest, ZeroDirectionHitsNothing) {
    Box("A", {0, 0, 0});
    // The box lies straight ahead on z, so the empty result comes from the direction, which has no
    // length to normalize by.
    EXPECT_TRUE(Physics3D::RaycastAll(scene, {0, 0, -10}, {0, 0, 0}).empty());
}

TEST_F(RaycastTest, DestroyedColliderLeavesHitRecordEmpty) {
    auto& c = Box("A", {0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics3D::Raycast(scene, {0, 0, -10}, {0, 0, 1}, hit));
    // The reference c must not be used after this call; the record has to notice the loss by
    // itself and return null instead of a stale pointer.
    scene.DestroyImmediate(c.GetSceneObject());
    EXPECT_FALSE(hit.Collider);
    EXPECT_EQ(hit.GetSceneObject(), nullptr);
}

}  // namespace
