// 100 animators of 10 curves each (positions, rotations about Z and scales of ten parts, three
// keys a curve, looping), in a steady state: the whole frame, and the animation phase alone. The
// "allocs/frame" counter counts heap allocations during the timed frames (it must stay 0).
// Run: roomhop_bench --benchmark_filter=Animat
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<size_t> gAllocations{0};
}  // namespace

// Counts while a benchmark asks; the one load is all it costs the other benchmarks.
void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;
using P = AnimationClip::Property;

constexpr int kAnimators = 100;
constexpr int kParts = 10;
constexpr float kDt = 1.0f / 60;

struct Crowd {
    Engine TheEngine;

    Crowd() {
        std::vector<AnimationClip::Curve> curves;
        const P kinds[] = {P::Position, P::Rotation, P::Scale};
        for (int i = 0; i < kParts; ++i) {
            const P kind = kinds[i % 3];
            const glm::vec4 base = kind == P::Scale ? glm::vec4(1, 1, 1, 0) : glm::vec4(0);
            // limbs swing about Z; parts move and stretch in the plane
            const glm::vec4 swing =
                kind == P::Rotation ? glm::vec4(0, 0, 15, 0) : glm::vec4(0.2f, 0.3f, 0, 0);
            curves.push_back({"Part" + std::to_string(i),
                              kind,
                              {{0, base, nullptr, false},
                               {0.5f, base + swing, nullptr, false},
                               {1, base, nullptr, false}}});
        }
        const auto clip = AnimationClip::Create(1, true, std::move(curves));
        const auto controller = AnimatorController::Create({{"Idle", clip, 1}}, 0);
        Scene& scene = TheEngine.GetScene();
        for (int a = 0; a < kAnimators; ++a) {
            SceneObject& root = scene.CreateObject("Unit");
            root.GetTransform().SetPosition({float(a % 10), float(a / 10), 0});
            for (int i = 0; i < kParts; ++i)
                scene.CreateObject("Part" + std::to_string(i), &root);
            Animator& animator = root.AddComponent<Animator>();
            animator.SetController(controller);
            animator.SetSpeed(0.8f + 0.004f * float(a));  // not all in step
        }
        for (int i = 0; i < 10; ++i)  // bound and settled
            TheEngine.Frame(kDt);
    }
};

template <class F>
void Measure(benchmark::State& state, F&& step) {
    size_t frames = 0;
    gAllocations = 0;
    gCounting = true;
    for (auto _ : state) {
        step();
        ++frames;
    }
    gCounting = false;
    state.counters["allocs/frame"] = frames ? double(gAllocations.load()) / double(frames) : 0;
}

void BM_AnimatorsFrame(benchmark::State& state) {
    Crowd crowd;
    Measure(state, [&] { crowd.TheEngine.Frame(kDt); });
}
BENCHMARK(BM_AnimatorsFrame)->Unit(benchmark::kMicrosecond);

void BM_AnimationPhase(benchmark::State& state) {
    Crowd crowd;
    AnimationSystem& animation = crowd.TheEngine.GetAnimation();
    Measure(state, [&] {
        crowd.TheEngine.GetTime().DeltaTime = kDt;
        animation.Advance();
    });
}
BENCHMARK(BM_AnimationPhase)->Unit(benchmark::kMicrosecond);

}  // namespace
