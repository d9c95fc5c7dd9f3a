// One frame with 300 playing tweens and 200 frame tasks, each half alone, and the two phases
// themselves (tween advance, task resume) without the rest of the frame.
// Run: roomhop_bench --benchmark_filter=TweenTask (medians of 10 repetitions).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/TaskWaits.h"
#include "engine/tween/TweenManager.h"

namespace {

using namespace engine;

// Its three coroutines never return, so the number of running tasks holds steady while frames are
// timed.
class BenchWorker : public Component {
public:
    int Count = 0;
    Task EveryFrame() {
        for (;;) {
            ++Count;
            co_await NextFrame();
        }
    }
    Task EveryHalfSecond() {
        for (;;) {
            ++Count;
            co_await WaitSeconds(0.5f);
        }
    }
    // The condition holds on frames 2, 4, 6 and so on. It reads the engine's frame counter, so
    // whatever drives the tasks has to move that counter on.
    Task WhenEven() {
        for (;;) {
            co_await WaitUntil([this] { return (GetEngine().GetTime().FrameCount & 1) == 0; });
            ++Count;
        }
    }
};

// The engine member is built before the constructor body runs, although it is declared last.
// Tweens and workers each get an object of their own.
struct World {
    explicit World(int tweenCount, int taskCount) {
        Scene& scene = engine.GetScene();
        TweenManager& tweens = engine.GetTweens();
        for (int i = 0; i < tweenCount; ++i) {
            Transform& t = scene.CreateObject("Tweened").GetTransform();
            // Durations run from 0.5 s (i = 0) to 0.99 s (i = 49) and then repeat, which keeps the
            // tweens from all ending a loop on the same frame.
            const float d = 0.5f + 0.01f * static_cast<float>(i % 50);
            // 300 tweens make 100 of each kind. Each loops without end (-1), so none drops out
            // during a run.
            switch (i % 3) {
                case 0:
                    tweens.LocalMoveY(t, 2, d).SetLoops(-1, Tween::LoopType::Yoyo);
                    break;
                case 1:
                    tweens.Scale(t, 1.2f, d).SetLoops(-1, Tween::LoopType::Yoyo).SetEase(Ease::InOutSine);
                    break;
                default:
                    tweens.LocalRotate(t, {0, 0, 360}, d, TweenManager::RotateMode::Beyond360)
                        .SetLoops(-1)
                        .SetEase(Ease::Linear);
                    break;
            }
        }
        for (int i = 0; i < taskCount; ++i) {
            auto& w = scene.CreateObject("Worker").AddComponent<BenchWorker>();
            // 200 tasks split into 100 that wake every frame, 50 on the half-second wait and 50 on
            // even frames.
            switch (i % 4) {
                case 0:
                case 1:
                    w.StartTask(w.EveryFrame());
                    break;
                case 2:
                    w.StartTask(w.EveryHalfSecond());
                    break;
                default:
                    w.StartTask(w.WhenEven());
                    break;
            }
        }
        // Ten frames are about 0.17 s, so no tween has finished its first loop and no half-second
        // wait has ended yet.
        for (int i = 0; i < 10; ++i)  // past the first frames, into steady state
            engine.Frame(1.0f / 60);
    }
    Engine engine;
};

// The world is built outside the timed loop. The counters are read after it, so they show what was
// still active at the end.
void Run(benchmark::State& state, int tweens, int tasks) {
    World world(tweens, tasks);
    for (auto _ : state)
        world.engine.Frame(1.0f / 60);
    state.counters["tweens"] = static_cast<double>(world.engine.GetTweens().GetActiveCount());
    state.counters["tasks"] = static_cast<double>(world.engine.GetTasks().GetRunningCount());
}

// Moves time on by one frame without running the other phases.
void Tick(Engine& engine) {
    // Scaled and unscaled time move by the same step, as at normal speed. The frame count must
    // move too, or WhenEven would see the same parity on every pass.
    Time& time = engine.GetTime();
    time.DeltaTime = time.UnscaledDeltaTime = 1.0f / 60;
    time.GameTime += time.DeltaTime;
    time.RealTime += time.UnscaledDeltaTime;
    ++time.FrameCount;
}

// Tick comes first so that Advance sees a new time; its few additions are part of the measured
// time.
void BM_TweenTaskAdvance300Tweens(benchmark::State& state) {
    World world(300, 0);
    for (auto _ : state) {
        Tick(world.engine);
        world.engine.GetTweens().Advance();
    }
}

// The load varies by frame: the 50 even-frame tasks sit out every other pass, and the half-second
// ones are due only about every 30th.
void BM_TweenTaskResume200Tasks(benchmark::State& state) {
    World world(0, 200);
    for (auto _ : state) {
        Tick(world.engine);
        world.engine.GetTasks().Resume();
    }
}

void BM_TweenTaskFrame(benchmark::State& state) {
    Run(state, 300, 200);
}
void BM_TweenTaskFrameTweensOnly(benchmark::State& state) {
    Run(state, 300, 0);
}
void BM_TweenTaskFrameTasksOnly(benchmark::State& state) {
    Run(state, 0, 200);
}

// The benchmark function is entered anew for each repetition, so each one gets a fresh World; only
// the aggregates over the ten are printed.
BENCHMARK(BM_TweenTaskAdvance300Tweens)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TweenTaskResume200Tasks)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TweenTaskFrame)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_TweenTaskFrameTweensOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TweenTaskFrameTasksOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
