// The tower level (TowerLevel.h) drawn offscreen through the SDL back end at 540 x 960, as
// PlatformBench draws its sprites: frames back to back (a full wait every 30th) and each frame
// waited for to the last pixel. The counters say what the floor (sdl_sprite_floor --quads N
// --size S) has to draw to match: the quads of the draw list (text as one quad a glyph) and the
// side of a square with their mean area on screen. scripts/bench-draw runs both side by side.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TowerLevel.h"
#include "engine/platform/FontLocator.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/platform/SdlVideo.h"
#include "engine/render/DrawList.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

// Area of a convex quad's part inside a rectangle (Sutherland-Hodgman against its four edges).
float VisibleArea(const glm::vec2 (&corners)[4], const engine::Rect& box) {
    std::vector<glm::vec2> poly(corners, corners + 4), next;
    auto clip = [&](auto inside, auto cross) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            if (inside(a)) next.push_back(a);
            if (inside(a) != inside(b)) next.push_back(cross(a, b));
        }
        poly.swap(next);
    };
    const float x0 = box.X, y0 = box.Y, x1 = box.XMax(), y1 = box.YMax();
    auto atX = [](float x) {
        return [x](glm::vec2 a, glm::vec2 b) { return a + (b - a) * ((x - a.x) / (b.x - a.x)); };
    };
    auto atY = [](float y) {
        return [y](glm::vec2 a, glm::vec2 b) { return a + (b - a) * ((y - a.y) / (b.y - a.y)); };
    };
    clip([&](glm::vec2 p) { return p.x >= x0; }, atX(x0));
    clip([&](glm::vec2 p) { return p.x <= x1; }, atX(x1));
    clip([&](glm::vec2 p) { return p.y >= y0; }, atY(y0));
    clip([&](glm::vec2 p) { return p.y <= y1; }, atY(y1));
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return std::abs(area) / 2;
}

struct ListFigures {
    int Quads = 0;         // quad items and glyphs
    int Glyphs = 0;        // of which glyphs
    double Pixels = 0;     // covered on screen, overlaps counted as often as drawn (quad items)
    int VisibleQuads = 0;  // quad items with some area on screen
    int Textures = 0;      // distinct sprites and render textures the quad items draw
};

ListFigures Measure(const engine::DrawList& list) {
    ListFigures f;
    std::set<const void*> textures;
    for (const auto& pass : list.Passes) {
        for (const auto* item = list.PassBegin(pass); item != list.PassEnd(pass); ++item) {
            if (item->Type == engine::DrawItem::Kind::Text) {
                // A glyph quad for every character that is not a space (close enough for rich
                // text: its tags are few).
                for (char c : list.GetText(*item))
                    f.Glyphs += !std::isspace(static_cast<unsigned char>(c)) &&
                                (static_cast<unsigned char>(c) & 0xc0) != 0x80;
                continue;
            }
            ++f.Quads;
            textures.insert(item->SpriteRef ? static_cast<const void*>(item->SpriteRef) : item->TextureRef);
            const float area = VisibleArea(item->Corners, pass.Viewport);
            f.Pixels += area;
            f.VisibleQuads += area > 0;
        }
    }
    f.Quads += f.Glyphs;
    f.Textures = static_cast<int>(textures.size());
    return f;
}

// The level built in a 540 x 960 offscreen engine and run past its intro.
struct DrawnTowerLevel {
    roomhop::bench::TowerLevel Level;
    std::unique_ptr<engine::SdlVideo> Video;
    std::unique_ptr<engine::SdlRenderBackend> Backend;
    std::string Error;

    DrawnTowerLevel() {
        if (!Level.OpenOffscreen(kWidth, kHeight, Video, Backend, Error)) return;
        Level.engine->SetRenderBackend(Backend.get());
        Level.Build();
        for (int i = 0; i < 300; ++i)
            Level.engine->Frame(1.0f / 60);  // past the intro; every texture made
        for (int i = 0; i < 60; ++i) {
            Level.engine->Frame(1.0f / 60);
            Count();
        }
        Finish();
        // To look at what is measured: ROOMHOP_TOWER_SHOT=file.png writes the frame.
        if (const char* shot = std::getenv("ROOMHOP_TOWER_SHOT")) {
            Backend->GetRasterizer().Draw(Level.engine->GetDrawList());
            std::string error;
            if (!engine::Screenshot::SavePng(Video->GetRenderer(), shot, error))
                std::fprintf(stderr, "cannot write %s: %s\n", shot, error.c_str());
        }
    }
    ~DrawnTowerLevel() {
        if (Level.engine) Level.engine->SetRenderBackend(nullptr);
    }

    bool Ready(benchmark::State& state) const {
        if (Video && Backend) return true;
        state.SkipWithError(Error.c_str());
        return false;
    }
    void Frame() { Level.engine->Frame(1.0f / 60); }
    // Waits until everything drawn so far is in the pixels.
    void Finish() {
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(Video->GetRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    // The draw list's figures, averaged over frames before the timed ones (the level idles, so
    // they stay put; counting inside the loop would let the driver catch up off the clock).
    void Count() {
        const ListFigures f = Measure(Level.engine->GetDrawList());
        _quads += f.Quads;
        _glyphs += f.Glyphs;
        _visible += f.VisibleQuads;
        _pixels += f.Pixels;
        _textures += f.Textures;
        ++_counted;
    }
    void Report(benchmark::State& state) const {
        if (!_counted) return;
        const double quads = _quads / _counted;
        state.counters["quads"] = quads;
        state.counters["glyphs"] = _glyphs / _counted;
        state.counters["visibleQuads"] = _visible / _counted;
        state.counters["pixels"] = _pixels / _counted;
        state.counters["textures"] = _textures / _counted;
        state.counters["side"] = quads > 0 ? std::sqrt(_pixels / _counted / quads) : 0;
        const auto& drawn = Backend->GetRasterizer().GetLastStats();
        state.counters["batches"] = drawn.Calls;
        state.counters["merged"] = drawn.Merged;  // quads that joined a batch across others
        state.SetLabel(Video->GetRendererName() +
                       (Video->GetGlRendererName().empty() ? "" : " / " + Video->GetGlRendererName()));
    }

private:
    double _quads = 0, _glyphs = 0, _visible = 0, _pixels = 0, _textures = 0;
    int _counted = 0;
};

void BM_TowerLevelDrawFrame(benchmark::State& state) {
    DrawnTowerLevel s;
    if (!s.Ready(state)) return;
    int frame = 0;
    for (auto _ : state) {
        s.Frame();
        if (++frame % 30 == 0) s.Finish();
    }
    s.Finish();
    s.Report(state);
}
BENCHMARK(BM_TowerLevelDrawFrame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_TowerLevelDrawFrameFinished(benchmark::State& state) {
    DrawnTowerLevel s;
    if (!s.Ready(state)) return;
    for (auto _ : state) {
        s.Frame();
        s.Finish();
    }
    s.Report(state);
}
BENCHMARK(BM_TowerLevelDrawFrameFinished)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
