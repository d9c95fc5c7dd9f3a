#include "engine/platform/TextureCache.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

bool IsVector(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

constexpr unsigned kMaxDecodeThreads = 8;

}  // namespace

// A decoded image on its way to the renderer, or why there is none.
struct TextureCache::Pixels {
    SDL_Surface* Surface = nullptr;
    std::string Error;
};

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Clear() {
    for (auto& [key, slot] : _entries)
        if (slot.Image.Texture && slot.Page < 0) SDL_DestroyTexture(slot.Image.Texture);
    _entries.clear();
    for (Page& page : _pages)
        if (page.Texture) SDL_DestroyTexture(page.Texture);
    _pages.clear();
    _openPage = -1;
    for (auto& [id, entry] : _pixelEntries)
        if (entry.Texture) SDL_DestroyTexture(entry.Texture);
    _pixelEntries.clear();
}

SDL_Texture* TextureCache::GetPixels(const std::shared_ptr<Texture2D>& texture) {
    PixelEntry& entry = _pixelEntries[texture->GetId()];
    if (entry.Texture && entry.Version == texture->GetVersion()) return entry.Texture;
    if (!entry.Texture) {
        entry.Source = texture;
        entry.Texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          texture->GetWidth(), texture->GetHeight());
        if (!entry.Texture) return nullptr;
        SDL_SetTextureBlendMode(entry.Texture, SDL_BLENDMODE_BLEND);
    }
    // The one pixel format of every texture here (see Decode), converted from the bytes' R, G, B, A.
    const int w = texture->GetWidth(), h = texture->GetHeight();
    std::vector<uint8_t> converted(size_t(w) * size_t(h) * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, texture->GetRawData().data(), w * 4,
                      SDL_PIXELFORMAT_ARGB8888, converted.data(), w * 4);
    SDL_UpdateTexture(entry.Texture, nullptr, converted.data(), w * 4);
    entry.Version = texture->GetVersion();
    return entry.Texture;
}

size_t TextureCache::GetAtlasPageCount() const {
    return static_cast<size_t>(
        std::count_if(_pages.begin(), _pages.end(), [](const Page& p) { return p.Texture != nullptr; }));
}

size_t TextureCache::GetTextureBytes() const {
    size_t bytes = GetAtlasPageCount() * size_t(kAtlasPageSide) * kAtlasPageSide * 4;
    for (const auto& [key, slot] : _entries)
        if (slot.Image.Texture && slot.Page < 0) bytes += size_t(slot.Image.Width) * slot.Image.Height * 4;
    for (const auto& [id, entry] : _pixelEntries) {
        int w = 0, h = 0;
        if (entry.Texture && SDL_QueryTexture(entry.Texture, nullptr, nullptr, &w, &h) == 0)
            bytes += size_t(w) * h * 4;
    }
    return bytes;
}

void TextureCache::BeginFrame() {
    ++_frame;
    if (_frame < _nextSweep) return;
    // A sweep now and then: an image's age only needs to be known to within the sweep interval.
    _nextSweep = _frame + kUnusedFrames / 4;
    DropUnused();
}

void TextureCache::DropUnused() {
    const uint64_t oldest = _frame > kUnusedFrames ? _frame - kUnusedFrames : 0;
    std::vector<uint64_t> pageDrawn(_pages.size(), 0);
    for (const auto& [key, slot] : _entries)
        if (slot.Page >= 0) pageDrawn[slot.Page] = std::max(pageDrawn[slot.Page], slot.LastDrawn);
    [[maybe_unused]] bool freed = false;  // read only where the heap can be trimmed
    for (auto it = _entries.begin(); it != _entries.end();) {
        Slot& slot = it->second;
        // An image that failed stays, so its error is logged once.
        const bool drop =
            slot.Image.Texture && (slot.Page >= 0 ? pageDrawn[slot.Page] < oldest : slot.LastDrawn < oldest);
        if (!drop) {
            ++it;
            continue;
        }
        if (slot.Page < 0) SDL_DestroyTexture(slot.Image.Texture);
        it = _entries.erase(it);
        freed = true;
    }
    for (size_t i = 0; i < _pages.size(); ++i) {
        if (!_pages[i].Texture || pageDrawn[i] >= oldest) continue;
        SDL_DestroyTexture(_pages[i].Texture);
        _pages[i] = Page{};
        if (_openPage == static_cast<int>(i)) _openPage = -1;
        freed = true;
    }
#ifdef __GLIBC__
    // The driver keeps texture pixels on the heap; what was freed in its middle goes back too.
    if (freed) ::malloc_trim(0);
#endif
}

void TextureCache::DropDeadPixelTextures() {
    for (auto it = _pixelEntries.begin(); it != _pixelEntries.end();) {
        if (!it->second.Source.expired()) {
            ++it;
            continue;
        }
        if (it->second.Texture) SDL_DestroyTexture(it->second.Texture);
        it = _pixelEntries.erase(it);
    }
}

int TextureCache::ScaleStep(float scale) {
    constexpr int kLowest = -8 * 6, kHighest = 8 * 5;  // 1/64 .. 32 times the image's own size
    if (!(scale > 0)) return kLowest;
    // Clamped before it becomes an int: an enormous or infinite drawn size has no int step.
    const double step = std::ceil(std::log2(scale) * 8.0 - 1e-4);
    return static_cast<int>(std::clamp(step, double{kLowest}, double{kHighest}));
}

float TextureCache::StepScale(int step) {
    return static_cast<float>(std::exp2(step / 8.0));
}

void TextureCache::StepSize(int imageWidth, int imageHeight, float scale, int& step, int& width,
                            int& height) {
    step = ScaleStep(scale);
    const float stepped = StepScale(step);
    // Bounded so a huge zoom cannot ask for a texture the GPU refuses.
    const float fit = std::min(1.0f, 4096.0f / (std::max(imageWidth, imageHeight) * stepped));
    width = std::max(1, static_cast<int>(std::lround(imageWidth * stepped * fit)));
    height = std::max(1, static_cast<int>(std::lround(imageHeight * stepped * fit)));
}

const TextureCache::Entry& TextureCache::GetScaled(const std::filesystem::path& file, int imageWidth,
                                                   int imageHeight, float scale) {
    if (!IsVector(file) || imageWidth <= 0 || imageHeight <= 0) return Get(file, kNativeSize, 0, 0);
    int step = 0, w = 0, h = 0;
    StepSize(imageWidth, imageHeight, scale, step, w, h);
    return Get(file, step, w, h);
}

const TextureCache::Entry& TextureCache::Get(const std::filesystem::path& file, int step, int w, int h) {
    if (auto it = _entries.find(KeyView{file.native(), step}); it != _entries.end()) {
        it->second.LastDrawn = _frame;
        return it->second.Image;
    }
    Pixels pixels = Decode(file, IsVector(file) && step != kNativeSize, w, h);
    return Store(Key{file.native(), step}, file, pixels);
}

const TextureCache::Entry& TextureCache::Store(Key key, const std::filesystem::path& file, Pixels& pixels) {
    Slot slot;
    slot.Image = Upload(file, pixels, slot.Page);
    slot.LastDrawn = _frame;
    return _entries.emplace(std::move(key), slot).first->second.Image;
}

void TextureCache::Prefetch(const std::vector<ScaledRequest>& requests) {
    struct Job {
        const std::filesystem::path* File;
        int Step, Width, Height;
        Pixels Result;
    };
    std::vector<Job> jobs;
    std::set<KeyView> queued;
    for (const ScaledRequest& r : requests) {
        if (!r.File || r.ImageWidth <= 0 || r.ImageHeight <= 0) continue;
        Job job{r.File, 0, 0, 0, {}};
        StepSize(r.ImageWidth, r.ImageHeight, r.Scale, job.Step, job.Width, job.Height);
        const KeyView key{r.File->native(), job.Step};
        // Cached first: the file-name test costs more than the lookup, and most frames hit.
        if (_entries.find(key) != _entries.end() || !IsVector(*r.File) || !queued.insert(key).second)
            continue;
        jobs.push_back(std::move(job));
    }
    if (jobs.size() < 2) return;  // GetScaled does one as quickly as a worker would

    // Rasterising is self-contained per image (its own parser and rasteriser, SDL's per-thread
    // error text), so workers share nothing but the job counter. SDL's own threads, because SDL
    // frees a thread's error text only when it made the thread.
    struct Shared {
        std::vector<Job>* Jobs;
        std::atomic<size_t> Next{0};
        static int Work(void* data) {
            auto& shared = *static_cast<Shared*>(data);
            std::vector<Job>& jobs = *shared.Jobs;
            for (size_t i; (i = shared.Next.fetch_add(1)) < jobs.size();)
                jobs[i].Result = Decode(*jobs[i].File, true, jobs[i].Width, jobs[i].Height);
            return 0;
        }
    } shared{&jobs};
    const unsigned cores = static_cast<unsigned>(std::max(1, SDL_GetCPUCount()));
    const size_t helpers = std::min<size_t>({jobs.size(), cores, kMaxDecodeThreads}) - 1;
    std::vector<SDL_Thread*> threads;
    for (size_t i = 0; i < helpers; ++i) {
        // Without more threads the ones started and this one share the work.
        if (SDL_Thread* t = SDL_CreateThread(&Shared::Work, "image decoder", &shared)) threads.push_back(t);
    }
    Shared::Work(&shared);
    for (SDL_Thread* t : threads)
        SDL_WaitThread(t, nullptr);
    for (Job& job : jobs)
        Store(Key{job.File->native(), job.Step}, *job.File, job.Result);
#ifdef __GLIBC__
    // The decoders' pixels were freed in their threads' own heaps, which keep the pages; handing
    // them back keeps a level's start from raising the game's memory for good.
    if (!jobs.empty()) ::malloc_trim(0);
#endif
}

TextureCache::Pixels TextureCache::Decode(const std::filesystem::path& file, bool vector, int w, int h) {
    Pixels pixels;
    SDL_Surface* surface = nullptr;
    if (vector) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(file.string().c_str());
    }
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // One pixel format for every texture (glyph pages and render textures use it too), so a
        // software GL driver compiles one sampling pipeline, not one per image format.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    if (!surface) pixels.Error = SDL_GetError();
    pixels.Surface = surface;
    return pixels;
}

bool TextureCache::PlaceInAtlas(SDL_Surface* surface, Entry& entry, int& pageIndex) {
    const int w = surface->w, h = surface->h;
    if (w > _atlasMaxSide || h > _atlasMaxSide) return false;
    const int pw = w + 2, ph = h + 2;  // a pixel of border all round
    auto fits = [&](Page& page) {
        if (page.ShelfX + pw > kAtlasPageSide) {
            page.ShelfY += page.ShelfHeight;
            page.ShelfX = page.ShelfHeight = 0;
        }
        return page.ShelfY + ph <= kAtlasPageSide;
    };
    if (_openPage < 0 || !fits(_pages[_openPage])) {
        Page page;
        page.Texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         kAtlasPageSide, kAtlasPageSide);
        if (!page.Texture) return false;
        SDL_SetTextureBlendMode(page.Texture, SDL_BLENDMODE_BLEND);
        // Defined pixels everywhere, though nothing reads outside the images and their borders.
        const std::vector<Uint32> clear(size_t(kAtlasPageSide) * kAtlasPageSide, 0);
        SDL_UpdateTexture(page.Texture, nullptr, clear.data(), kAtlasPageSide * 4);
        // A dropped page's slot first, so page indices stay few.
        auto free = std::find_if(_pages.begin(), _pages.end(), [](const Page& p) { return !p.Texture; });
        if (free == _pages.end()) free = _pages.insert(free, Page{});
        *free = page;
        _openPage = static_cast<int>(free - _pages.begin());
    }
    Page& page = _pages[_openPage];
    // The image with its edge rows and columns repeated once outside it.
    std::vector<Uint32> padded(size_t(pw) * ph);
    for (int y = 0; y < ph; ++y) {
        const int sy = std::clamp(y - 1, 0, h - 1);
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          size_t(sy) * surface->pitch);
        for (int x = 0; x < pw; ++x)
            padded[size_t(y) * pw + x] = row[std::clamp(x - 1, 0, w - 1)];
    }
    const SDL_Rect at{page.ShelfX, page.ShelfY, pw, ph};
    if (SDL_UpdateTexture(page.Texture, &at, padded.data(), pw * 4) != 0) return false;
    entry.Texture = page.Texture;
    constexpr float side = kAtlasPageSide;
    entry.U0 = (at.x + 1) / side;
    entry.V0 = (at.y + 1) / side;
    entry.U1 = (at.x + 1 + w) / side;
    entry.V1 = (at.y + 1 + h) / side;
    page.ShelfX += pw;
    page.ShelfHeight = std::max(page.ShelfHeight, ph);
    pageIndex = _openPage;
    return true;
}

TextureCache::Entry TextureCache::Upload(const std::filesystem::path& file, Pixels& pixels, int& page) {
    Entry entry;
    page = -1;
    if (SDL_Surface* surface = pixels.Surface; surface && PlaceInAtlas(surface, entry, page)) {
        entry.Width = surface->w;
        entry.Height = surface->h;
        SDL_FreeSurface(surface);
        pixels.Surface = nullptr;
        return entry;
    }
    if (SDL_Surface* surface = pixels.Surface) {
        entry.Texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          surface->w, surface->h);
        if (entry.Texture) {
            SDL_UpdateTexture(entry.Texture, nullptr, surface->pixels, surface->pitch);
            SDL_SetTextureBlendMode(entry.Texture, SDL_BLENDMODE_BLEND);
        } else {
            pixels.Error = SDL_GetError();
        }
        entry.Width = surface->w;
        entry.Height = surface->h;
        SDL_FreeSurface(surface);
        pixels.Surface = nullptr;
    }
    if (!entry.Texture) Log::Error("cannot load image " + file.string() + ": " + pixels.Error);
    return entry;
}

}  // namespace engine
