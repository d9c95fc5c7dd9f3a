/*
 * Checks object placement in a tree: world values worked out from local ones through the parents,
 * caches that must refresh when an ancestor changes, reparenting, sibling order and the
 * conversions between Euler angles and quaternions. World values are read before an ancestor is
 * changed and again after, because only a value already cached can be stale. The conversions are
 * static and need no scene.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.GetScene();
};

TEST_F(TransformTest, WorldFollowsParentAndCacheRefreshes) {
    auto& parent = scene.CreateObject("P");
    auto& child = scene.CreateObject("C", &parent);
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // Scale, then rotate, then move: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
    ExpectNear(child.GetTransform().GetPosition(), {10, 2, 0});
    parent.GetTransform().SetLocalPosition({0, 0, 0});  // cached world must be recomputed
    ExpectNear(child.GetTransform().GetPosition(), {0, 2, 0});
    child.GetTransform().SetPosition({5, 5, 0});
    // The way back with the parent at the origin: turning (5, 5) by -90 degrees gives (5, -5), and
    // halving gives (2.5, -2.5).
    ExpectNear(child.GetTransform().GetLocalPosition(), {2.5f, -2.5f, 0});
    ExpectNear(child.GetTransform().GetLossyScale(), {2, 2, 2});
}

// World rotation and scale are cached with the matrix: a change two levels up, after the
// grandchild was read, must reach it; writing the value a transform holds changes nothing.
TEST_F(TransformTest, CachedRotationAndScaleFollowAnAncestorAndEqualWritesAreNoChange) {
    auto& top = scene.CreateObject("Top");
    auto& mid = scene.CreateObject("Mid", &top);
    auto& leaf = scene.CreateObject("Leaf", &mid);
    leaf.GetTransform().SetLocalEulerAngles({0, 0, 30});
    EXPECT_NEAR(leaf.GetTransform().GetEulerAngles().z, 30, 1e-3f);
    ExpectNear(leaf.GetTransform().GetLossyScale(), {1, 1, 1});

    top.GetTransform().SetLocalEulerAngles({0, 0, 60});
    top.GetTransform().SetLocalScale({2, 3, 1});
    EXPECT_NEAR(leaf.GetTransform().GetEulerAngles().z, 90, 1e-3f);
    // Scales multiply axis by axis; the leaf's own 30 degree turn is not mixed in. Directions take
    // only the rotation, so the result below keeps length 1.
    ExpectNear(leaf.GetTransform().GetLossyScale(), {2, 3, 1});
    ExpectNear(leaf.GetTransform().TransformDirection({1, 0, 0}), {0, 1, 0});

    Transform& t = mid.GetTransform();
    const uint32_t version = t.GetLocalVersion();
    t.SetLocalPosition(t.GetLocalPosition());
    t.SetLocalRotation(t.GetLocalRotation());
    t.SetLocalScale(t.GetLocalScale());
    EXPECT_EQ(t.GetLocalVersion(), version);
    t.SetLocalPosition({0, 1, 0});
    EXPECT_NE(t.GetLocalVersion(), version);
    ExpectNear(leaf.GetTransform().GetPosition(), top.GetTransform().TransformPoint({0, 1, 0}));

    // Another's placement taken whole: the same is no change, a new one reaches the subtree.
    Transform& other = scene.CreateObject("Other").GetTransform();
    other.SetLocalPlacement(t);
    const uint32_t same = t.GetLocalVersion();
    // other has just copied t, so copying it back brings nothing new and must leave the version
    // alone.
    t.SetLocalPlacement(other);
    EXPECT_EQ(t.GetLocalVersion(), same);
    other.SetLocalEulerAngles({0, 0, 90});
    other.SetLocalScale({1, 1, 1});
    t.SetLocalPlacement(other);
    // 60 + 90 + 30 = 180. other's position was copied from t earlier, so the leaf stays where it
    // was.
    EXPECT_NEAR(leaf.GetTransform().GetEulerAngles().z, 180, 1e-3f);
    ExpectNear(leaf.GetTransform().GetPosition(), top.GetTransform().TransformPoint({0, 1, 0}));
}

TEST_F(TransformTest, ReparentKeepsOrDropsWorldPlacement) {
    auto& a = scene.CreateObject("A");
    auto& b = scene.CreateObject("B");
    b.GetTransform().SetLocalPosition({3, 0, 0});
    b.GetTransform().SetLocalScale({2, 2, 2});
    auto& c = scene.CreateObject("C", &a);
    c.GetTransform().SetLocalPosition({1, 1, 0});

    // Keeping the world placement changes the local one: under a parent scaled by 2, a world scale
    // of 1 needs a local scale of 0.5.
    c.SetParent(&b, true);
    ExpectNear(c.GetTransform().GetPosition(), {1, 1, 0});
    ExpectNear(c.GetTransform().GetLocalScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(c.GetParent(), &b);

    c.SetParent(&a, false);
    ExpectNear(c.GetTransform().GetLocalPosition(), c.GetTransform().GetPosition());
    c.SetParent(nullptr, true);
    EXPECT_EQ(c.GetParent(), nullptr);
    EXPECT_EQ(scene.GetRoots().back().get(), &c);

    // A cycle is refused, not built.
    c.SetParent(&a);
    // c is now a child of a, so putting a under c would close a loop. The capture starts here to
    // count only that refusal.
    LogCapture log;
    a.SetParent(&c);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(TransformTest, SiblingOrder) {
    auto& p = scene.CreateObject("P");
    for (const char* n : {"a", "b", "c"})
        scene.CreateObject(n, &p);
    Transform& t = p.GetTransform();
    // Order after each move: c a b, then a b c, then b a c.
    t.GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(t.GetChild(0)->GetName(), "c");
    t.GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(t.GetChild(2)->GetName(), "c");
    t.GetChild(0)->SetSiblingIndex(1);
    EXPECT_EQ(t.GetChild(1)->GetName(), "a");
    EXPECT_EQ(t.GetChild(1)->GetSiblingIndex(), 1);
    EXPECT_EQ(t.Find("c"), t.GetChild(2));
}

struct EulerCase {
    glm::vec3 In;
    glm::vec3 Expected;
};

TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
    const EulerCase cases[] = {
        {{0, 0, 90}, {0, 0, 90}},      {{0, 0, -90}, {0, 0, 270}}, {{30, 40, 50}, {30, 40, 50}},
        {{0, 180, 0}, {0, 180, 0}},    {{-30, 0, 0}, {330, 0, 0}}, {{0, 0, 450}, {0, 0, 90}},
        {{10, 370, 20}, {10, 10, 20}},
    };
    for (const auto& c : cases) {
        const glm::vec3 e = Transform::QuatToEuler(Transform::EulerToQuat(c.In));
        ExpectNear(e, c.Expected, 1e-2f);
        // Each angle comes back in [0, 360): -90 becomes 270, 450 becomes 90 and 370 becomes 10.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST_F(TransformTest, EulerOrderIsZThenXThenY) {
    // Z first then X then Y: the local X axis turned 90 about Z points up, then X leaves it,
    // then 90 about Y leaves world up unchanged.
    const glm::quat q = Transform::EulerToQuat({0, 90, 90});
    ExpectNear(q * glm::vec3(1, 0, 0), {0, 1, 0});
    const glm::quat q2 = Transform::EulerToQuat({90, 0, 90});
    // About Z the X axis turns to (0, 1, 0), and about X that turns to (0, 0, 1). With X first the
    // result would be (0, 1, 0).
    ExpectNear(q2 * glm::vec3(1, 0, 0), {0, 0, 1});
}

TEST_F(TransformTest, NlerpClampsAndTakesShortArc) {
    const glm::quat a = Transform::EulerToQuat({0, 0, 0});
    const glm::quat b = Transform::EulerToQuat({0, 0, 90});
    ExpectNear(Transform::QuatToEuler(Transform::Nlerp(a, b, 2)), {0, 0, 90}, 1e-2f);
    ExpectNear(Transform::QuatToEuler(Transform::Nlerp(a, b, -1)), {0, 0, 0}, 1e-2f);
    // -b is the same rotation as b with the opposite sign. Unless the blend flips it first, the
    // halfway point would come out at 225 degrees instead of 45.
    ExpectNear(Transform::QuatToEuler(Transform::Nlerp(a, -b, 0.5f)), {0, 0, 45}, 1e-2f);
}

}  // namespace
