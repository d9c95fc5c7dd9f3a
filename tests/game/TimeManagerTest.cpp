/*
 * Drives the time manager by feeding the engine frames of chosen length and reading back the
 * engine's time scale, delta time and fixed step. It covers how pause, slow motion and a set scale
 * override one another, and which delays go on during a pause. The frame rate reading is checked
 * with frames of different lengths, and the clock with a replaceable time source.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/runtime/Engine.h"
#include "game/services/ServiceComponents.h"
#include "game/services/TimeManager.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

class TimeManagerTest : public ::testing::Test {
protected:
    TimeManagerTest() {
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        engine = std::make_unique<engine::Engine>(settings);
        RegisterServiceComponents(engine->GetRegistry());
        // Asked for after the service components are registered. This call also settles the scale
        // that a resume goes back to, so tests change the scale only afterwards.
        time = TimeManager::Instance();
    }
    // Real seconds in frames of `dt`.
    void Run(float seconds, float dt = 0.1f) {
        // The small margin absorbs rounding in the summed steps: 0.5 s at 0.1 s is meant to be
        // five frames, and a sum landing just under 0.5 would add a sixth.
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            engine->Frame(dt);
    }
    float Scale() const { return engine->GetTime().TimeScale; }
    float PhysicsStep() const { return engine->GetTime().FixedDeltaTime; }

    TempDataFolder data;
    std::unique_ptr<engine::Engine> engine;
    TimeManager* time = nullptr;
};

TEST_F(TimeManagerTest, PauseThenResumeGoesBackToTheStartScaleAndStep) {
    ASSERT_NE(time, nullptr);
    const float step = PhysicsStep();
    time->SetTimeScale(0.5f);
    // A single frame, enough for the frame step to pass the set scale on to the engine.
    Run(0.1f);
    EXPECT_FLOAT_EQ(Scale(), 0.5f) << "the frame step applies the scale";
    time->SetPause(true);
    EXPECT_FLOAT_EQ(Scale(), 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Scale(), 0) << "the paused scale is the one the frame step keeps";
    EXPECT_FLOAT_EQ(engine->GetTime().DeltaTime, 0);
    time->SetPause(false);
    EXPECT_FLOAT_EQ(Scale(), 1) << "the scale at creation, not the one set later";
    EXPECT_FLOAT_EQ(PhysicsStep(), step);
    Run(0.2f);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(TimeManagerTest, SlowMotionRunsItsRealSecondsThenEnds) {
    const float step = PhysicsStep();
    time->SlowMo(2, 0.25f);
    EXPECT_FLOAT_EQ(Scale(), 0.25f);
    EXPECT_FLOAT_EQ(PhysicsStep(), step * 0.25f);
    // Nineteen frames make 1.9 real seconds, just inside the 2. Each has a delta of 0.1 * 0.25 =
    // 0.025.
    Run(1.9f);
    EXPECT_FLOAT_EQ(engine->GetTime().DeltaTime, 0.025f) << "a quarter speed for 2 real seconds";
    EXPECT_FLOAT_EQ(PhysicsStep(), step * 0.25f);
    // Now 2.2 real seconds in. Had the length been counted in scaled time, only about 0.5 s would
    // have passed and the scale would still be 0.25.
    Run(0.3f);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(PhysicsStep(), step);
}

TEST_F(TimeManagerTest, SlowMotionNeedsAPositiveScaleAndAGameThatRuns) {
    time->SlowMo(2, 0);
    EXPECT_FLOAT_EQ(Scale(), 1);
    time->SlowMo(2, -1);
    EXPECT_FLOAT_EQ(Scale(), 1);
    time->SetPause(true);
    // Even a valid scale is refused while paused; otherwise the call would set the game going
    // again.
    time->SlowMo(2, 0.25f);
    EXPECT_FLOAT_EQ(Scale(), 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Scale(), 0);
}

TEST_F(TimeManagerTest, PauseDuringSlowMotionEndsItForGood) {
    const float step = PhysicsStep();
    time->SlowMo(2, 0.25f);
    Run(0.5f);
    time->SetPause(true);
    EXPECT_FLOAT_EQ(Scale(), 0);
    EXPECT_FLOAT_EQ(PhysicsStep(), step);
    // 3.5 real seconds after the start, well past the 2 at which the slow motion would have ended
    // and restored the scale.
    Run(3);
    EXPECT_FLOAT_EQ(Scale(), 0) << "the slow motion's end does not unpause";
}

TEST_F(TimeManagerTest, ScaledDelaysWaitOutAPauseUnscaledOnesDoNot) {
    int scaled = 0, unscaled = 0;
    time->ScaledTweenDelay(1, [&] { ++scaled; });
    time->UnscaledTweenDelay(1, [&] { ++unscaled; });
    time->SetPause(true);
    // Real time passes the one-second mark while scaled time stands still, so only one of the two
    // callbacks runs.
    Run(1.5f);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    Run(5);
    EXPECT_EQ(scaled, 0) << "waits while paused, however long";
    time->SetPause(false);
    // 0.8 s of running time is still short of 1; the further 0.4 s makes 1.2 and the callback runs
    // once.
    Run(0.8f);
    EXPECT_EQ(scaled, 0);
    Run(0.4f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 1);
}

TEST_F(TimeManagerTest, FrameRateIsCriticalAtTenAndBelow) {
    const struct {
        float Fps;
        bool Critical;
    } cases[] = {{10, true}, {10.5f, false}, {8, true}, {60, false}};
    for (const auto& c : cases) {
        Run(1.2f, 1 / c.Fps);
        EXPECT_NEAR(time->GetCurrentFps(), c.Fps, 1e-3) << c.Fps;
        EXPECT_EQ(time->IsFpsCritical(), c.Critical) << c.Fps;
    }
    time->SetPause(true);
    // These frames are 0.1 s long and would read as 10 a second if counted; the 60 of the last
    // case must remain.
    Run(1);
    EXPECT_NEAR(time->GetCurrentFps(), 60, 1e-3) << "paused frames say nothing about the rate";
}

TEST_F(TimeManagerTest, NowTicksOnceASecondAndRefreshesOnResume) {
    using namespace std::chrono;
    const system_clock::time_point start = sys_days{2024y / 6 / 4} + 9h;
    system_clock::time_point clock = start;
    // The lambda reads the local variable by reference, so assigning to it moves the manager's
    // time.
    time->SetClock([&] { return clock; });
    Run(1.1f);
    EXPECT_EQ(time->GetNow(), start);
    EXPECT_EQ(time->GetNowUnixSeconds(), duration_cast<seconds>(start.time_since_epoch()).count());

    clock = start + 100s;
    // No frame runs between the clock's change and these two calls, so a tick cannot be what
    // refreshes the time.
    engine->NotifyAppPause(true);
    EXPECT_EQ(time->GetNow(), start) << "not on pause";
    engine->NotifyAppPause(false);
    EXPECT_EQ(time->GetNow(), start + 100s) << "the resume time at once";
    EXPECT_EQ(time->GetNowUnixSeconds(), duration_cast<seconds>(start.time_since_epoch()).count())
        << "whole seconds wait for the next tick";
    Run(1.1f);
    EXPECT_EQ(time->GetNowUnixSeconds(), duration_cast<seconds>((start + 100s).time_since_epoch()).count());
}

}  // namespace
