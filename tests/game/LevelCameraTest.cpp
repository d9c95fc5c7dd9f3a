// The level camera: the follow between the ground line and the upper limit, the sideways moves,
// the intro pan and the view size fitted to the screen, on a real engine with the rig built from
// a template (so its fields are declared under the names level templates use).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/GameComponents.h"
#include "game/tower/LevelCamera.h"
#include "tests/game/ProfileTestSupport.h"

namespace roomhop::testing {
namespace {

constexpr float kStep = 1.0f / 60;

// Each Build call makes a fresh engine with one camera rig and a hero. Run then steps frames, and
// Position tells where the rig ended up.
class LevelCameraTest : public ::testing::Test {
protected:
    // A rig like a level's: the level camera on a parent of the main camera.
    void Build(const std::string& offset = "[0, 0, 0]", float speed = 1) {
        WriteFile(overlay.Path() / "Test/CameraRig.json", R"({
            "name": "Rig",
            "components": [ { "type": "LevelCamera", "_camera": {"ref": "Main Camera", "component": "Camera"},
                              "_offset": )" + offset + R"(, "_speed": )" +
                                                              std::to_string(speed) + R"( } ],
            "children": [ { "name": "Main Camera", "tag": "MainCamera",
                            "components": [ { "type": "Camera", "orthographicSize": 5 } ] } ] })");
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()};
        // Ends the previous engine before the next one is built; plain assignment would build the
        // new one while the old still lived.
        eng.reset();
        eng = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(eng->GetRegistry());
        auto rig = eng->GetResources().Load<engine::Template>("Test/CameraRig");
        ASSERT_TRUE(rig);
        engine::SceneObject* root = &engine::Instantiate(eng->GetScene(), *rig);
        root->GetTransform().SetPosition({0, 0, -10});
        camera = root->GetComponent<LevelCamera>();
        view = root->FindChild("Main Camera")->GetComponent<engine::Camera>();
        hero = &eng->GetScene().CreateObject("Hero");
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }

    glm::vec3 Position() const { return camera->GetTransform().GetPosition(); }
    void Run(float seconds) {
        // The small slack absorbs rounding in the sum, so half a second is 30 frames and not 31. A
        // part of a frame counts as a whole one: Run(0.08f) is 5 frames.
        for (float t = 0; t < seconds - 1e-4f; t += kStep)
            eng->Frame(kStep);
    }

    TempDataFolder data;
    TempDataFolder overlay;
    engine::LogCapture log;
    // Declared after the folders and the log, so it is destroyed before them. The three pointers
    // below point into its scene and are set anew by each Build.
    std::unique_ptr<engine::Engine> eng;
    LevelCamera* camera = nullptr;
    engine::Camera* view = nullptr;
    engine::SceneObject* hero = nullptr;
};

TEST_F(LevelCameraTest, FollowsTheHeroBetweenTheGroundLineAndTheUpperLimitButNeverSideways) {
    struct Case {
        const char* Name;
        float HeroY;
        float ExpectedY;
    };
    const Case cases[] = {{"below the ground line: looks at 0", -3, 0},
                          {"in between: looks at the hero", 2.5f, 2.5f},
                          {"above the limit: stops at 5", 9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Build("[0.5, 1, 0]");
        eng->Frame(kStep);
        camera->SetTarget(&hero->GetTransform());
        camera->SetUpperLimit(5);
        hero->GetTransform().SetPosition({7, c.HeroY, 0});
        // At speed 1 a frame closes 1/60 of the gap, so after 1200 frames far less than the
        // tolerance is left.
        Run(20);
        // The offset is added to the looked-at point; x keeps to the looked-at x (0), not the hero.
        EXPECT_NEAR(Position().x, 0.5f, 1e-3f);
        EXPECT_NEAR(Position().y, c.ExpectedY + 1, 1e-3f);
        EXPECT_FLOAT_EQ(Position().z, -10);
    }
}

TEST_F(LevelCameraTest, EachFrameClosesItsShareOfTheGapAndALongFrameSnaps) {
    Build();
    eng->Frame(kStep);
    camera->SetTarget(&hero->GetTransform());
    hero->GetTransform().SetPosition({0, 3, 0});
    eng->Frame(kStep);
    EXPECT_NEAR(Position().y, 3.0f / 60, 1e-5f) << "speed 1 at 60 frames a second closes 1/60";

    // A frame longer than a second (the engine lets one through when its cap allows it) lands on
    // the desired point instead of overshooting it.
    eng->GetTime().MaximumDeltaTime = 2;
    // The share is 1.5 times speed 1, held to 1; taken as it is, it would carry y from 0.05 to
    // about 4.48.
    eng->Frame(1.5f);
    EXPECT_FLOAT_EQ(Position().y, 3);
}

TEST_F(LevelCameraTest, MovePlaceXAtOnceOrOverASecondWithTheFollowResting) {
    Build();
    eng->Frame(kStep);
    camera->SetTarget(&hero->GetTransform());
    camera->MovePlaceX(4, true);
    EXPECT_EQ(Position(), glm::vec3(4, 0, -10));
    EXPECT_FALSE(camera->IsBusy());

    hero->GetTransform().SetPosition({0, 2, 0});
    camera->MovePlaceX(-6, false);
    EXPECT_TRUE(camera->IsBusy());
    Run(0.5f);
    // The way from 4 to -6 is 10 units, so half of it ends at -1; the tolerance covers a little
    // more than one frame's 0.17 units.
    EXPECT_NEAR(Position().x, -1, 0.2f) << "linear: half-way after half a second";
    EXPECT_FLOAT_EQ(Position().y, 0) << "no follow while the move runs";
    Run(0.55f);
    EXPECT_FALSE(camera->IsBusy());
    EXPECT_FLOAT_EQ(Position().x, -6);
    Run(1);
    // A second of following closes roughly 63% of the gap of 2, so 0.5 is passed with room to
    // spare.
    EXPECT_GT(Position().y, 0.5f) << "the follow is back";
    EXPECT_FLOAT_EQ(Position().x, -6);
}

TEST_F(LevelCameraTest, IntroToTheSamePlaceEndsAfterATenthOfASecond) {
    Build();
    eng->Frame(kStep);
    int ends = 0;
    // The points are 0.05 apart, which counts as the same place, so the camera never sets off for
    // the second one.
    camera->ShowIntro({2, 1, 0}, {2.05f, 1, 0}, [&] { ++ends; });
    EXPECT_EQ(Position(), glm::vec3(2, 0, -10)) << "placed at the start's x at once";
    // 5 frames, or 0.083 s; the next Run adds 3 and passes the tenth of a second.
    Run(0.08f);
    EXPECT_EQ(ends, 0);
    Run(0.05f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(camera->IsBusy());
    EXPECT_EQ(Position(), glm::vec3(2, 0, -10));
}

TEST_F(LevelCameraTest, IntroOverFortyUnitsPausesGoesOutPausesAndComesBack) {
    Build("[0.5, 0, 0]");
    eng->Frame(kStep);
    camera->SetTarget(&hero->GetTransform());
    hero->GetTransform().SetPosition({0, 3, 0});
    int ends = 0;
    camera->ShowIntro({0, 0, 0}, {40, 0, 0}, [&] { ++ends; });
    EXPECT_TRUE(camera->IsBusy());

    // Checkpoints inside each phase: 0.5 s pause, 5 s out, 0.5 s pause, 5 s back (8 units a second).
    struct Point {
        float At;
        float X;
    };
    // Forty units at 8 a second take 5 s, so the phases end at 0.5, 5.5, 6 and 11 s. X includes
    // the offset of 0.5: at 3.0 s the camera has been moving for 2.5 s, which gives 20 + 0.5. The
    // tolerance of 0.35 is a bit over two frames of movement.
    const Point points[] = {{0.4f, 0.5f},   {3.0f, 20.5f}, {5.45f, 40.1f}, {5.7f, 40.5f},
                            {5.95f, 40.5f}, {8.5f, 20.5f}, {10.9f, 1.3f}};
    float now = 0;
    for (const Point& p : points) {
        // Runs only the time since the last checkpoint, so At counts from the start of the intro.
        Run(p.At - now);
        now = p.At;
        SCOPED_TRACE("at " + std::to_string(p.At) + " s");
        EXPECT_NEAR(Position().x, p.X, 0.35f);
        EXPECT_FLOAT_EQ(Position().y, 0) << "the follow rests during the pan";
        EXPECT_EQ(ends, 0);
    }
    Run(11.1f - now);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(camera->IsBusy());
    EXPECT_FLOAT_EQ(Position().x, 0.5f);
    Run(1);
    EXPECT_GT(Position().y, 1) << "the follow is back";
}

TEST_F(LevelCameraTest, ANewIntroStopsTheRunningOneEvenInItsPause) {
    Build();
    eng->Frame(kStep);
    int firstEnds = 0, secondEnds = 0;
    camera->ShowIntro({0, 0, 0}, {40, 0, 0}, [&] { ++firstEnds; });
    Run(5.75f);  // out, in the pause before the way back
    camera->ShowIntro({100, 0, 0}, {100, 0, 0}, [&] { ++secondEnds; });
    // Longer than the 0.25 s of pause and 5 s of return the first intro had left, so a leftover of
    // it would show in x and in firstEnds.
    Run(7);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(secondEnds, 1);
    EXPECT_FLOAT_EQ(Position().x, 100) << "the first intro's way back never set off";
}

TEST_F(LevelCameraTest, ViewSizeFollowsTheAspectOnlyWhenItMovesByATenth) {
    Build();
    eng->Frame(kStep);
    // The aspect is height over width, here 1920 / 1080, and the size is 9.4 at an aspect of 1.77.
    EXPECT_NEAR(view->GetOrthographicSize(), 1920.0f / 1080 / 1.77f * 9.4f, 1e-4f);
    EXPECT_NEAR(view->GetOrthographicSize(), 9.44f, 0.01f);

    // The change is 1.852 - 1.778 = 0.074.
    eng->GetScreen().Height = 2000;  // aspect 1.85: under a tenth away
    eng->Frame(kStep);
    EXPECT_NEAR(view->GetOrthographicSize(), 9.44f, 0.01f);

    eng->GetScreen().Height = 2160;  // aspect 2
    eng->Frame(kStep);
    EXPECT_NEAR(view->GetOrthographicSize(), 2 / 1.77f * 9.4f, 1e-4f);

    // Width and height both change before the next frame, so the camera sees one step, from 2 to
    // 0.5625.
    eng->GetScreen().Width = 1920;  // turned to landscape
    eng->GetScreen().Height = 1080;
    eng->Frame(kStep);
    EXPECT_NEAR(view->GetOrthographicSize(), 0.5625f / 1.77f * 9.4f, 1e-4f);
}

TEST_F(LevelCameraTest, InstanceFindsTheSceneCameraAndForgetsADestroyedOne) {
    Build();
    EXPECT_EQ(LevelCamera::Instance(), camera);
    // Destroys the object at once; Instance must then return null rather than a pointer to the
    // dead camera.
    eng->GetScene().DestroyImmediate(camera->GetSceneObject());
    EXPECT_EQ(LevelCamera::Instance(), nullptr);
}

}  // namespace
}  // namespace roomhop::testing
