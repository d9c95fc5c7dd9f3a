/*
 * Checks single tweens by stepping the engine and comparing the animated value with one worked out
 * by hand. It starts with the easing curves alone, goes on to position, rotation and scale on
 * transforms, then to colour, alpha, volume and arbitrary values reached through getters and
 * setters. The last tests cover timing: delays, loops and what may still change once a tween
 * plays. Most tests set a linear ease, so half the duration means half the distance; the default
 * ease has a test of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace {

// Stands in for images, canvas groups and audio sources: anything with the right accessors.
class Paintable : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }

private:
    Color _color = Color::White();
};
// Has an alpha but no colour, so Fade has to work through GetAlpha and SetAlpha here, while for
// Paintable it changes the alpha inside the colour.
class Group : public Component {
public:
    float GetAlpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }

private:
    float _alpha = 1;
};
class Speaker : public Component {
public:
    float GetVolume() const { return _volume; }
    void SetVolume(float v) { _volume = v; }

private:
    float _volume = 1;
};

// These fail at compile time if a target concept grows too loose or too strict: a colour alone
// must not pass as an alpha target, nor an alpha as a volume.
static_assert(ColorTweenTarget<Paintable> && !AlphaTweenTarget<Paintable>);
static_assert(AlphaTweenTarget<Group> && VolumeTweenTarget<Speaker> && !VolumeTweenTarget<Group>);
// The engine's own images, sprites, canvas groups and sources fit.
static_assert(ColorTweenTarget<Graphic> && ColorTweenTarget<SpriteRenderer>);
static_assert(AlphaTweenTarget<CanvasGroup> && VolumeTweenTarget<AudioSource>);

constexpr float kEps = 1e-4f;

// Compares axis by axis, so a failure names the axis that is off.
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Tests on this engine step by 0.25 s or less and leave its frame time limit alone; the loop test
// needs longer frames and makes its own engine.
class TweenTest : public ::testing::Test {
protected:
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
    // Stays first, since the references below are initialised from it in declaration order.
    Engine engine;
    Scene& scene = engine.GetScene();
    TweenManager& tweens = engine.GetTweens();
    Transform& tr = scene.CreateObject("T").GetTransform();
};

TEST(EaseTest, CurvesMeetTheirEndsAndKnownPoints) {
    const Ease all[] = {Ease::Linear,   Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                        Ease::OutQuad,  Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
                        Ease::InBack,   Ease::OutBack,   Ease::InOutBack,  Ease::InElastic, Ease::OutElastic,
                        Ease::InBounce, Ease::OutBounce, Ease::InOutBounce};
    // A new ease has to be added to this list by hand to be covered.
    for (Ease e : all) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-5);
        EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-5);
        EXPECT_NEAR(EvaluateEase(e, -3), 0, 1e-5);  // clamped
        EXPECT_NEAR(EvaluateEase(e, 7), 1, 1e-5);
    }
    struct Point {
        Ease E;
        float T, Value;
    };
    // Points that follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad at
    // 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutBounce first touches 1 at 1 / 2.75.
    const Point points[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InSine, 0.5f, 1 - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1},
    };
    for (const auto& p : points)
        EXPECT_NEAR(EvaluateEase(p.E, p.T), p.Value, 1e-5) << static_cast<int>(p.E);
    // The overshooting curves leave 0..1 on the way.
    float backMax = 0, elasticMax = 0;
    // Samples the whole range instead of one point, because the peaks of the two curves need not
    // lie at the same time.
    for (int i = 0; i <= 100; ++i) {
        backMax = std::max(backMax, EvaluateEase(Ease::OutBack, i / 100.0f));
        elasticMax = std::max(elasticMax, EvaluateEase(Ease::OutElastic, i / 100.0f));
    }
    EXPECT_GT(backMax, 1.05f);
    EXPECT_GT(elasticMax, 1.05f);
}

TEST_F(TweenTest, TimeStartsWhenTheTweenIsMadeAndTheDefaultEaseIsOutQuad) {
    tr.SetLocalPosition({1, 0, 0});
    // No SetEase here: the default curve is what the test is after.
    const Tween t = tweens.LocalMove(tr, {3, 0, 0}, 1);
    engine.Frame(0.25f);  // made before the first frame: its first frame counts
    // OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375, so x is 1 + 2 * 0.4375 = 1.875, where a
    // linear ease would give 1.5.
    EXPECT_NEAR(tr.GetLocalPosition().x, 1 + 2 * EvaluateEase(Ease::OutQuad, 0.25f), kEps);
    Frames(3);
    EXPECT_NEAR(tr.GetLocalPosition().x, 3, kEps);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ATweenMadeDuringAFrameCountsFromThatFrame) {
    // Makes a tween from inside a frame hook. `Go` is cleared first, so one request makes one
    // tween and later frames do not add more.
    class Starter : public Component {
    public:
        Transform* Target = nullptr;
        bool Go = false;

    protected:
        void OnFrame() override {
            if (!Go) return;
            Go = false;
            GetEngine().GetTweens().LocalMoveX(*Target, 1, 0.5f).SetEase(Ease::Linear);
        }
    };
    auto& starter = scene.CreateObject("S").AddComponent<Starter>();
    starter.Target = &tr;
    // A frame with `Go` still false gets the component running before the frame that matters.
    engine.Frame(0.25f);
    starter.Go = true;
    engine.Frame(0.25f);  // made in this frame's hooks: no time yet
    EXPECT_NEAR(tr.GetLocalPosition().x, 0, kEps);
    engine.Frame(0.25f);
    // The first frame that counts is half of the 0.5 s duration.
    EXPECT_NEAR(tr.GetLocalPosition().x, 0.5f, kEps);
    engine.Frame(0.25f);
    EXPECT_NEAR(tr.GetLocalPosition().x, 1, kEps);
}

TEST_F(TweenTest, PositionTweensMoveWorldLocalAndSingleAxes) {
    Transform& child = scene.CreateObject("C", &tr.GetSceneObject()).GetTransform();
    tr.SetPosition({10, 0, 0});
    child.SetLocalPosition({0, 0, 0});
    // The target is in world space while the parent stands at x = 10: half way the child is at
    // world (11, 2, 0), which is (1, 2, 0) locally.
    tweens.Move(child, {12, 4, 0}, 1).SetEase(Ease::Linear);
    Frames(2);
    ExpectVec(child.GetPosition(), {11, 2, 0});
    ExpectVec(child.GetLocalPosition(), {1, 2, 0});
    Frames(2);
    ExpectVec(child.GetPosition(), {12, 4, 0});

    // Two single-axis moves act on one transform side by side.
    Transform& room = scene.CreateObject("Room").GetTransform();
    room.SetLocalPosition({1, 1, 1});
    tweens.LocalMoveX(room, 3, 1).SetEase(Ease::Linear);
    tweens.LocalMoveY(room, -1, 0.5f).SetEase(Ease::Linear);
    tweens.LocalMoveZ(room, 2, 1).SetEase(Ease::Linear);
    Frames(1);
    // After 0.25 s x is a quarter of the way from 1 to 3, y half way from 1 to -1 and z a quarter
    // of the way from 1 to 2. A tween that wrote the full position would undo the others' axes.
    ExpectVec(room.GetLocalPosition(), {1.5f, 0, 1.25f});
    Frames(3);
    ExpectVec(room.GetLocalPosition(), {3, -1, 2});
}

TEST_F(TweenTest, Beyond360RotationCountsWholeTurns) {
    tweens.LocalRotate(tr, {0, 0, 720}, 1, TweenManager::RotateMode::Beyond360).SetEase(Ease::Linear);
    // 720 degrees in four frames is 180 a frame: 180, 360, 540 and 720, given here within one
    // turn.
    const float expected[] = {180, 0, 180, 0};
    std::vector<float> seen;
    for (float e : expected) {
        engine.Frame(0.25f);
        seen.push_back(tr.GetLocalEulerAngles().z);
        const glm::quat want = Transform::EulerToQuat({0, 0, e});
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(tr.GetLocalRotation(), want)), 1, 1e-4) << e;
    }
    // An eighth of the way: 90 degrees, which a shortest-arc blend to 720 (= 0) never reaches.
    Transform& other = scene.CreateObject("O").GetTransform();
    tweens.LocalRotate(other, {0, 0, 720}, 1, TweenManager::RotateMode::Beyond360).SetEase(Ease::Linear);
    engine.Frame(0.125f);
    EXPECT_NEAR(other.GetLocalEulerAngles().z, 90, 1e-3);
}

TEST_F(TweenTest, ShortestRotationTakesTheShorterArc) {
    // 270 degrees is the same as -90, a quarter turn away, so half way is -45, read back as 315.
    tweens.Rotate(tr, {0, 0, 270}, 1).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(tr.GetEulerAngles().z, 315, 1e-3);  // via -45, not +135
    Frames(2);
    EXPECT_NEAR(tr.GetEulerAngles().z, 270, 1e-3);
}

TEST_F(TweenTest, ScaleAndPunchScale) {
    // A single number scales the three axes alike; half way from 1 to 3 is 2.
    tweens.Scale(tr, 3, 1).SetEase(Ease::Linear);
    Frames(2);
    ExpectVec(tr.GetLocalScale(), glm::vec3(2));
    Frames(2);
    ExpectVec(tr.GetLocalScale(), glm::vec3(3));

    Transform& button = scene.CreateObject("Button").GetTransform();
    button.SetLocalScale(glm::vec3(2));
    // A punch swings around the current scale and returns to it. With start 2 and strength 0.3 the
    // peak can come near 2.3, and the last argument, the elasticity, lets it swing below 2 as
    // well.
    tweens.PunchScale(button, glm::vec3(0.3f), 0.3f, 10, 1);
    // The starting values lie outside the range the scale can take, so the first frame replaces
    // both.
    float maxX = 0, minX = 10;
    // Thirty frames of 0.01 s cover the 0.3 s duration.
    for (int i = 0; i < 30; ++i) {
        engine.Frame(0.01f);
        maxX = std::max(maxX, button.GetLocalScale().x);
        minX = std::min(minX, button.GetLocalScale().x);
    }
    EXPECT_GT(maxX, 2.2f);                            // overshoots outwards
    EXPECT_LT(minX, 1.9f);                            // and springs back inwards
    ExpectVec(button.GetLocalScale(), glm::vec3(2));  // and rests where it was

    // No elasticity: it never goes below where it started.
    button.SetLocalScale(glm::vec3(1));
    tweens.PunchScale(button, glm::vec3(0.5f), 0.3f, 6, 0);
    // One frame more than the duration needs, so the settling at the end is checked too; the small
    // allowance is for rounding.
    for (int i = 0; i < 31; ++i) {
        engine.Frame(0.01f);
        EXPECT_GE(button.GetLocalScale().y, 1 - 1e-5f);
    }
}

TEST_F(TweenTest, ColourAlphaAndVolumeOfAnyTargetWithThoseAccessors) {
    SceneObject& o = scene.CreateObject("Ui");
    auto& image = o.AddComponent<Paintable>();
    auto& group = o.AddComponent<Group>();
    auto& speaker = o.AddComponent<Speaker>();
    image.SetColor({1, 0, 0, 1});
    tweens.ColorTo(image, Color(0, 0, 1, 0.5f), 1).SetEase(Ease::Linear);
    tweens.Fade(group, 0, 1).SetEase(Ease::Linear);
    tweens.Volume(speaker, 0.5f, 1).SetEase(Ease::Linear);
    // Half way red falls to 0.5 and blue rises to 0.5, while alpha and volume, both going from 1
    // to 0.5, stand at 0.75.
    Frames(2);
    EXPECT_NEAR(image.GetColor().R, 0.5f, kEps);
    EXPECT_NEAR(image.GetColor().B, 0.5f, kEps);
    EXPECT_NEAR(image.GetColor().A, 0.75f, kEps);
    EXPECT_NEAR(group.GetAlpha(), 0.5f, kEps);
    EXPECT_NEAR(speaker.GetVolume(), 0.75f, kEps);
    Frames(2);
    // Compared exactly, not within a tolerance: the last step must land on the target colour
    // itself.
    EXPECT_EQ(image.GetColor(), Color(0, 0, 1, 0.5f));
    EXPECT_NEAR(group.GetAlpha(), 0, kEps);

    // Fading a colour touches only its alpha, so a colour change alongside survives.
    image.SetColor({0, 1, 0, 1});
    tweens.Fade(image, 0, 1).SetEase(Ease::Linear);
    Frames(2);
    image.SetColor(image.GetColor().WithAlpha(image.GetColor().A) * Color(0, 1, 1, 1));
    EXPECT_EQ(image.GetColor(), Color(0, 1, 0, 0.5f));
}

TEST_F(TweenTest, GenericValueWithAnOwnerEndsWithTheOwner) {
    float value = 0;
    SceneObject& owner = scene.CreateObject("Owner");
    bool completed = false;
    // The first argument ties the tween to an object's life. The getter and setter capture locals
    // by reference, so those must outlive the tween.
    const Tween t = tweens
                        .To(
                            owner.GetId(), [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { completed = true; });
    Frames(1);
    EXPECT_NEAR(value, 2.5f, kEps);
    scene.DestroyImmediate(owner);
    // One second is more than the 0.75 s that were left, so a tween that was still alive would
    // have reached 10 and completed.
    Frames(4);
    EXPECT_NEAR(value, 2.5f, kEps);  // never written again
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());

    // Vectors and colours blend the same way; no owner means it runs to its end.
    glm::vec2 v2(0);
    // A default ObjectId stands for no owner, so no object's destruction can end this tween.
    tweens
        .To(
            ObjectId{}, [&] { return v2; }, [&](const glm::vec2& v) { v2 = v; }, glm::vec2(4, -4), 1)
        .SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(v2.x, 2, kEps);
    EXPECT_NEAR(v2.y, -2, kEps);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    tweens.LocalMoveX(tr, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(1);
    tr.SetLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    Frames(1);
    // The delay ends exactly with this frame: the start is read as 4 and no time has been spent on
    // the move yet.
    EXPECT_NEAR(tr.GetLocalPosition().x, 4, kEps);
    Frames(2);
    // Half of the way from 4 to 10. A start read at creation, 0, would give 5.
    EXPECT_NEAR(tr.GetLocalPosition().x, 7, kEps);
    Frames(2);
    EXPECT_NEAR(tr.GetLocalPosition().x, 10, kEps);
}

TEST_F(TweenTest, LoopsCarryTheirLeftoverTime) {
    struct Case {
        const char* Name;
        Tween::LoopType Type;
        std::vector<float> Expected;  // x after each frame of 0.4 s, 1 s passes, 3 loops
    };
    // After the third frame 1.2 s have passed: restart is 0.2 into its second pass, yoyo is on its
    // way back at 0.8. The fifth frame meets the border at 2 s, where both give 0, and the eighth
    // passes 3 s and rests at 1. Dropping the leftover at a border would shift the later values.
    const Case cases[] = {
        {"restart", Tween::LoopType::Restart, {0.4f, 0.8f, 0.2f, 0.6f, 0.0f, 0.4f, 0.8f, 1.0f}},
        {"yoyo", Tween::LoopType::Yoyo, {0.4f, 0.8f, 0.8f, 0.4f, 0.0f, 0.4f, 0.8f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine e;
        // Keeps the limit on frame time above the 0.4 s step, so no frame is shortened.
        e.GetTime().MaximumDeltaTime = 1;
        Transform& t = e.GetScene().CreateObject("T").GetTransform();
        int steps = 0;
        bool done = false;
        e.GetTweens()
            .LocalMoveX(t, 1, 1)
            .SetEase(Ease::Linear)
            .SetLoops(3, c.Type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { done = true; });
        std::vector<float> seen;
        for (size_t i = 0; i < c.Expected.size(); ++i) {
            e.Frame(0.4f);
            seen.push_back(t.GetLocalPosition().x);
        }
        ASSERT_EQ(seen.size(), c.Expected.size());
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.Expected[i], 1e-4) << "frame " << i;
        // The final pass counts as a step as well as completing the tween.
        EXPECT_EQ(steps, 3);
        EXPECT_TRUE(done);
    }
}

TEST_F(TweenTest, TimingIsFixedOnceATweenPlays) {
    LogCapture log;
    Tween t = tweens.LocalMoveX(tr, 1, 1).SetEase(Ease::Linear);
    Frames(1);
    // Each of the two setters logs an error and leaves the timing as it was.
    t.SetDelay(5).SetLoops(3);
    EXPECT_EQ(log.Errors().size(), 2u);
    t.SetEase(Ease::Linear);  // the ease may still change
    // Ending at 1 s in total proves that neither the 5 s delay nor the extra loops were taken
    // over.
    Frames(3);
    EXPECT_NEAR(tr.GetLocalPosition().x, 1, kEps);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
