// Loose parts that hang from a joint and the springy wobble of a top part, on a real headless
// engine: a resting part hangs straight down, a moving anchor makes it trail and swing back, a
// turn of the part it hangs from kicks it one way, and the wobble lags behind and overshoots.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/NoPhysicJoint.h"
#include "game/characters/body.h"

namespace roomhop::testing {
namespace {

constexpr float kDt = 1.0f / 60;

// 0..360 as the transform reports it, to -180..180.
float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

class JointChainTest : public ::testing::Test {
protected:
    static engine::EngineSettings Settings() {
        engine::EngineSettings s;
        s.DataFolder = std::filesystem::temp_directory_path() / "roomhop-joint-chain-test";
        return s;
    }
    // A neck that the hair hangs from, away from the world origin so the first aim is off.
    void SetUp() override {
        neck = &scene.CreateObject("Neck");
        neck->GetTransform().SetPosition({2, 3, 0});
        hair = &scene.CreateObject("Hair", neck);
        hair->GetTransform().SetLocalPosition({0, -0.2f, 0});
        joint = &hair->AddComponent<NoPhysicJoint>();
        joint->Connected = neck->GetTransform();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt)
            eng.Frame(kDt);
    }
    float HairAngle() const { return Signed(hair->GetTransform().GetEulerAngles().z); }

    engine::Engine eng{Settings()};
    engine::Scene& scene = eng.GetScene();
    engine::SceneObject* neck = nullptr;
    engine::SceneObject* hair = nullptr;
    NoPhysicJoint* joint = nullptr;
};

TEST_F(JointChainTest, ARestingPartSettlesStraightDownAndStaysThere) {
    Run(3);
    EXPECT_NEAR(HairAngle(), 0, 0.05f);
    Run(30);  // gravity keeps adding up while nothing else moves: still straight down
    EXPECT_NEAR(HairAngle(), 0, 0.01f);
    EXPECT_EQ(joint->CurrentRotateVelocity, 0);
}

TEST_F(JointChainTest, MovingTheAnchorRightTrailsThePartLeftThenItSwingsBack) {
    Run(3);
    // Half a second to the right: the part lags behind, hanging towards the left (its aim point
    // is down and to the left, a negative turn), and the lag grows while the motion lasts.
    float early = 0, late = 0;
    for (int frame = 0; frame < 30; ++frame) {
        neck->GetTransform().SetPosition(neck->GetTransform().GetPosition() + glm::vec3(0.05f, 0, 0));
        eng.Frame(kDt);
        if (frame == 5) early = HairAngle();
    }
    late = HairAngle();
    EXPECT_LT(early, -1);
    EXPECT_LT(late, early);
    EXPECT_GT(late, -90);  // it trails, it does not flip over
    // Stopped: the lag still grows a little while the velocity catches up with its target,
    // then the part swings back towards straight down through the angles in between.
    float peak = late;
    for (int frame = 0; frame < 90; ++frame) {
        eng.Frame(kDt);
        peak = std::min(peak, HairAngle());
    }
    EXPECT_GT(peak, -90);
    Run(1.5f);
    const float between = HairAngle();
    EXPECT_GT(between, peak + 10);
    EXPECT_LT(between, -5);
    Run(15);
    EXPECT_NEAR(HairAngle(), 0, 0.05f);
}

TEST_F(JointChainTest, ATurnOfTheConnectedPartEitherWayKicksThePartToPositiveAngles) {
    // The neck turns about its own origin while the hair hangs from a separate object at the
    // same point, so only the turn (not a move) drives the swing.
    for (float turn : {20.0f, -20.0f}) {
        SCOPED_TRACE(turn);
        SetUp();
        hair->SetParent(nullptr);
        Run(3);
        neck->GetTransform().SetEulerAngles({0, 0, turn});
        eng.Frame(kDt);
        Run(0.1f);
        const float kicked = HairAngle();
        EXPECT_GT(kicked, 1);
        EXPECT_GT(joint->CurrentRotateVelocity, 0);
        Run(1);
        EXPECT_LT(HairAngle(), kicked);  // it decays while the neck holds still
        Run(10);
        EXPECT_NEAR(HairAngle(), 0, 0.5f);
    }
}

TEST(NoPhysicJointClamp, BringsAnglesIntoHalfTurnsBeforeClamping) {
    struct Case {
        float Angle, Min, Max, Expected;
    };
    const Case cases[] = {{350, -30, 30, -10}, {10, -30, 30, 10},    {200, -30, 30, -30},
                          {90, -30, 30, 30},   {-370, -30, 30, -10}, {725, -30, 30, 5}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(NoPhysicJoint::ClampAngle(c.Angle, c.Min, c.Max), c.Expected) << c.Angle;
}

TEST_F(JointChainTest, ALimitedJointNeverLeavesItsRangeWhileTheAnchorIsShaken) {
    joint->IsLimitRotation = true;
    joint->LimitAngle = 30;
    float lowest = 0, highest = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const float x = (frame / 20) % 2 ? 0.2f : -0.2f;  // hard sideways jerks
        neck->GetTransform().SetPosition(neck->GetTransform().GetPosition() + glm::vec3(x, 0, 0));
        neck->GetTransform().SetEulerAngles({0, 0, frame % 40 < 20 ? 0.0f : 45.0f});
        eng.Frame(kDt);
        const float local = Signed(hair->GetTransform().GetLocalEulerAngles().z);
        lowest = std::min(lowest, local);
        highest = std::max(highest, local);
    }
    EXPECT_GE(lowest, -30.001f);
    EXPECT_LE(highest, 30.001f);
    EXPECT_LT(lowest, -20);  // the shaking did push it against both ends
    EXPECT_GT(highest, 20);
}

TEST_F(JointChainTest, ALimitedJointUnderATurnedParentKeepsTheTurn) {
    // A unit facing left is turned half round about Y; the clamp works on local angles, so the
    // part stays mirrored with its parent instead of taking an unturned world rotation.
    neck->GetTransform().SetEulerAngles({0, 180, 0});
    joint->IsLimitRotation = true;
    joint->LimitAngle = 30;
    Run(3);
    EXPECT_NEAR(hair->GetTransform().Right().x, -1, 1e-4f);
    EXPECT_NEAR(Signed(hair->GetTransform().GetLocalEulerAngles().z), 0, 0.05f);
}

// A character whose head tilts after a lagging point that chases the root point.
class BodyWobbleTest : public JointChainTest {
protected:
    void Build(float mass) {
        character = &scene.CreateObject("Character");
        auto* root = &scene.CreateObject("Root", character);
        lagging = &scene.CreateObject("Top", character);
        head = &scene.CreateObject("Head", character);
        head->GetTransform().SetLocalPosition({0, 1.5f, 0});
        wobble = &character->AddComponent<body>();
        wobble->top_part = head->GetTransform();
        wobble->top_stabilizer = lagging->GetTransform();
        wobble->root_stabilizer = root->GetTransform();
        wobble->mass = mass;
        Run(0.5f);
    }
    float Tilt() const { return Signed(head->GetTransform().GetLocalEulerAngles().z); }

    engine::SceneObject* character = nullptr;
    engine::SceneObject* lagging = nullptr;
    engine::SceneObject* head = nullptr;
    body* wobble = nullptr;
};

TEST_F(BodyWobbleTest, TheHeadTiltsAfterAStepLagsBehindOvershootsAndSettles) {
    Build(1);
    EXPECT_NEAR(Tilt(), 0, 1e-4f);
    character->GetTransform().SetPosition({1, 0, 0});  // one step to the right
    eng.Frame(kDt);
    // The lagging point stays behind: almost the whole step of lag, tilting the head to the
    // left (reversed horizontal lag), 6 degrees per unit.
    const float lag = lagging->GetTransform().GetLocalPosition().x;
    EXPECT_LT(lag, -0.8f);
    EXPECT_NEAR(Tilt(), lag * -6, 1e-3f);
    Run(0.2f);
    EXPECT_GT(lagging->GetTransform().GetLocalPosition().x, lag);  // catching up, not there yet
    EXPECT_LT(lagging->GetTransform().GetLocalPosition().x, 0);
    float overshoot = 0;
    for (int frame = 0; frame < 120; ++frame) {
        eng.Frame(kDt);
        overshoot = std::max(overshoot, lagging->GetTransform().GetLocalPosition().x);
    }
    EXPECT_GT(overshoot, 0.01f);  // its remembered velocity carries it past the root
    Run(10);
    EXPECT_NEAR(lagging->GetTransform().GetLocalPosition().x, 0, 1e-3f);
    EXPECT_NEAR(Tilt(), 0, 0.01f);
}

TEST_F(BodyWobbleTest, DepthLagTiltsForwardAndMassZeroNeverMoves) {
    Build(1);
    character->GetTransform().SetPosition({0, 0, 1});
    eng.Frame(kDt);
    const float lag = lagging->GetTransform().GetLocalPosition().z;
    EXPECT_LT(lag, -0.8f);
    EXPECT_NEAR(Signed(head->GetTransform().GetLocalEulerAngles().x), lag * 6, 1e-3f);

    SetUp();
    Build(0);
    const glm::vec3 start = lagging->GetTransform().GetPosition();
    character->GetTransform().SetPosition({1, 0, 1});
    Run(1);
    EXPECT_EQ(lagging->GetTransform().GetPosition(), start);
    EXPECT_EQ(head->GetTransform().GetLocalEulerAngles(), glm::vec3(0));
}

}  // namespace
}  // namespace roomhop::testing
