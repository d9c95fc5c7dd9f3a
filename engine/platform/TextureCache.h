#pragma once
// GPU textures made from image files, cached per file and resolution. PNGs load once at their
// own size; SVGs are rasterised at the size they are drawn at, rounded up to a coarse step so a
// sprite that pulses in a tween does not fill the cache with near-identical copies. Small images
// share atlas pages, so a rig's parts and a room's pieces draw from one texture and batch into
// one geometry call. An image not drawn for a while is dropped (a window that closed, the sizes
// a sprite passed through while it popped in): its own texture at once, an atlas page when none
// of its images was drawn lately.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Texture2D;

class TextureCache {
public:
    struct Entry {
        SDL_Texture* Texture = nullptr;
        int Width = 0;  // the image's size in pixels
        int Height = 0;
        // Where the image lies in Texture (0..1 each way): all of it, or its rectangle on an atlas
        // page, inside a border repeating its edge pixels, so linear filtering at its edges reads
        // what a texture of its own would (clamped to the edge).
        float U0 = 0, V0 = 0, U1 = 1, V1 = 1;
        bool InAtlas() const { return U0 != 0 || V0 != 0 || U1 != 1 || V1 != 1; }
    };
    // A vector image of ImageWidth x ImageHeight (its own size) drawn Scale times that size.
    struct ScaledRequest {
        const std::filesystem::path* File = nullptr;
        int ImageWidth = 0;
        int ImageHeight = 0;
        float Scale = 1;
    };

    explicit TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for `file` at its own size. A file that cannot be read gives an empty entry
    // and one log line, once.
    const Entry& Get(const std::filesystem::path& file) { return Get(file, kNativeSize, 0, 0); }
    // A vector image of `imageWidth` x `imageHeight` (its own size) drawn `scale` times that
    // size: rasterised at the next step of 1/8 octave at or above the scale, so nearby sizes
    // share one texture and the picture is never magnified by more than 9%.
    const Entry& GetScaled(const std::filesystem::path& file, int imageWidth, int imageHeight, float scale);
    // Rasterises the vector images among `requests` that are not cached yet side by side on
    // worker threads (a level's first frame asks for dozens at once); the uploads stay on this
    // thread, the renderer's. Afterwards GetScaled finds them; failures are cached and logged as
    // GetScaled would.
    void Prefetch(const std::vector<ScaledRequest>& requests);
    // Atlas pages are this many pixels a side; images up to kAtlasMaxSide a side go on them.
    static constexpr int kAtlasPageSide = 512;
    static constexpr int kAtlasMaxSide = 192;
    size_t GetAtlasPageCount() const;
    // The largest side put on a page from now on; 0 gives every image a texture of its own.
    void SetAtlasMaxSide(int side) { _atlasMaxSide = std::clamp(side, 0, kAtlasPageSide - 2); }
    // The texture showing pixels made in code, uploaded on first use and again after the
    // texture's Apply(); null when the GPU refuses it.
    SDL_Texture* GetPixels(const std::shared_ptr<Texture2D>& texture);
    // Frees the uploads of pixel textures nothing holds any more.
    void DropDeadPixelTextures();
    // The step index and the scale of the step at or above `scale`.
    static int ScaleStep(float scale);
    static float StepScale(int step);
    size_t GetCount() const { return _entries.size(); }
    void Clear();

    // Starts a frame: every image drawn since counts as drawn in it. Images not drawn in the last
    // kUnusedFrames frames are dropped now and then (rasterised again when drawn again).
    static constexpr uint64_t kUnusedFrames = 240;
    void BeginFrame();
    // Pixels of every texture held: own textures, atlas pages and pixel textures.
    size_t GetTextureBytes() const;

private:
    static constexpr int kNativeSize = -1000;  // the step key of a file at its own size
    using Name = std::filesystem::path::string_type;
    using Key = std::tuple<Name, int>;
    using KeyView = std::tuple<std::basic_string_view<Name::value_type>, int>;  // looks up without copying
    // Orders owned keys and views alike (as views): comparing the two tuple types directly is
    // not something every standard library offers.
    struct KeyLess {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {std::get<0>(k), std::get<1>(k)}; }
        static KeyView View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
    };
    struct Pixels;

    struct Slot {
        Entry Image;
        uint64_t LastDrawn = 0;  // frame number
        int Page = -1;           // atlas page index, or -1
    };
    const Entry& Get(const std::filesystem::path& file, int step, int width, int height);
    const Entry& Store(Key key, const std::filesystem::path& file, Pixels& pixels);
    void DropUnused();
    static void StepSize(int imageWidth, int imageHeight, float scale, int& step, int& width, int& height);
    static Pixels Decode(const std::filesystem::path& file, bool vector, int width, int height);
    // On an atlas page when small enough, else in a texture of its own.
    Entry Upload(const std::filesystem::path& file, Pixels& pixels, int& page);
    bool PlaceInAtlas(SDL_Surface* surface, Entry& entry, int& page);

    struct Page {
        SDL_Texture* Texture = nullptr;               // null: a dropped page's slot, free for a new one
        int ShelfX = 0, ShelfY = 0, ShelfHeight = 0;  // the open shelf, filled left to right
    };
    std::vector<Page> _pages;
    int _openPage = -1;  // the page new images go on
    int _atlasMaxSide = kAtlasMaxSide;
    uint64_t _frame = 1;
    uint64_t _nextSweep = kUnusedFrames;

    struct PixelEntry {
        std::weak_ptr<Texture2D> Source;
        uint64_t Version = 0;
        SDL_Texture* Texture = nullptr;
    };

    SDL_Renderer* _renderer;
    std::map<Key, Slot, KeyLess> _entries;
    std::unordered_map<uint64_t, PixelEntry> _pixelEntries;  // by Texture2D::GetId()
};

}  // namespace engine
