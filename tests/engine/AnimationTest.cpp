// The animator's rules: curve values between keys, stepped keys, loops, end and boolean
// transitions, the default pose Rebind puts back, and time (pause, speed, inactive objects).
// Clips are made in code unless the file format itself is under test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
namespace fs = std::filesystem;
using P = AnimationClip::Property;
using Keys = std::vector<AnimationClip::Key>;

namespace {

// The four numbers mean what the curve's property needs: x, y, z for position and scale, Euler
// degrees for rotation, red to alpha for colour, and x as 1 or 0 for active.
AnimationClip::Key K(float t, glm::vec4 v, bool stepped = false) {
    return {t, v, nullptr, stepped};
}

// The path is looked up from the object that holds the animator, so "Body/Arm" starts below Rig
// and does not name Rig itself.
AnimationClip::Curve C(std::string path, P property, Keys keys) {
    return {std::move(path), property, std::move(keys)};
}

// A rig: "Rig" with "Body" (a sprite renderer) holding "Arm" and "Hat".
struct Rig {
    // The engine has to stay the first member. Members are initialised in declaration order, and
    // the references below point into its scene, each parent before its children.
    Engine Eng;
    SceneObject& Root = Eng.GetScene().CreateObject("Rig");
    SceneObject& Body = Eng.GetScene().CreateObject("Body", &Root);
    SceneObject& Arm = Eng.GetScene().CreateObject("Arm", &Body);
    SceneObject& Hat = Eng.GetScene().CreateObject("Hat", &Body);
    SpriteRenderer& BodySprite = Body.AddComponent<SpriteRenderer>();
    Animator* Anim = nullptr;

    // These values differ from a fresh transform on purpose. After a clip lets go of a property, a
    // rotation of 10 or a grey of 0.5 shows that the default pose came back and not just zeros.
    Rig() {
        Arm.GetTransform().SetLocalPosition({0.5f, 1, 0});
        Arm.GetTransform().SetLocalEulerAngles({0, 0, 10});
        Hat.GetTransform().SetLocalScale(glm::vec3(2));
        BodySprite.SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    }
    Animator& With(std::shared_ptr<const AnimatorController> controller) {
        // The animator joins the finished rig, after the constructor has set the pose that the
        // tests later expect back.
        Anim = &Root.AddComponent<Animator>();
        Anim->SetController(std::move(controller));
        return *Anim;
    }
    // n frames of dt real seconds.
    void Run(int n, float dt = 0.125f) {
        // The default step of 0.125 is exact in binary, so many frames add up without drift and a
        // key's time is hit exactly.
        for (int i = 0; i < n; ++i)
            Eng.Frame(dt);
    }
    glm::vec3 ArmPos() const { return Arm.GetTransform().GetLocalPosition(); }
};

std::shared_ptr<const AnimatorController> OneState(std::shared_ptr<const AnimationClip> clip,
                                                   float speed = 1) {
    // The trailing 0 is the index of the entry state, here the only one.
    return AnimatorController::Create({{"Idle", std::move(clip), speed}}, 0);
}

// Arm x 0 -> 1 -> 3 over 0..1..2 seconds, linear.
std::shared_ptr<const AnimationClip> ArmSlide(bool loop, float length = 2) {
    // The two halves have different slopes, so x tells where in the clip the animator is: 0.5 s
    // gives 0.5, while 1.25 s gives 1 + 0.25 x 2 = 1.5.
    return AnimationClip::Create(
        length, loop,
        {C("Body/Arm", P::Position, {K(0, {0, 0, 0, 0}), K(1, {1, 0, 0, 0}), K(2, {3, 0, 0, 0})})});
}

}  // namespace

TEST(AnimationTest, CurvesGiveLinearValuesBetweenKeysAndStepsHold) {
    Rig rig;
    // One clip holds every kind of curve. The stepped flag belongs to the key that opens an
    // interval, so the hat's scale stays 1 until the key at 1 s. Active keys hold without the
    // flag: at 0.5 s the hat is still on, and it goes off right at 0.75 s.
    const auto clip = AnimationClip::Create(
        2, false,
        {C("Body/Arm", P::Position, {K(0, {0, 0, 0, 0}), K(1, {1, 2, 0, 0}), K(2, {3, 2, 0, 0})}),
         C("Body/Arm", P::Rotation, {K(0, {0, 0, 0, 0}), K(2, {0, 180, 90, 0})}),
         C("Body/Hat", P::Scale, {K(0, {1, 1, 1, 0}, true), K(1, {3, 3, 3, 0})}),
         C("Body", P::Color, {K(0.5f, {1, 0, 0, 1}), K(1.5f, {0, 0, 1, 0})}),
         C("Body/Hat", P::Active, {K(0, {1, 0, 0, 0}), K(0.75f, {0, 0, 0, 0}), K(1.25f, {1, 0, 0, 0})})});
    rig.With(OneState(clip));

    struct Row {
        float Time;
        glm::vec3 Pos;
        float RotZ;
        float HatScale;
        Color Tint;
        bool HatActive;
    };
    // Rows must be in rising time order, because the loop only runs the same animator forward.
    // Worked example for 0.75 s: the colour is a quarter of the way from 0.5 to 1.5, so red is
    // 0.75, blue 0.25 and alpha 0.75.
    const Row rows[] = {
        // before the colour's first key it holds that key
        {0.25f, {0.25f, 0.5f, 0}, 11.25f, 1, Color(1, 0, 0, 1), true},
        {0.5f, {0.5f, 1, 0}, 22.5f, 1, Color(1, 0, 0, 1), true},
        {0.75f, {0.75f, 1.5f, 0}, 33.75f, 1, Color(0.75f, 0, 0.25f, 0.75f), false},
        {1.0f, {1, 2, 0}, 45, 3, Color(0.5f, 0, 0.5f, 0.5f), false},
        {1.5f, {2, 2, 0}, 67.5f, 3, Color(0, 0, 1, 0), true},
        // a once clip stays on its last pose
        {2.5f, {3, 2, 0}, 90, 3, Color(0, 0, 1, 0), true},
    };
    float now = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Time);
        // Turns the gap since the last row into frames. The added 0.5 rounds before the cast cuts
        // the fraction off; from 1.5 to 2.5 s that is 8 frames.
        rig.Run(int((r.Time - now) / 0.125f + 0.5f));
        now = r.Time;
        const glm::vec3 p = rig.ArmPos();
        EXPECT_NEAR(p.x, r.Pos.x, 1e-4f);
        EXPECT_NEAR(p.y, r.Pos.y, 1e-4f);
        // Euler y 0 -> 180 rides along: the arm turns about Y and Z at once
        const glm::quat want = Transform::EulerToQuat({0, r.RotZ * 2, r.RotZ});
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // compared with 1. The wanted rotation is built from interpolated Euler angles; blending
        // the end quaternions directly would give another one at 1 s.
        EXPECT_NEAR(std::abs(glm::dot(rig.Arm.GetTransform().GetLocalRotation(), want)), 1, 1e-4f);
        EXPECT_NEAR(rig.Hat.GetTransform().GetLocalScale().x, r.HatScale, 1e-5f);
        const Color c = rig.BodySprite.GetColor();
        EXPECT_NEAR(c.R, r.Tint.R, 1e-4f);
        EXPECT_NEAR(c.B, r.Tint.B, 1e-4f);
        EXPECT_NEAR(c.A, r.Tint.A, 1e-4f);
        EXPECT_EQ(rig.Hat.IsActiveSelf(), r.HatActive);
    }
}

TEST(AnimationTest, LoopsWrapAndCarryTheirTime) {
    Rig rig;
    rig.With(OneState(ArmSlide(true)));
    rig.Run(2, 0.25f);  // 0.5 s
    EXPECT_NEAR(rig.ArmPos().x, 0.5f, 1e-4f);
    rig.Run(8, 0.25f);  // 2.5 s: half a second into the second pass
    EXPECT_NEAR(rig.ArmPos().x, 0.5f, 1e-4f);
    // 3.25 s is 1.25 s into the second pass, on the steeper half of the slide: 1 + 0.25 x 2 = 1.5.
    // Time that was cut to zero at the wrap would show here as a smaller x.
    rig.Run(3, 0.25f);  // 3.25 s
    EXPECT_NEAR(rig.ArmPos().x, 1.5f, 1e-4f);
    EXPECT_EQ(rig.Anim->CurrentState(), "Idle");
}

TEST(AnimationTest, OnceClipEndsIntoTheNextStateWithItsLeftoverTime) {
    Rig rig;
    const auto attack = AnimationClip::Create(
        0.5f, false, {C("Body/Arm", P::Rotation, {K(0, {0, 0, 0, 0}), K(0.5f, {0, 0, 90, 0})})});
    // A transition reads as from, to, at the clip's end, conditions, with states given by index.
    // This one leaves Attack (1) for Idle (0) when its clip has ended and needs no parameter.
    const auto controller = AnimatorController::Create({{"Idle", ArmSlide(true), 1}, {"Attack", attack, 1}},
                                                       0, {}, {{1, 0, true, {}}});
    Animator& a = rig.With(controller);
    rig.Run(2, 0.25f);
    a.Play("Attack");
    EXPECT_EQ(a.CurrentState(), "Attack");
    // Attack poses the arm's rotation only; its position goes back to the template's at once
    EXPECT_NEAR(rig.ArmPos().x, 0.5f, 1e-5f);
    rig.Run(1, 0.25f);
    EXPECT_EQ(a.CurrentState(), "Attack");
    // Half of the 0.5 s clip has passed, so the angle is half of 90. It starts from the clip's own
    // first key, not from the template's 10 degrees.
    EXPECT_NEAR(rig.Arm.GetTransform().GetLocalEulerAngles().z, 45, 1e-3f);
    rig.Run(1, 0.3f);  // 0.55 s: ended 0.05 s ago
    EXPECT_EQ(a.CurrentState(), "Idle");
    // The overshoot is handed on: 0.25 + 0.3 - 0.5 = 0.05 s. Idle starts anew with it and does not
    // resume at the 0.5 s where Play interrupted it.
    EXPECT_NEAR(a.GetStateTime(), 0.05, 1e-5);
    EXPECT_NEAR(rig.ArmPos().x, 0.05f, 1e-4f);
    // the rotation Attack left is the template's again
    EXPECT_NEAR(rig.Arm.GetTransform().GetLocalEulerAngles().z, 10, 1e-3f);
}

TEST(AnimationTest, BooleanTransitionsFromAnyStateAndBack) {
    Rig rig;
    // The hop moves Body, which Idle never touches, so the height after the return shows whether
    // the default pose was put back.
    const auto hop =
        AnimationClip::Create(1, true, {C("Body", P::Position, {K(0, {0, 0, 0, 0}), K(1, {0, 1, 0, 0})})});
    // Love from any state while "Love" is true; back to Idle when it is false again
    const auto controller =
        AnimatorController::Create({{"Idle", ArmSlide(true), 1}, {"Love", hop, 1}}, 0, {{"Love", false}},
                                   {{-1, 1, false, {{0, true}}}, {1, 0, false, {{0, false}}}});
    Animator& a = rig.With(controller);
    EXPECT_FALSE(a.GetBool("Love"));
    rig.Run(1);
    a.SetBool("Love", true);
    EXPECT_TRUE(a.GetBool("Love"));
    // An unknown name reads as false, and setting it below creates nothing.
    EXPECT_FALSE(a.GetBool("NoSuchBool"));
    a.SetBool("NoSuchBool", true);  // ignored
    rig.Run(1);
    EXPECT_EQ(a.CurrentState(), "Love");
    rig.Run(4);  // an any-state transition does not restart its own target
    EXPECT_EQ(a.CurrentState(), "Love");
    // Four frames of 0.125 s make 0.5, so the frame that took the transition gave the new state no
    // time. Had the any-state transition fired again each frame, the time would have stayed at the
    // start.
    EXPECT_NEAR(a.GetStateTime(), 0.5, 1e-5);
    a.SetBool("Love", false);
    rig.Run(1);
    EXPECT_EQ(a.CurrentState(), "Idle");
    // Half a second into the hop the body was at 0.5; Idle has no curve for it, so it must be back
    // at its default of 0.
    EXPECT_NEAR(rig.Body.GetTransform().GetLocalPosition().y, 0, 1e-5f);
}

TEST(AnimationTest, RebindPutsTheTemplatePoseBackAndRestartsTheEntryState) {
    Rig rig;
    // Each of these curves changes something Idle leaves alone: the arm's rotation, the hat's
    // active flag and the body's colour. Only a restored default pose can bring them back.
    const auto wave = AnimationClip::Create(
        1, true,
        {C("Body/Arm", P::Rotation, {K(0, {0, 0, 0, 0}), K(1, {0, 0, 90, 0})}),
         C("Body/Hat", P::Active, {K(0, {0, 0, 0, 0})}), C("Body", P::Color, {K(0, {1, 1, 1, 1})})});
    const auto controller = AnimatorController::Create({{"Idle", ArmSlide(true), 1}, {"Wave", wave, 1}}, 0,
                                                       {{"Wave", false}}, {{-1, 1, false, {{0, true}}}});
    Animator& a = rig.With(controller);
    rig.Run(2);
    a.SetBool("Wave", true);
    rig.Run(3);
    ASSERT_EQ(a.CurrentState(), "Wave");
    ASSERT_FALSE(rig.Hat.IsActiveSelf());

    // No frame runs between this call and the checks below, so Rebind has to do all of its work
    // before it returns.
    a.Rebind();
    EXPECT_EQ(a.CurrentState(), "Idle");
    EXPECT_EQ(a.GetStateTime(), 0);
    EXPECT_FALSE(a.GetBool("Wave"));        // parameters are back at their defaults too
    // The order inside Rebind shows here: the template's position is (0.5, 1, 0), but the entry
    // state's clip is applied over it and gives zero.
    EXPECT_EQ(rig.ArmPos(), glm::vec3(0));  // Idle's first key, posed at once
    EXPECT_NEAR(rig.Arm.GetTransform().GetLocalEulerAngles().z, 10, 1e-3f);
    EXPECT_TRUE(rig.Hat.IsActiveSelf());
    EXPECT_EQ(rig.BodySprite.GetColor(), Color(0.5f, 0.5f, 0.5f, 1));
    // If the parameter were still true, the any-state transition would enter Wave again within
    // these frames.
    rig.Run(2);
    EXPECT_EQ(a.CurrentState(), "Idle");  // the bool no longer holds
}

TEST(AnimationTest, PauseSpeedAndInactiveObjectsGovernTheClock) {
    Rig rig;
    Animator& a = rig.With(OneState(ArmSlide(true), 2));  // the state plays at twice its speed
    rig.Run(1, 0.125f);
    // One frame of 0.125 s at state speed 2 is 0.25 s of clip.
    EXPECT_NEAR(rig.ArmPos().x, 0.25f, 1e-5f);

    rig.Eng.SetTimeScale(0);
    rig.Run(4);
    EXPECT_NEAR(rig.ArmPos().x, 0.25f, 1e-5f);
    rig.Eng.SetTimeScale(1);

    a.SetSpeed(0.5f);  // the animator's speed multiplies the state's
    EXPECT_EQ(a.GetSpeed(), 0.5f);
    // The speeds multiply to 0.5 x 2 = 1, so two frames add 0.25 s to the 0.25 already there.
    rig.Run(2, 0.125f);
    EXPECT_NEAR(rig.ArmPos().x, 0.5f, 1e-5f);

    rig.Root.SetActive(false);
    rig.Run(4);
    // Switching the object off and on neither rewinds the clip nor makes up the time missed: it
    // goes on from 0.5, and one more frame gives 0.625.
    rig.Root.SetActive(true);
    rig.Run(1, 0.125f);
    EXPECT_NEAR(rig.ArmPos().x, 0.625f, 1e-5f);
    a.SetEnabled(false);
    rig.Run(4);
    EXPECT_NEAR(rig.ArmPos().x, 0.625f, 1e-5f);
}

TEST(AnimationTest, ClipsWinOverTweensAndFollowersSeeThePose) {
    // A follower reads the arm after the frame's updates: it must see this frame's pose.
    struct Follower : Component {
        // Must be set before the first frame, since the hook uses it without a check. Seen starts
        // at -1, a value the slide never gives, so a hook that did not run is noticed.
        Transform* Target = nullptr;
        float Seen = -1;
        void OnAfterFrame() override { Seen = Target->GetLocalPosition().x; }
    };
    Rig rig;
    rig.With(OneState(ArmSlide(true)));
    auto& follower = rig.Root.AddComponent<Follower>();
    follower.Target = &rig.Arm.GetTransform();
    // The tween and the clip both write the arm's position in every frame. The clip's value has to
    // be the last one written, or x would be on its way to 9.
    rig.Eng.GetTweens().LocalMove(rig.Arm.GetTransform(), {9, 9, 9}, 10);
    rig.Run(4);
    EXPECT_NEAR(rig.ArmPos().x, 0.5f, 1e-5f);
    EXPECT_NEAR(follower.Seen, 0.5f, 1e-5f);
}

TEST(AnimationTest, MissingPartsAreSkippedImagesTakeColoursAndUnknownStatesAreReported) {
    Rig rig;
    const auto clip = AnimationClip::Create(
        2, true,
        {C("Body/Tail", P::Position, {K(0, {5, 5, 5, 0})}),
         C("Body/Arm", P::Position, {K(0, {0, 0, 0, 0}), K(2, {2, 0, 0, 0})}),
         C("Body/Arm", P::Color, {K(0, {1, 0, 0, 1})}),       // the arm has no renderer
         C("Body/Hat", P::Color, {K(0, {0, 1, 0, 0.5f})})});  // the hat is an interface image
    rig.Hat.AddComponent<RectTransform>();
    auto& image = rig.Hat.AddComponent<Image>();
    // Capturing starts before the controller is set, so errors from binding the clip's paths would
    // be seen as well as those from playing it.
    LogCapture log;
    Animator& a = rig.With(OneState(clip));
    rig.Run(4);
    // The curves that found no target do not stop the others: the arm is at 0.5 after half a
    // second.
    EXPECT_NEAR(rig.ArmPos().x, 0.5f, 1e-5f);
    EXPECT_EQ(image.GetColor(), Color(0, 1, 0, 0.5f));
    EXPECT_TRUE(log.Errors().empty());

    EXPECT_TRUE(a.HasState("Idle"));
    EXPECT_FALSE(a.HasState("Dance"));
    // The refused call leaves the current state alone and logs one error, which names both the
    // object and the state asked for.
    a.Play("Dance");
    EXPECT_EQ(a.CurrentState(), "Idle");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Rig"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("\"Dance\""), std::string::npos);
}

TEST(AnimationTest, ClipAndControllerFilesLoadThroughTheResources) {
    // A random folder name keeps runs at the same time from writing into each other's files.
    const fs::path root =
        fs::temp_directory_path() / ("roomhop-anim-" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "Anim");
    const auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so each file is complete
        // before the engine reads it.
        std::ofstream(root / name) << text;
    };
    // A key is a time, a value and an optional "stepped"; "interpolation" sets that for a whole
    // curve. A position may leave out z, a rotation may be one number for z, and a scale may be
    // one number.
    write("Anim/Slide.anim.json", R"({"length": 2, "loop": true, "curves": [
        {"path": "Body/Arm", "property": "position", "keys": [[0, [0, 0]], [1, [1, 0], "stepped"], [2, [3, 0]]]},
        {"path": "Body/Arm", "property": "rotation", "keys": [[0, 0], [2, 90]]},
        {"path": "Body/Hat", "property": "scale", "interpolation": "stepped", "keys": [[0, 1], [2, 5]]}]})");
    write("Anim/Pop.anim.json",
          R"({"curves": [{"path": "Body/Hat", "property": "active", "keys": [[0, false], [0.5, true]]}]})");
    // Files name states and parameters where code uses indices, "Any" takes the place of -1, and
    // clips are given by path without extension.
    write("Anim/Rig.controller.json", R"({"entry": "Slide", "parameters": {"Pop": false},
        "states": [{"name": "Slide", "clip": "Anim/Slide"}, {"name": "Pop", "clip": "Anim/Pop", "speed": 2}],
        "transitions": [{"from": "Any", "to": "Pop", "when": {"Pop": true}}, {"from": "Pop", "to": "Slide", "atEnd": true}]})");
    write("Anim/Bad.anim.json", R"({"curves": [{"path": "Body", "property": "wobble", "keys": [[0, 1]]}]})");
    write("Anim/BadRig.controller.json", R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})");
    write(
        "Rig.json",
        R"({"name": "Rig", "components": [{"type": "Animator", "controller": {"asset": "Anim/Rig"}, "speed": 1}],
        "children": [{"name": "Body", "children": [{"name": "Arm"}, {"name": "Hat"}]}]})");
    {
        // The engine lives in this inner block so that it is gone before its asset folder is
        // deleted.
        Engine eng{EngineSettings{.AssetRoots = {root}}};
        LogCapture log;
        const auto clip = eng.GetResources().Load<AnimationClip>("Anim/Pop");
        ASSERT_TRUE(clip);
        EXPECT_FLOAT_EQ(clip->GetLength(), 0.5f);  // no length: the last key's time
        EXPECT_FALSE(clip->IsLooping());

        const auto tmpl = eng.GetResources().Load<Template>("Rig");
        ASSERT_TRUE(tmpl);
        SceneObject* rig = &Instantiate(eng.GetScene(), *tmpl);
        Animator* a = rig->GetComponent<Animator>();
        ASSERT_TRUE(a && a->GetController());
        Transform& arm = rig->FindChild("Body/Arm")->GetTransform();
        for (int i = 0; i < 6; ++i)
            eng.Frame(0.25f);  // 1.5 s: the stepped key holds 1 until 2
        // A linear key would have given 2 here. The rotation beside it is linear and has reached
        // 1.5 / 2 x 90 = 67.5.
        EXPECT_NEAR(arm.GetLocalPosition().x, 1, 1e-5f);
        EXPECT_NEAR(arm.GetLocalEulerAngles().z, 67.5f, 1e-3f);
        EXPECT_NEAR(rig->FindChild("Body/Hat")->GetTransform().GetLocalScale().y, 1, 1e-5f);

        a->SetBool("Pop", true);
        eng.Frame(0.125f);
        EXPECT_EQ(a->CurrentState(), "Pop");
        EXPECT_FALSE(rig->FindChild("Body/Hat")->IsActiveSelf());
        // Cleared while Pop still plays. Otherwise the any-state transition could fire again as
        // soon as the clip's end led back to Slide.
        a->SetBool("Pop", false);
        eng.Frame(0.125f);  // 0.25 s into a twice-speed clip of 0.5 s
        EXPECT_EQ(a->CurrentState(), "Pop");
        eng.Frame(0.125f);  // its end: back to Slide, and the hat to the template's pose
        EXPECT_TRUE(rig->FindChild("Body/Hat")->IsActiveSelf());
        EXPECT_EQ(a->CurrentState(), "Slide");
        // The streamed part is evaluated only when the check fails, and then the list has a first
        // entry.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];

        EXPECT_FALSE(eng.GetResources().Load<AnimationClip>("Anim/Bad"));
        EXPECT_FALSE(eng.GetResources().Load<AnimatorController>("Anim/BadRig"));
        // Each failed load returns null and logs one error, so the entries are in the order of the
        // two loads.
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("Bad.anim.json"), std::string::npos);
        EXPECT_NE(errors[0].find("wobble"), std::string::npos);
        EXPECT_NE(errors[1].find("BadRig.controller.json"), std::string::npos);
    }
    fs::remove_all(root);
}
