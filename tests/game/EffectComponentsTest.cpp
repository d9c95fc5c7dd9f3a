// The small scenery and effect behaviours on a real headless engine: the sine movers at inner
// times, spins and timed removal under pause (game time against real time), sizes kept under
// a scaled parent, scaling by distance, the animator speed set-up, and presses on a handler.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/GameComponents.h"
#include "game/effects/AnimationSinMove.h"
#include "game/effects/AnimationSinRotate.h"
#include "game/effects/AnimatorPlaySpeed.h"
#include "game/effects/ClickHandler.h"
#include "game/effects/DestroyTimer.h"
#include "tests/engine/UiTestSupport.h"
#include "tests/game/ProfileTestSupport.h"

namespace roomhop::testing {
namespace {

constexpr float kDt = 1.0f / 60;

// Euler angles read back from 0 to 360, while a sine swings to both sides of zero: 350 becomes
// -10, and 180 stays 180.
float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

// Effects are set up from templates, so each case is built from the JSON a designer would write.
class EffectComponentsTest : public ::testing::Test {
protected:
    // The overlay is a second asset root, so the files a test writes there load by name like the
    // game's own assets.
    EffectComponentsTest() {
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {std::filesystem::path(ROOMHOP_ASSETS_DIR), overlay.Path()};
        eng = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(eng->GetRegistry());
    }
    // Writes a template file, loads it and instantiates it, under the parent if there is one. The
    // components text is a comma-separated list without its brackets; the extra text goes in after
    // that list and so has to begin with a comma.
    engine::SceneObject& Spawn(const std::string& components, engine::SceneObject* parent = nullptr,
                               const std::string& more = "") {
        // A new name for each call, so that a template loaded earlier under the same name cannot
        // be handed back.
        const std::string name = "Test/Effect" + std::to_string(++count);
        WriteFile(overlay.Path() / (name + ".json"),
                  R"({"name": "Effect", "components": [)" + components + "]" + more + "}");
        auto prototype = eng->GetResources().Load<engine::Template>(name);
        EXPECT_TRUE(prototype);
        engine::SceneObject& o =
            parent ? engine::Instantiate(eng->GetScene(), *prototype, engine::Placement::Under(*parent))
                   : engine::Instantiate(eng->GetScene(), *prototype);
        // Looks at all errors captured so far, so a test that expects an error has to spawn its
        // objects before the error is logged.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        return o;
    }
    // Counts real time: frames are stepped under a pause too. The small margin absorbs float
    // rounding, which could otherwise leave the sum just short of the goal and add a frame; 0.5 s
    // is meant to be 30 frames.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt)
            eng->Frame(kDt);
    }
    double GameTime() const { return eng->GetTime().GameTime; }
    void Pause(bool paused) { eng->GetTime().TimeScale = paused ? 0 : 1; }

    TempDataFolder data;
    TempDataFolder overlay;
    // Declared before the engine and so destroyed after it: the capture covers the engine from
    // start to end.
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> eng;
    int count = 0;
};

// The mover has to add its swing to wherever the object is, not to a position remembered at the
// start. With a resting height of 5 and the game clock at 0.5 s, y is 5 + sin(1) = 5.84; a push of
// 1 then moves the centre to 6 and leaves the phase alone.
TEST_F(EffectComponentsTest, SineMoverSwingsAboutWhereItIsEvenWhenSomethingElseMovesIt) {
    engine::SceneObject& o =
        Spawn(R"({"type": "AnimationSinMove", "_speed": 2, "_maxDistance": 1, "_axis": [0, 1, 0]})");
    o.GetTransform().SetLocalPosition({0, 5, 0});
    Run(0.5f);
    EXPECT_NEAR(o.GetTransform().GetLocalPosition().y, 5 + std::sin(2 * GameTime()), 1e-4);
    o.GetTransform().SetLocalPosition(o.GetTransform().GetLocalPosition() +
                                      glm::vec3(3, 1, 0));  // pushed aside
    Run(0.3f);
    EXPECT_NEAR(o.GetTransform().GetLocalPosition().y, 6 + std::sin(2 * GameTime()), 1e-4);
    EXPECT_NEAR(o.GetTransform().GetLocalPosition().x, 3, 1e-5);
    // 200 frames are 3.3 s, a little more than one full swing of 3.14 s, so an error that builds
    // up from frame to frame would carry y out of its range.
    for (int frame = 0; frame < 200; ++frame) {
        eng->Frame(kDt);
        EXPECT_LE(std::abs(o.GetTransform().GetLocalPosition().y - 6), 1.0001f);
    }

    // At speed 0 the sine stays 0, and the position must come through a second of frames exactly
    // unchanged.
    engine::SceneObject& still =
        Spawn(R"({"type": "AnimationSinMove", "_speed": 0, "_maxDistance": 1, "_axis": [0, 1, 0]})");
    still.GetTransform().SetLocalPosition({1, 2, 3});
    Run(1);
    EXPECT_EQ(still.GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(EffectComponentsTest, SineRotatorRocksAboutItsAxisAndItsSettersTakeEffectNextFrame) {
    engine::SceneObject& o =
        Spawn(R"({"type": "AnimationSinRotate", "_speed": 3, "_maxAngle": 30, "_axis": [0, 0, 1]})");
    Run(0.4f);
    EXPECT_NEAR(Signed(o.GetTransform().GetLocalEulerAngles().z), 30 * std::sin(3 * GameTime()), 1e-3);
    // The angle is worked out anew from the game clock each frame, so new settings make it jump
    // instead of easing over: at about 0.42 s it goes to 10 * sin(0.42), near 4 degrees, from
    // almost 28.
    auto* rock = o.GetComponent<AnimationSinRotate>();
    rock->SetMaxAngle(10);
    rock->SetSpeed(1);
    eng->Frame(kDt);
    EXPECT_NEAR(Signed(o.GetTransform().GetLocalEulerAngles().z), 10 * std::sin(GameTime()), 1e-3);
}

TEST_F(EffectComponentsTest, RotatorTurnsInGameTimeOrWithUnscaledInRealTimeThroughAPause) {
    struct Case {
        const char* Name;
        bool Unscaled;
        bool Paused;
        float Expected;
    };
    const Case cases[] = {{"game time, running", false, false, 45},
                          {"game time, paused: stands still", false, true, 0},
                          {"real time, running", true, false, 45},
                          {"real time, paused: keeps turning", true, true, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::SceneObject& o =
            Spawn(std::string(R"({"type": "Rotator", "_axis": [0, 0, 90], "_unscaled": )") +
                  (c.Unscaled ? "true" : "false") + "}");
        // Run before the start angle is read, so that what the first frame turns is left out of
        // the difference. After it, 90 degrees a second for 0.5 s make 45.
        eng->Frame(kDt);  // its first frame
        const float start = o.GetTransform().GetEulerAngles().z;
        Pause(c.Paused);
        Run(0.5f);
        Pause(false);
        EXPECT_NEAR(o.GetTransform().GetEulerAngles().z - start, c.Expected, 0.01f);
        eng->GetScene().DestroyImmediate(o);
    }
}

TEST_F(EffectComponentsTest, TimedRemovalCountsGameTimeAndWaitsOutAPause) {
    const char* components[] = {R"({"type": "DestroyTimer", "_destroyTime": 0.5})",
                                R"({"type": "DestroyByTime", "_time": 0.5})"};
    for (const char* c : components) {
        SCOPED_TRACE(c);
        // A Ref turns false once its object is destroyed, where a plain reference would dangle.
        // The checks sit at 0.45 s and 0.55 s, three frames to either side of the limit.
        engine::Ref<engine::SceneObject> o = Spawn(c);
        Run(0.45f);
        EXPECT_TRUE(o);
        Run(0.1f);
        EXPECT_FALSE(o);

        engine::Ref<engine::SceneObject> paused = Spawn(c);
        eng->Frame(kDt);
        Pause(true);
        // Ten times the limit in real time, none of it in game time, so the object has to be there
        // still.
        Run(5);
        EXPECT_TRUE(paused);
        Pause(false);
        Run(0.55f);
        EXPECT_FALSE(paused);
    }
}

TEST_F(EffectComponentsTest, DestroyTimerInitRestartsTheCount) {
    engine::SceneObject& o = Spawn(R"({"type": "DestroyTimer", "_destroyTime": 0.1})");
    engine::Ref<engine::SceneObject> ref = o;
    // Replaces the template's 0.1 s. Without the restart the object would be gone long before the
    // check at 0.45 s.
    o.GetComponent<DestroyTimer>()->Init(0.5f);
    Run(0.45f);
    EXPECT_TRUE(ref);
    Run(0.1f);
    EXPECT_FALSE(ref);
}

// The world size is parent scale times local scale, so under a parent at 2 the local scale has to
// be halved: (3, 1, 2) becomes (1.5, 0.5, 1).
TEST_F(EffectComponentsTest, KeepSizeHoldsTheFirstWorldSizeUnderAParentThatDoublesItsScale) {
    engine::SceneObject& parent = eng->GetScene().CreateObject("Parent");
    engine::SceneObject& o = Spawn(R"({"type": "KeepSize"})", &parent);
    // Set after spawning but before the first frame; this is the size the component has to hold.
    o.GetTransform().SetLocalScale({3, 1, 2});
    eng->Frame(kDt);
    parent.GetTransform().SetLocalScale(glm::vec3(2));
    // Several frames: a correction measured against its own last correction flips every frame.
    for (int frame = 0; frame < 4; ++frame) {
        eng->Frame(kDt);
        EXPECT_EQ(o.GetTransform().GetLocalScale(), glm::vec3(1.5f, 0.5f, 1));
        EXPECT_EQ(o.GetTransform().GetLossyScale(), glm::vec3(3, 1, 2));
    }
    // No local scale can give a size under a zero parent, and dividing by it would leave
    // infinities. The remembered size has to survive this, so that (3, 1, 2) is back once the
    // parent is at 1.
    parent.GetTransform().SetLocalScale(glm::vec3(0));  // a pop-in from nothing
    eng->Frame(kDt);
    parent.GetTransform().SetLocalScale(glm::vec3(1));
    eng->Frame(kDt);
    EXPECT_EQ(o.GetTransform().GetLocalScale(), glm::vec3(3, 1, 2));
}

// The distance is measured from where the target stood at the start, (1, 1, 0), and is capped at
// 2. A distance of 0.5 gives 1 + (3 - 1) * 0.5 / 2 = 1.5. The target is a child of the object
// being scaled, so its local position counts; in world space each rescale would move the target
// and change the next result.
TEST_F(EffectComponentsTest, RescaleByDistanceGoesFromTheStartScaleToTheEndScale) {
    engine::SceneObject& o = Spawn(R"({"type": "RescaleDependOnDistance", "_target": {"ref": "Target"},
                                       "_maxTargetDistance": 2, "_autoStartTargetPos": true,
                                       "_scaleFrom": 1, "_scaleTo": 3})",
                                   nullptr, R"(, "children": [{"name": "Target", "position": [1, 1, 0]}])");
    engine::Transform& target = o.FindChild("Target")->GetTransform();
    struct Case {
        glm::vec3 TargetAt;
        float Expected;
    };
    const Case cases[] = {
        {{1, 1, 0}, 1}, {{2, 1, 0}, 2}, {{1, 3, 0}, 3}, {{9, 9, 0}, 3}, {{1, 1.5f, 0}, 1.5f}};
    for (const Case& c : cases) {
        target.SetLocalPosition(c.TargetAt);
        eng->Frame(kDt);
        EXPECT_FLOAT_EQ(o.GetTransform().GetLocalScale().x, c.Expected)
            << c.TargetAt.x << ", " << c.TargetAt.y;
        EXPECT_EQ(o.GetTransform().GetLocalScale(), glm::vec3(c.Expected));
    }
}

// The clip takes x from 0 to 4 in 2 s. A start at 0.25 is 0.5 s in, where x is 1; half a second
// later it is 2, and enabling the object again takes it back to 1. The entry state has no clip, so
// the movement can come only from Slide.
TEST_F(EffectComponentsTest, AnimatorPlayPercentStartsTheStatePartWayThroughEachTimeItIsEnabled) {
    WriteFile(overlay.Path() / "Test/Slide.anim.json", R"({"length": 2, "loop": true, "curves": [
        {"path": "Part", "property": "position", "keys": [[0, [0, 0]], [2, [4, 0]]]}]})");
    WriteFile(overlay.Path() / "Test/Slide.controller.json", R"({"entry": "Rest", "states": [
        {"name": "Rest"}, {"name": "Slide", "clip": "Test/Slide"}]})");
    engine::SceneObject& o = Spawn(R"({"type": "Animator", "controller": {"asset": "Test/Slide"}},
                                      {"type": "AnimatorPlayPercent", "_animator": {"ref": "", "component": "Animator"},
                                       "_name": "Slide", "_time": 0.25})",
                                   nullptr, R"(, "children": [{"name": "Part"}])");
    const engine::Transform& part = o.FindChild("Part")->GetTransform();
    EXPECT_NEAR(part.GetLocalPosition().x, 1, 1e-4f);  // posed at once, a quarter through
    Run(0.5f);
    EXPECT_NEAR(part.GetLocalPosition().x, 2, 1e-3f);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_NEAR(part.GetLocalPosition().x, 1, 1e-4f);
}

// Spawn has already checked that nothing was logged, so the search for the animator comes later,
// in the frames. Twelve frames with one error show that it is not repeated; the object itself
// stays.
TEST_F(EffectComponentsTest, AnimatorSpeedWithoutAnAnimatorLogsOnceAndRemovesItselfOnly) {
    engine::SceneObject& o = Spawn(R"({"type": "AnimatorPlaySpeed", "_speed": 2})");
    engine::Ref<engine::SceneObject> ref = o;
    Run(0.2f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("No animator on "), std::string::npos);
    EXPECT_TRUE(ref);
    EXPECT_EQ(o.GetComponent<AnimatorPlaySpeed>(), nullptr);
}

class ClickHandlerTest : public uitest::UiFixture {};

// The first press is at the middle of a 1080 x 1920 screen, where the panel is centred and reaches
// 200 to each side. The icon at (100, 100) lies inside it, so a tap there has to pass from child
// to panel; x = 450 is outside.
TEST_F(ClickHandlerTest, APressOnTheObjectOrItsChildrenRaisesTheEventAtOnce) {
    engine::Canvas& canvas = MakeCanvas("Canvas");
    engine::Image& panel = ImageAt("Panel", canvas.GetSceneObject(), {0, 0}, {400, 400});
    ImageAt("Icon", panel.GetSceneObject(), {100, 100}, {50, 50});
    auto& handler = panel.GetSceneObject().AddComponent<ClickHandler>();
    int clicks = 0;
    handler.OnClickEvent.Connect(handler, [&clicks] { ++clicks; });
    engine.Frame(kDt);

    input.PushPointerDown(540, 960);  // a press, no release yet
    engine.Frame(kDt);
    EXPECT_EQ(clicks, 1);
    input.PushPointerUp(540, 960);
    engine.Frame(kDt);
    EXPECT_EQ(clicks, 1);  // the release adds nothing
    Tap({100, 100});       // on the child
    EXPECT_EQ(clicks, 2);
    Tap({450, 0});  // beside the panel
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace roomhop::testing
