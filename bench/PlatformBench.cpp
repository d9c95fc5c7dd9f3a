// Drawing cost of the SDL back end: a frame of 1,000 rotated 48-pixel sprites at 540 x 960,
// drawn offscreen through the same renderer a window uses (Mesa's llvmpipe on a machine without
// a GPU). Each iteration is one whole engine frame: draw list, rasterising, present.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/FontLocator.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/platform/SdlVideo.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace {

// A 540 x 960 offscreen engine with 1,000 rotated 48-pixel sprites in seven sorting orders.
struct SpriteScene {
    std::unique_ptr<engine::SdlVideo> Video;
    std::unique_ptr<engine::Engine> Engine;
    std::unique_ptr<engine::SdlRenderBackend> Backend;
    std::vector<engine::SceneObject*> Objects;
    std::string Error;

    SpriteScene() {
        engine::VideoSettings settings;
        settings.VideoMode = engine::VideoSettings::Mode::Offscreen;
        settings.Width = 540;
        settings.Height = 960;
        Video = engine::SdlVideo::Open(settings, Error);
        if (!Video) return;
        engine::EngineSettings engineSettings;
        engineSettings.DataFolder = std::filesystem::temp_directory_path() / "roomhop-bench";
        engineSettings.AssetRoots.push_back(ROOMHOP_ASSETS_DIR);
        Engine = std::make_unique<engine::Engine>(engineSettings);
        Engine->GetScreen().Width = 540;
        Engine->GetScreen().Height = 960;
        Backend = std::make_unique<engine::SdlRenderBackend>(*Video, engine::FontLocator::Find());
        Engine->SetRenderBackend(Backend.get());

        auto& scene = Engine->GetScene();
        auto& cameraObject = scene.CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<engine::Camera>().SetOrthographicSize(9.6f);  // 50 px per unit

        auto sprite =
            engine::Sprite::LoadFromFile(std::filesystem::path(ROOMHOP_ASSETS_DIR) / "Demo/Sprites/Star.svg");
        if (!sprite) {
            Error = "the demo's star sprite is missing";
            return;
        }
        const float scale = 48.0f / (sprite->GetSize().x * 50.0f);
        for (int i = 0; i < 1000; ++i) {
            auto& o = scene.CreateObject("Sprite");
            o.GetTransform().SetPosition({-5.0f + (i % 25) * 0.42f, -9.0f + (i / 25) * 0.45f, 0});
            o.GetTransform().SetLocalScale({scale, scale, 1});
            o.GetTransform().SetEulerAngles({0, 0, float(i * 7 % 360)});
            auto& r = o.AddComponent<engine::SpriteRenderer>();
            r.SetSprite(sprite);
            r.SetSortingOrder(i % 7);
            Objects.push_back(&o);
        }
    }
    ~SpriteScene() {
        if (Engine) Engine->SetRenderBackend(nullptr);
        Engine.reset();
        Backend.reset();
    }

    // One frame with something turning, as a level in motion would.
    void Frame(int n) {
        Objects[n % Objects.size()]->GetTransform().SetEulerAngles({0, 0, float(n)});
        Engine->Frame(1.0f / 60);
    }
    // False, with the benchmark skipped and why, when offscreen drawing is not available.
    bool Ready(benchmark::State& state) const {
        if (Video && Backend) return true;
        state.SkipWithError(Error.c_str());
        return false;
    }
    // Waits until everything drawn so far is in the pixels.
    void Finish() {
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(Video->GetRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    std::string Label() const {
        return Video->GetRendererName() +
               (Video->GetGlRendererName().empty() ? "" : " / " + Video->GetGlRendererName()) + ", " +
               std::to_string(Backend->GetRasterizer().GetLastBatchCount()) + " batch(es)";
    }
};

// Frames back to back, as the game loop runs them: the driver works on one frame while the next
// is prepared (it holds at most a couple in flight), and every 30th frame waits for all of it,
// so what was not finished is never left out of the time.
void BM_PlatformFrame1000Sprites(benchmark::State& state) {
    SpriteScene s;
    if (!s.Ready(state)) return;
    int frame = 0;
    for (auto _ : state) {
        s.Frame(frame);
        if (++frame % 30 == 0) s.Finish();
    }
    s.Finish();
    state.SetLabel(s.Label());
}
BENCHMARK(BM_PlatformFrame1000Sprites)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same frame, each one waited for to the last pixel (what a screenshot after every frame
// would cost): no overlap of drawing and preparing.
void BM_PlatformFrame1000SpritesFinished(benchmark::State& state) {
    SpriteScene s;
    if (!s.Ready(state)) return;
    int frame = 0;
    for (auto _ : state) {
        s.Frame(frame++);
        s.Finish();
    }
    state.SetLabel(s.Label());
}
BENCHMARK(BM_PlatformFrame1000SpritesFinished)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
