// Drawing cost of the SDL back end: a frame of 1,000 rotated 48-pixel sprites at 540 x 960,
// drawn offscreen through the same renderer a window uses (Mesa's llvmpipe on a machine without
// a GPU). Each iteration runs one whole engine frame (draw list, rasterising, present) and then
// reads one pixel back, which waits for the GPU (or Mesa's threads) to finish the frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/FontLocator.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/platform/SdlVideo.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"

namespace {

void BM_PlatformFrame1000Sprites(benchmark::State& state) {
    engine::VideoSettings settings;
    settings.VideoMode = engine::VideoSettings::Mode::Offscreen;
    settings.Width = 540;
    settings.Height = 960;
    std::string error;
    auto video = engine::SdlVideo::Open(settings, error);
    if (!video) {
        state.SkipWithError(("no offscreen drawing: " + error).c_str());
        return;
    }
    engine::EngineSettings engineSettings;
    engineSettings.DataFolder = std::filesystem::temp_directory_path() / "roomhop-bench";
    engineSettings.AssetRoots.push_back(ROOMHOP_ASSETS_DIR);
    auto eng = std::make_unique<engine::Engine>(engineSettings);
    eng->GetScreen().Width = 540;
    eng->GetScreen().Height = 960;
    engine::SdlRenderBackend backend(*video, engine::FontLocator::Find());
    eng->SetRenderBackend(&backend);

    auto& scene = eng->GetScene();
    auto& cameraObject = scene.CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(9.6f);  // 50 px per unit: a 48 px sprite is about one unit

    auto sprite =
        engine::Sprite::LoadFromFile(std::filesystem::path(ROOMHOP_ASSETS_DIR) / "Demo/Sprites/Star.svg");
    if (!sprite) {
        state.SkipWithError("the demo's star sprite is missing");
        return;
    }
    const float scale = 48.0f / (sprite->GetSize().x * 50.0f);
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        auto& o = scene.CreateObject("Sprite");
        o.GetTransform().SetPosition({-5.0f + (i % 25) * 0.42f, -9.0f + (i / 25) * 0.45f, 0});
        o.GetTransform().SetLocalScale({scale, scale, 1});
        o.GetTransform().SetEulerAngles({0, 0, float(i * 7 % 360)});
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.SetSprite(sprite);
        r.SetSortingOrder(i % 7);
        objects.push_back(&o);
    }
    SDL_Renderer* renderer = video->GetRenderer();
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    int frame = 0;
    for (auto _ : state) {
        // Everything turns a little each frame, as a level in motion would.
        objects[frame % objects.size()]->GetTransform().SetEulerAngles({0, 0, float(frame)});
        eng->Frame(1.0f / 60);
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
        ++frame;
    }
    state.SetLabel(video->GetRendererName() +
                   (video->GetGlRendererName().empty() ? "" : " / " + video->GetGlRendererName()) + ", " +
                   std::to_string(backend.GetRasterizer().GetLastBatchCount()) + " batches");
    eng->SetRenderBackend(nullptr);
}
BENCHMARK(BM_PlatformFrame1000Sprites)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
