// Outlines' cost: the tower level (TowerLevel.h, 6 towers of 8 rooms) with every character
// outlined, one frame's logic and drawing offscreen at 540 x 960 through the SDL back end, each
// frame waited for to the last pixel; against the same level with the outlines taken off, in the
// same run. The outlined run reports "ratio": its mean frame over the plain one's.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "TowerLevel.h"
#include "engine/platform/FontLocator.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/platform/SdlVideo.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/characters/OutlineAnimatorShadow.h"
#include "game/characters/OutlineController.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
double g_plainSeconds = 0;  // mean frame of the plain level, for the outlined run's ratio

// Times the drawing (the rasteriser's calls and the driver's work they queue) apart from the
// frame's logic and draw-list building, so the benchmark says where an outlined frame's time goes.
class TimedBackend : public engine::IRenderBackend {
public:
    explicit TimedBackend(engine::SdlRenderBackend& inner) : _inner(inner) {}
    void Draw(const engine::DrawList& list) override {
        const auto start = std::chrono::steady_clock::now();
        _inner.Draw(list);
        Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Quads += static_cast<double>(list.Items.size());
        Batches += _inner.GetRasterizer().GetLastBatchCount();
    }
    void Reset() { Seconds = Quads = Batches = 0; }
    double Seconds = 0, Quads = 0, Batches = 0;

private:
    engine::SdlRenderBackend& _inner;
};

struct OutlinedLevel {
    roomhop::bench::TowerLevel Level;
    std::unique_ptr<engine::SdlVideo> Video;
    std::unique_ptr<engine::SdlRenderBackend> Backend;
    std::unique_ptr<TimedBackend> Timed;
    std::string Error;
    int Copies = 0;
    int SpriteOutlines = 0;

    explicit OutlinedLevel(bool outlined) {
        if (!Level.OpenOffscreen(kWidth, kHeight, Video, Backend, Error)) return;
        Timed = std::make_unique<TimedBackend>(*Backend);
        Level.engine->SetRenderBackend(Timed.get());
        engine::Scene& scene = Level.engine->GetScene();
        scene.CreateObject("OutlineController").AddComponent<roomhop::OutlineController>();
        Level.Build();
        for (int i = 0; i < 300; ++i)
            Frame();  // past the intro, every character built; every texture made
        if (!outlined) TakeOff(scene);
        for (int i = 0; i < 2; ++i)
            Frame();
        Count(scene);
    }
    ~OutlinedLevel() {
        if (Level.engine) Level.engine->SetRenderBackend(nullptr);
    }

    // Every shadow with its copies and every sprite outline, gone at the end of the next frame.
    static void TakeOff(engine::Scene& scene) {
        for (auto* shadow : scene.FindAll<roomhop::OutlineAnimatorShadow>(true)) {
            for (const auto& view : shadow->Views())
                if (view.Obj) scene.Destroy(*view.Obj);
            scene.Destroy(*shadow);
        }
        std::vector<engine::SceneObject*> outlines;
        scene.ForEachObject(
            [&](engine::SceneObject& o) {
                if (o.GetName() == "Outline" && o.GetParent() &&
                    o.GetParent()->GetComponent<engine::SpriteRenderer>())
                    outlines.push_back(&o);
            },
            true);
        for (auto* o : outlines)
            scene.Destroy(*o);
    }
    void Count(engine::Scene& scene) {
        for (auto* shadow : scene.FindAll<roomhop::OutlineAnimatorShadow>(true))
            for (const auto& view : shadow->Views())
                Copies += static_cast<int>(view.Outlines.size());
        scene.ForEachObject(
            [&](engine::SceneObject& o) {
                SpriteOutlines +=
                    o.GetName() == "Outline" && o.GetComponent<engine::SpriteRenderer>() != nullptr;
            },
            true);
    }

    bool Ready(benchmark::State& state) const {
        if (Video && Backend) return true;
        state.SkipWithError(Error.c_str());
        return false;
    }
    void Frame() {
        Level.engine->Frame(1.0f / 60);
        const auto start = std::chrono::steady_clock::now();
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(Video->GetRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
        WaitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double WaitSeconds = 0;
};

void BM_OutlineLevelFrame(benchmark::State& state) {
    const bool outlined = state.range(0) != 0;
    OutlinedLevel s(outlined);
    if (!s.Ready(state)) return;
    double total = 0;
    int64_t frames = 0;
    s.Timed->Reset();
    s.WaitSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.Frame();
        const auto end = std::chrono::steady_clock::now();
        total += std::chrono::duration<double>(end - start).count();
        ++frames;
    }
    const double mean = frames ? total / frames : 0;
    const double n = frames ? double(frames) : 1;
    // Per frame, in milliseconds: the rasteriser's calls, the wait for the last pixel, and the
    // rest (logic and draw-list building); then what was drawn and in how many calls.
    state.counters["drawMs"] = s.Timed->Seconds / n * 1e3;
    state.counters["waitMs"] = s.WaitSeconds / n * 1e3;
    state.counters["logicMs"] = (total - s.Timed->Seconds - s.WaitSeconds) / n * 1e3;
    state.counters["items"] = s.Timed->Quads / n;
    state.counters["batches"] = s.Timed->Batches / n;
    if (!outlined) g_plainSeconds = mean;
    state.counters["copies"] = s.Copies;
    state.counters["spriteOutlines"] = s.SpriteOutlines;
    if (outlined && g_plainSeconds > 0) state.counters["ratio"] = mean / g_plainSeconds;
}
// Both in one level, frame blocks taking turns: the outlines switched off (the copies hidden,
// their shadows stopped, the sprite outlines hidden) then on, the first frames after each switch
// left out. The shared machine's load then falls on both alike; "ratio" is median over median.
void BM_OutlineInterleaved(benchmark::State& state) {
    OutlinedLevel s(true);
    if (!s.Ready(state)) return;
    engine::Scene& scene = s.Level.engine->GetScene();
    const auto shadows = scene.FindAll<roomhop::OutlineAnimatorShadow>(true);
    std::vector<engine::SceneObject*> spriteOutlines;
    scene.ForEachObject(
        [&](engine::SceneObject& o) {
            if (o.GetName() == "Outline" && o.GetComponent<engine::SpriteRenderer>())
                spriteOutlines.push_back(&o);
        },
        true);
    const auto show = [&](bool on) {
        for (auto* shadow : shadows) {
            shadow->Show(on);
            shadow->SetEnabled(on);
        }
        for (auto* o : spriteOutlines)
            o->SetActive(on);
    };
    constexpr int kBlock = 24, kSettle = 4;
    std::vector<double> times[2];
    double parts[2][3] = {};  // per side: logic, drawing calls, wait for the last pixel
    int frame = 0;
    for (auto _ : state) {
        const bool on = (frame / kBlock) % 2 == 1;
        if (frame % kBlock == 0) show(on);
        const double draw0 = s.Timed->Seconds, wait0 = s.WaitSeconds;
        const auto start = std::chrono::steady_clock::now();
        s.Frame();
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (frame % kBlock >= kSettle) {
            times[on].push_back(t);
            parts[on][0] += t - (s.Timed->Seconds - draw0) - (s.WaitSeconds - wait0);
            parts[on][1] += s.Timed->Seconds - draw0;
            parts[on][2] += s.WaitSeconds - wait0;
        }
        ++frame;
    }
    show(true);
    const auto median = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double plain = median(times[0]), outlined = median(times[1]);
    state.counters["plainMs"] = plain * 1e3;
    state.counters["outlinedMs"] = outlined * 1e3;
    if (plain > 0) state.counters["ratio"] = outlined / plain;
    // Where each side's time goes: means per frame in milliseconds.
    const char* names[3] = {"logicMs", "drawMs", "waitMs"};
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 3; ++k)
            state.counters[std::string(side ? "on." : "off.") + names[k]] =
                times[side].empty() ? 0 : parts[side][k] / double(times[side].size()) * 1e3;
}
BENCHMARK(BM_OutlineInterleaved)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// The plain level first, so the outlined one has its figure to compare with.
BENCHMARK(BM_OutlineLevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
