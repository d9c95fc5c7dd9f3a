// The floor for the 1,000-sprite drawing figure: the same frame as bench/PlatformBench.cpp
// (1,000 rotated, linearly filtered 48-pixel sprites with soft edges, 540 x 960, offscreen, one
// SDL_RenderGeometry call) drawn by bare SDL with no engine around it. Prints the median of
// frames back to back (a full wait every 30th; with the main thread's CPU time per frame, the
// share of SDL and the driver's vertex work) and of frames each waited for to the last pixel.
// `--quads N --size S` draws N quads of S pixels a side in the same way instead (the floor of
// another scene: bench/TowerDrawBench.cpp says what its level draws). `--batches K` splits them
// into K geometry calls, each with a texture of its own (what texture switches cost).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <time.h>

namespace {

constexpr int kWidth = 540, kHeight = 960, kTexture = 48;

void Finish(SDL_Renderer* renderer) {
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int quads = 1000;
    float size = kTexture;
    int batches = 1;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (hasValue && std::strcmp(argv[i], "--quads") == 0)
            quads = std::atoi(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--size") == 0)
            size = static_cast<float>(std::atof(argv[++i]));
        else if (hasValue && std::strcmp(argv[i], "--batches") == 0)
            batches = std::atoi(argv[++i]);
        else
            quads = 0;
    }
    if (quads <= 0 || !(size > 0) || size > 2 * kHeight || batches <= 0 || batches > quads) {
        std::fprintf(stderr,
                     "usage: sdl_sprite_floor [--quads N (1 or more)] [--size PIXELS] [--batches 1..N]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");  // what the engine picks first
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("floor", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "sdl_sprite_floor: %s\n", SDL_GetError());
        return 1;
    }

    // A round sprite with a soft rim, transparent corners.
    std::vector<Uint32> pixels(kTexture * kTexture);
    for (int y = 0; y < kTexture; ++y)
        for (int x = 0; x < kTexture; ++x) {
            const float dx = (x + 0.5f) / kTexture - 0.5f, dy = (y + 0.5f) / kTexture - 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const Uint32 a = d < 0.45f ? 255 : (d < 0.5f ? 128 : 0);
            pixels[y * kTexture + x] = (a << 24) | 0xffd54a;
        }
    std::vector<SDL_Texture*> textures(batches);
    for (auto& texture : textures) {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTexture,
                                    kTexture);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kTexture * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }

    // The benchmark scene's layout: 25 columns, 40 rows, each sprite turned by 7 degrees more;
    // other counts keep the columns and spread their rows over the same height.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const int rows = (quads + 24) / 25;
    const float rowStep = 900.0f / rows;
    for (int i = 0; i < quads; ++i) {
        const float cx = 20 + (i % 25) * 21.0f, cy = 20 + (i / 25) * rowStep;
        const float angle = static_cast<float>(i * 7 % 360) * 3.14159265f / 180;
        const float c = std::cos(angle) * size / 2, s = std::sin(angle) * size / 2;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const int base = static_cast<int>(vertices.size());
        for (const auto& k : corners) {
            SDL_Vertex v;
            v.position = {cx + k[0] * c - k[1] * s, cy + k[0] * s + k[1] * c};
            v.color = {255, 255, 255, 255};
            v.tex_coord = {(k[0] + 1) / 2, (k[1] + 1) / 2};
            vertices.push_back(v);
        }
        for (int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + k);
    }

    auto frame = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Batch b draws quads [b * quads / batches, (b + 1) * quads / batches).
        for (int b = 0; b < batches; ++b) {
            const int first = b * quads / batches, end = (b + 1) * quads / batches;
            SDL_RenderGeometry(renderer, textures[b], vertices.data(), static_cast<int>(vertices.size()),
                               indices.data() + first * 6, (end - first) * 6);
        }
        SDL_RenderPresent(renderer);
    };
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (int i = 0; i < 60; ++i)
        frame();
    Finish(renderer);

    std::vector<double> backToBack, finished;
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    for (int round = 0; round < 20; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < 30; ++i)
            frame();
        Finish(renderer);
        backToBack.push_back(ms(Clock::now() - start) / 30);
    }
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    const double mainThread = ((cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6) / 600;
    for (int i = 0; i < 400; ++i) {
        const auto start = Clock::now();
        frame();
        Finish(renderer);
        finished.push_back(ms(Clock::now() - start));
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::printf(
        "bare SDL, %d quads of %.1f px in %d call(s) (%s): back to back %.2f ms (main thread %.2f ms), each "
        "finished %.2f "
        "ms\n",
        quads, static_cast<double>(size), batches, info.name, Median(backToBack), mainThread,
        Median(finished));
    for (auto* texture : textures)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
