/*
 * Checks coroutine tasks that components start and the engine's scheduler resumes. StartTask runs
 * a routine up to its first wait; after that, engine frames resume it whenever its wait is over,
 * until it returns, throws, is stopped or loses its owner. Runner and Rude supply the routines and
 * record progress in public fields, while a global count of guard destructors shows when routines
 * were freed. Tests that run several cases or end an engine build their own instead of using the
 * fixture's.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/TaskWaits.h"

using namespace engine;

namespace {

// Counts coroutine frames freed: a guard lives in each routine's frame.
int g_framesFreed = 0;
struct FrameGuard {
    // The guard is a local of the routine, so it exists only once the body has begun. A routine
    // freed before it starts is not counted.
    ~FrameGuard() { ++g_framesFreed; }
};

class Runner : public Component {
public:
    std::vector<std::string> Steps;
    int Ticks = 0;
    bool Flag = false;
    std::function<void(Runner&)> OnFrameAction;

    // Never returns by itself, so its frame is freed only when the task is stopped or its owner or
    // engine goes. Ticks is one for the start plus one for each frame that resumes it.
    Task Ticker() {
        FrameGuard guard;
        for (;;) {
            ++Ticks;
            co_await NextFrame();
        }
    }
    Task Seconds(float s, bool real) {
        FrameGuard guard;
        Steps.push_back("begin");
        if (real)
            co_await WaitRealSeconds(s);
        else
            co_await WaitSeconds(s);
        Steps.push_back("end");
    }
    Task UntilFlag() {
        Steps.push_back("waiting");
        // The condition reads the Runner through this, so it must not be asked once the Runner is
        // gone.
        co_await WaitUntil([this] { return Flag; });
        Steps.push_back("flag");
    }
    Task Inner(bool fail) {
        Steps.push_back("inner start");
        co_await NextFrame();
        if (fail) throw std::runtime_error("inner failed");
        Steps.push_back("inner end");
    }
    Task Outer(bool fail, bool catchIt) {
        FrameGuard guard;
        Steps.push_back("outer start");
        if (catchIt) {
            try {
                co_await Inner(fail);
            } catch (const std::exception& e) {
                Steps.push_back(std::string("caught ") + e.what());
            }
        } else {
            co_await Inner(fail);
        }
        // A wait of its own after Inner, so a test can tell the frame in which Inner ended from
        // the one in which Outer ends.
        co_await NextFrame();
        Steps.push_back("outer end");
    }
    // The frame holds a copy of the pointer from creation on, started or not.
    Task Holds(std::shared_ptr<int> held) {
        ++Ticks;
        co_await NextFrame();
    }
    Task Throws() {
        FrameGuard guard;
        // Waits first so that the exception leaves while the scheduler is resuming the task, not
        // inside StartTask.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }

protected:
    void OnFrame() override {
        if (OnFrameAction) OnFrameAction(*this);
    }
};

class TaskSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { g_framesFreed = 0; }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
    Runner& MakeRunner(const std::string& name = "Runner") {
        return scene.CreateObject(name).AddComponent<Runner>();
    }

    Engine engine;
    Scene& scene = engine.GetScene();
    TaskScheduler& tasks = engine.GetTasks();
};

TEST_F(TaskSchedulerTest, RunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
    Runner& r = MakeRunner();
    r.StartTask(r.Ticker());
    EXPECT_EQ(r.Ticks, 1);
    Frames(3);
    EXPECT_EQ(r.Ticks, 4);
}

TEST_F(TaskSchedulerTest, AWaitBegunDuringAFrameNeverEndsInThatFrame) {
    // Started in OnFrame (before the task phase): the next-frame wait ends in the next frame.
    Runner& r = MakeRunner();
    engine.Frame(0.1f);
    r.OnFrameAction = [](Runner& self) {
        self.StartTask(self.Ticker());
        self.OnFrameAction = nullptr;
    };
    engine.Frame(0.1f);
    // StartTask made the first tick. A second one here would mean that the same frame's task phase
    // had already ended the wait.
    EXPECT_EQ(r.Ticks, 1);
    engine.Frame(0.1f);
    EXPECT_EQ(r.Ticks, 2);
}

struct TimedWaitCase {
    const char* Name;
    bool Real;
    float Seconds;
    float TimeScale;
    int FramesUntilEnd;  // frames of 0.1 s real time; -1: still waiting after 50
};

TEST_F(TaskSchedulerTest, TimedWaitsCountGameOrRealTime) {
    // With frames of 0.1 s, half speed adds 0.05 s of game time each, so 0.5 s takes 10 frames. At
    // scale 0 game time stands still, while the real-time wait still takes 5. A wait of zero ends
    // no sooner than the next frame.
    const TimedWaitCase cases[] = {
        {"game seconds", false, 0.5f, 1, 5},
        {"game seconds at half speed", false, 0.5f, 0.5f, 10},
        {"game seconds while paused", false, 0.5f, 0, -1},
        {"real seconds while paused", true, 0.5f, 0, 5},
        {"zero seconds is one frame", false, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine e;
        Runner& r = e.GetScene().CreateObject("R").AddComponent<Runner>();
        e.SetTimeScale(c.TimeScale);
        r.StartTask(r.Seconds(c.Seconds, c.Real));
        int frames = 0;
        // Two steps mean the routine has ended. The cap of 50 stops the paused case, which would
        // loop forever.
        while (r.Steps.size() < 2 && frames < 50) {
            e.Frame(0.1f);
            ++frames;
        }
        EXPECT_EQ(r.Steps.size() == 2 ? frames : -1, c.FramesUntilEnd);
    }
}

TEST_F(TaskSchedulerTest, PauseHoldsAGameTimeWaitUntilTimeMovesAgain) {
    Runner& r = MakeRunner();
    r.StartTask(r.Seconds(0.3f, false));
    Frames(2);  // 0.2 s gone
    engine.SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(r.Steps.size(), 1u);
    engine.SetTimeScale(1);
    // 0.2 s counted before the pause and nothing during it, so one frame of 0.1 s completes the
    // 0.3 s.
    Frames(1);
    EXPECT_EQ(r.Steps.back(), "end");
}

TEST_F(TaskSchedulerTest, WaitUntilAsksOnceAFrameFromTheNextFrame) {
    Runner& r = MakeRunner();
    r.Flag = true;  // already true: still waits for the next frame
    r.StartTask(r.UntilFlag());
    EXPECT_EQ(r.Steps, (std::vector<std::string>{"waiting"}));
    engine.Frame(0.1f);
    EXPECT_EQ(r.Steps.back(), "flag");

    r.Steps.clear();
    r.Flag = false;
    r.StartTask(r.UntilFlag());
    Frames(5);
    EXPECT_EQ(r.Steps.size(), 1u);
    r.Flag = true;
    Frames(1);
    EXPECT_EQ(r.Steps.back(), "flag");
}

TEST_F(TaskSchedulerTest, NestedRoutinesRunInsideTheirCaller) {
    Runner& r = MakeRunner();
    const TaskHandle h = r.StartTask(r.Outer(false, false));
    EXPECT_EQ(r.Steps, (std::vector<std::string>{"outer start", "inner start"}));
    // Inner ends and Outer goes on within this one frame, up to Outer's own wait. That is why the
    // handle still counts as running.
    Frames(1);
    EXPECT_EQ(r.Steps.back(), "inner end");
    EXPECT_TRUE(tasks.IsRunning(h));
    Frames(1);
    EXPECT_EQ(r.Steps.back(), "outer end");
    EXPECT_FALSE(tasks.IsRunning(h));
    EXPECT_EQ(g_framesFreed, 1);
}

TEST_F(TaskSchedulerTest, AnExceptionInANestedRoutineReachesItsCaller) {
    Runner& r = MakeRunner();
    r.StartTask(r.Outer(true, true));
    Frames(2);
    EXPECT_EQ(r.Steps,
              (std::vector<std::string>{"outer start", "inner start", "caught inner failed", "outer end"}));
}

TEST_F(TaskSchedulerTest, AnEscapingExceptionIsLoggedAndEndsOnlyThatTask) {
    LogCapture log;
    Runner& bad = MakeRunner("Bad");
    Runner& good = MakeRunner("Good");
    const TaskHandle h = bad.StartTask(bad.Throws());
    bad.StartTask(bad.Outer(true, false));
    good.StartTask(good.Ticker());
    Frames(3);
    EXPECT_FALSE(tasks.IsRunning(h));
    EXPECT_EQ(good.Ticks, 4);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_NE(errors[0].find("Bad"), std::string::npos);
    EXPECT_NE(errors[1].find("inner failed"), std::string::npos);
    // One guard from Throws and one from Outer. The good task is still waiting, so its guard is
    // not counted.
    EXPECT_EQ(g_framesFreed, 2);
}

TEST_F(TaskSchedulerTest, StoppingByHandleOrAllFreesTheFrames) {
    Runner& r = MakeRunner();
    Runner& other = MakeRunner("Other");
    const TaskHandle a = r.StartTask(r.Ticker());
    const TaskHandle b = r.StartTask(r.Seconds(5, false));
    other.StopTask(a);  // not its task
    EXPECT_TRUE(tasks.IsRunning(a));
    r.StopTask(a);
    EXPECT_FALSE(tasks.IsRunning(a));
    EXPECT_EQ(g_framesFreed, 1);
    r.StopTask(a);  // stale handle: harmless
    r.StopAllTasks();
    EXPECT_FALSE(tasks.IsRunning(b));
    EXPECT_EQ(g_framesFreed, 2);
    const int ticks = r.Ticks;
    Frames(3);
    EXPECT_EQ(r.Ticks, ticks);
    EXPECT_EQ(tasks.GetRunningCount(), 0u);
}

struct OwnerEndCase {
    const char* Name;
    std::function<void(Scene&, Runner&)> End;
    bool TaskEnds;
};

TEST_F(TaskSchedulerTest, OwnerDestructionAndDeactivationEndTasks) {
    // Switching off the object ends its tasks, also when only the parent was switched off, but a
    // disabled component on an active object keeps them.
    const OwnerEndCase cases[] = {
        {"destroyed at frame end", [](Scene& s, Runner& r) { s.Destroy(r.GetSceneObject()); }, true},
        {"destroyed at once", [](Scene& s, Runner& r) { s.DestroyImmediate(r.GetSceneObject()); }, true},
        {"component destroyed", [](Scene& s, Runner& r) { s.DestroyImmediate(r); }, true},
        {"object deactivated", [](Scene&, Runner& r) { r.GetSceneObject().SetActive(false); }, true},
        {"parent deactivated", [](Scene&, Runner& r) { r.GetSceneObject().GetParent()->SetActive(false); },
         true},
        {"component disabled", [](Scene&, Runner& r) { r.SetEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        g_framesFreed = 0;
        Engine e;
        SceneObject& parent = e.GetScene().CreateObject("Parent");
        Runner& r = e.GetScene().CreateObject("R", &parent).AddComponent<Runner>();
        // End may destroy the Runner, so after that call it is reached only through this handle,
        // not through r.
        Ref<Runner> ref(r);
        const TaskHandle h = r.StartTask(r.Ticker());
        e.Frame(0.1f);
        c.End(e.GetScene(), r);
        for (int i = 0; i < 3; ++i)
            e.Frame(0.1f);
        EXPECT_EQ(e.GetTasks().IsRunning(h), !c.TaskEnds);
        EXPECT_EQ(g_framesFreed, c.TaskEnds ? 1 : 0);
        if (ref && !c.TaskEnds) {
            // One tick at the start, one in the frame before End and three after it.
            EXPECT_EQ(ref->Ticks, 5);
        }
    }
}

TEST_F(TaskSchedulerTest, StartingOnAnInactiveObjectIsRefused) {
    LogCapture log;
    Runner& r = MakeRunner();
    r.GetSceneObject().SetActive(false);
    // A guard could not show the freeing here, as the body never starts. The pointer copy in the
    // routine's frame does: the count falls back to 1 when that frame is freed.
    auto held = std::make_shared<int>(0);
    const TaskHandle h = r.StartTask(r.Holds(held));
    EXPECT_FALSE(tasks.IsRunning(h));
    EXPECT_EQ(r.Ticks, 0);
    EXPECT_EQ(held.use_count(), 1);  // the unstarted routine was freed
    EXPECT_EQ(log.Errors().size(), 1u);
}

// Routines that change the scheduler while it resumes them.
class Rude : public Component {
public:
    int After = 0;
    int Started = 0;
    Task StopsItself() {
        FrameGuard guard;
        co_await NextFrame();
        StopAllTasks();
        ++After;  // runs on to the next wait, then ends
        co_await NextFrame();
        ++After;
    }
    Task DestroysOwner() {
        FrameGuard guard;
        co_await NextFrame();
        // Fetched while the component still exists and kept in the routine's frame, which must
        // last until the next wait because the routine is still running in it.
        Scene* scene = GetScene();
        scene->DestroyImmediate(GetSceneObject());  // `this` is gone from here on
        co_await NextFrame();
        ADD_FAILURE() << "resumed after the owner was destroyed";
    }
    Task Spawner() {
        co_await NextFrame();
        StartTask(Child());
        StartTask(Child());
        co_await NextFrame();
    }
    Task Child() {
        ++Started;
        co_await NextFrame();
        ++Started;
    }
    // The condition returns true after destroying the owner, so by its answer alone the wait would
    // be over. The routine must still not be resumed.
    Task WaitsOnDestroyingCondition() {
        FrameGuard guard;
        co_await WaitUntil([this] {
            GetScene()->DestroyImmediate(GetSceneObject());
            return true;
        });
        ADD_FAILURE() << "resumed after the condition destroyed the owner";
    }
};

TEST_F(TaskSchedulerTest, ATaskThatStopsItselfEndsAtItsNextWait) {
    Rude& r = scene.CreateObject("Rude").AddComponent<Rude>();
    const TaskHandle h = r.StartTask(r.StopsItself());
    Frames(1);
    EXPECT_FALSE(tasks.IsRunning(h));
    EXPECT_EQ(g_framesFreed, 1);
    Frames(2);
    EXPECT_EQ(r.After, 1);
}

TEST_F(TaskSchedulerTest, ATaskThatDestroysItsOwnerIsNeverResumed) {
    Rude& r = scene.CreateObject("Rude").AddComponent<Rude>();
    Runner& bystander = MakeRunner();
    r.StartTask(r.DestroysOwner());
    r.StartTask(r.WaitsOnDestroyingCondition());
    bystander.StartTask(bystander.Ticker());
    Frames(3);
    EXPECT_EQ(g_framesFreed, 2);
    EXPECT_EQ(bystander.Ticks, 4);
    // Only the bystander is left. Its 4 ticks are the start plus three frames, undisturbed by the
    // end of its neighbours.
    EXPECT_EQ(tasks.GetRunningCount(), 1u);
}

TEST_F(TaskSchedulerTest, TasksStartedWhileResumingRunAtOnceThenFromTheNextFrame) {
    Rude& r = scene.CreateObject("Rude").AddComponent<Rude>();
    r.StartTask(r.Spawner());
    Frames(1);
    // Both children ran to their first wait inside StartTask. A count of 4 here would mean they
    // were resumed again in the same frame.
    EXPECT_EQ(r.Started, 2);
    Frames(1);
    EXPECT_EQ(r.Started, 4);
    Frames(1);
    EXPECT_EQ(tasks.GetRunningCount(), 0u);
}

TEST_F(TaskSchedulerTest, DestroyingTheEngineFreesEveryFrame) {
    {
        Engine e;
        Runner& r = e.GetScene().CreateObject("R").AddComponent<Runner>();
        r.StartTask(r.Ticker());
        r.StartTask(r.Seconds(10, true));
        // Neither task can finish by itself in one frame, so both guards must be freed when the
        // engine is destroyed at the end of this block.
        e.Frame(0.1f);
    }
    EXPECT_EQ(g_framesFreed, 2);
}

}  // namespace
