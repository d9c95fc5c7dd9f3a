// One headless frame of a level-sized scene: 1,000 active scene objects with a sprite renderer
// each, 300 of them tweened, 200 frame tasks. Measured with and without the engine building the
// draw list (it does only for an attached back end or when asked: the part of drawing a headless
// screenshot run adds before rasterising).
// Run: roomhop_bench --benchmark_filter=Frame
#include <benchmark/benchmark.h>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/tasks/TaskWaits.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

class Ticker : public Component {
public:
    int Count = 0;
    Task Run(bool everyFrame) {
        for (;;) {
            ++Count;
            if (everyFrame)
                co_await NextFrame();
            else
                co_await WaitSeconds(0.25f);
        }
    }
};

// A back end that only takes the list the engine built.
class DrawListOnly : public IRenderBackend {
public:
    void Draw(const DrawList& list) override { benchmark::DoNotOptimize(list.Items.data()); }
};

struct Level {
    Level() {
        Scene& scene = engine.GetScene();
        auto& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        auto sprite = Sprite::Create("unit.png", 48, 48);
        for (int tower = 0; tower < 10; ++tower) {
            auto& t = scene.CreateObject("Tower " + std::to_string(tower));
            t.GetTransform().SetPosition({static_cast<float>(tower) - 5, 0, 0});
            for (int i = 0; i < 100; ++i) {
                auto& o = scene.CreateObject("Unit", &t);
                o.GetTransform().SetLocalPosition({0, static_cast<float>(i) * 0.1f - 5, 0});
                auto& r = o.AddComponent<SpriteRenderer>();
                r.SetSprite(sprite);
                const int n = tower * 100 + i;
                if (n < 300)
                    engine.GetTweens()
                        .LocalMoveY(o.GetTransform(), 1, 0.7f)
                        .SetLoops(-1, Tween::LoopType::Yoyo);
                if (n < 200) {
                    auto& k = o.AddComponent<Ticker>();
                    k.StartTask(k.Run(n % 2 == 0));
                }
            }
        }
        for (int i = 0; i < 10; ++i)
            engine.Frame(1.0f / 60);
    }
    Engine engine;
};

void BM_FrameHeadless(benchmark::State& state) {
    Level level;
    for (auto _ : state)
        level.engine.Frame(1.0f / 60);
}

void BM_FrameHeadlessWithDrawList(benchmark::State& state) {
    Level level;
    DrawListOnly backend;
    level.engine.SetRenderBackend(&backend);
    for (auto _ : state)
        level.engine.Frame(1.0f / 60);
    level.engine.SetRenderBackend(nullptr);
}

}  // namespace

// The same level with an interface of 60 elements (a canvas, 20 buttons of image and label):
// what the frame's one layout phase (layout and tree) adds.
void BM_FrameHeadlessWithInterface(benchmark::State& state) {
    Level level;
    Scene& scene = level.engine.GetScene();
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 20; ++i) {
        auto& button = scene.CreateObject("Button", &canvas);
        auto& r = button.AddComponent<RectTransform>();
        r.SetSizeDelta({200, 80});
        r.SetAnchoredPosition({0, 100.0f * static_cast<float>(i) - 900});
        button.AddComponent<Image>();
        auto& label = scene.CreateObject("Label", &button);
        auto& fill = label.AddComponent<RectTransform>();
        fill.SetAnchorMin({0, 0});
        fill.SetAnchorMax({1, 1});
        label.AddComponent<Text>().SetText("Play");
    }
    level.engine.Frame(1.0f / 60);
    for (auto _ : state)
        level.engine.Frame(1.0f / 60);
}

BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameHeadlessWithInterface)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameHeadlessWithDrawList)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
