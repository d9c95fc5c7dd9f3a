// 5,000 live particles: five emitters at a steady 1,000 a second living one second, spinning,
// falling and fading, simulated and drawn into the draw list each frame; in the world (sprite
// quads through one camera) and in the interface (a particle graphic under its own canvas).
#include <benchmark/benchmark.h>

#include "engine/particles/ParticleGraphic.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceDrawListBuilder.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

// Each benchmark builds its scene with Tune, runs it for 70 untimed frames, then times its loop on
// the filled emitters. The two world benchmarks share WorldEffects and differ in whether
// Engine::Frame runs inside the loop, so the gap between their times is the cost of the engine
// frame. The interface benchmark builds its own canvas tree and fills a list it clears itself. The
// items counter is read after the loop, so it describes the last list built.
constexpr float kDt = 1.0f / 60;

// Scale multiplies only the lengths (speed, size, gravity); rate, lifetime and angles stay the
// same, so the particle count does not depend on it. At scale 100 the gravity of -4 becomes -400
// and sizes of 0.1 to 0.3 become 10 to 30.
void Tune(ParticleSystem& s, bool world, float scale) {
    s.SetRateOverTime(1000);
    // Must stay above rate times lifetime: 1,000 a second living one second is about 1,000 alive
    // per emitter, so a cap of 2,000 never cuts the count.
    s.SetMaxParticles(2000);
    s.SetStartLifetime({1, 1});
    s.SetStartSpeed({1 * scale, 3 * scale});
    s.SetStartSize({0.1f * scale, 0.3f * scale});
    s.SetSpin({-180, 180});
    s.SetConeAngle(90);
    s.SetGravity({0, -4 * scale, 0});
    s.SetColorOverLife({{0, Color::White()}, {0.7f, Color(1, 0.8f, 0.2f, 1)}, {1, Color(1, 0, 0, 0)}});
    s.SetSizeOverLife({{0, 0.5f}, {0.3f, 1}, {1, 0.2f}});
    s.SetSimulationSpace(world ? ParticleSystem::SimulationSpace::World
                               : ParticleSystem::SimulationSpace::Local);
}

struct WorldEffects {
    Engine TheEngine;
    WorldDrawListBuilder Builder;
    DrawList List;

    WorldEffects() {
        Scene& scene = TheEngine.GetScene();
        auto& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>().SetOrthographicSize(9.4f);
        const auto sprite = Sprite::Create("spark.png", 32, 32);
        for (int i = 0; i < 5; ++i) {
            auto& o = scene.CreateObject("Sparks");
            // Gives x = -4, -2, 0, 2, 4. At 1080 x 1920 the camera's half-width is 9.4 * 1080 /
            // 1920, about 5.3, so all five emitters stand inside the view.
            o.GetTransform().SetPosition({float(i) * 2 - 4, 0, 0});
            auto& s = o.AddComponent<ParticleSystem>();
            // Emitters 0, 2 and 4 simulate in world space, 1 and 3 in local space, so one
            // measurement covers both.
            Tune(s, i % 2 == 0, 1);
            o.AddComponent<ParticleRenderer>().SetSprite(sprite);
        }
        for (int i = 0; i < 70; ++i)  // up to the steady state: a second and a bit
            TheEngine.Frame(kDt);
    }
};

void BM_Particles_World5000_SimulateAndDraw(benchmark::State& state) {
    WorldEffects fx;
    for (auto _ : state) {
        fx.TheEngine.Frame(kDt);
        fx.Builder.Build(fx.TheEngine.GetScene(), {1080, 1920}, fx.List);
        benchmark::DoNotOptimize(fx.List.Items.data());
    }
    state.counters["items"] = double(fx.List.Items.size());
}
BENCHMARK(BM_Particles_World5000_SimulateAndDraw)->Unit(benchmark::kMicrosecond);

// No Frame in the loop: the particles stay as the constructor left them, and each Build works on
// the same population.
void BM_Particles_World5000_DrawOnly(benchmark::State& state) {
    WorldEffects fx;
    for (auto _ : state) {
        fx.Builder.Build(fx.TheEngine.GetScene(), {1080, 1920}, fx.List);
        benchmark::DoNotOptimize(fx.List.Items.data());
    }
    state.counters["items"] = double(fx.List.Items.size());
}
BENCHMARK(BM_Particles_World5000_DrawOnly)->Unit(benchmark::kMicrosecond);

void BM_Particles_Interface5000_SimulateAndDraw(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.GetScene();
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 5; ++i) {
        auto& o = scene.CreateObject("Confetti", &canvas);
        o.AddComponent<RectTransform>().SetAnchoredPosition({float(i) * 150 - 300, 0});
        auto& own = o.AddComponent<Canvas>();
        own.SetOverrideSorting(true);
        own.SetSortingOrder(10);
        Tune(o.AddComponent<ParticleSystem>(), false, 100);
        o.AddComponent<ParticleGraphic>();
    }
    // 70 steps of 1/60 s are about 1.17 s, longer than the one-second lifetime. With fewer than
    // 60, the timed loop would start while the particle count was still growing.
    for (int i = 0; i < 70; ++i)
        engine.Frame(kDt);
    InterfaceDrawListBuilder builder;
    DrawList list;
    for (auto _ : state) {
        engine.Frame(kDt);
        // The list outlives the iteration and Append adds to it, so it is emptied first; otherwise
        // the items of earlier frames would pile up. The pass is opened before anything is
        // appended.
        list.Clear();
        list.BeginPass({});
        builder.Append(scene, {1080, 1920}, list);
        benchmark::DoNotOptimize(list.Items.data());
    }
    state.counters["items"] = double(list.Items.size());
}
BENCHMARK(BM_Particles_Interface5000_SimulateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
