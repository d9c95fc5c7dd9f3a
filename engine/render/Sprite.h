#pragma once
// A sprite: a picture file (PNG or SVG), or a texture made in code, and how it maps onto the
// world. Loading reads only the image's size from the file header; the drawing back end loads the
// file by GetFile(). Code that needs the pixels asks ReadTexture(), which decodes the file once
// (headless too). A sprite over a Texture2D has no file: the back end draws its pixels.
//
// Optional settings sit in a JSON file beside the image, named after it plus ".json"
// ("roof.png.json"): {"pixelsPerUnit": 100, "pivot": [0.5, 0], "rect": [x, y, w, h],
// "border": [left, bottom, right, top]}. The rect is in pixels from the image's top-left corner;
// the pivot is normalised over the rect from its bottom-left corner; the border (pixels) is what a
// sliced draw keeps unstretched.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Rect.h"

namespace engine {

class Resources;
class Texture2D;

class Sprite {
public:
    struct Settings {
        float PixelsPerUnit = 100;
        glm::vec2 Pivot{0.5f, 0.5f};
        Rect PixelRect;       // empty: the whole image
        glm::vec4 Border{0};  // left, bottom, right, top, in pixels
    };

    static constexpr std::array<std::string_view, 2> Extensions{".png", ".svg"};
    // Largest side accepted from a file header; a larger claim is treated as a damaged file.
    static constexpr int kMaxImageSide = 16384;

    // Reads the image header and the optional settings file (which must stay, symlinks resolved,
    // in the image's own folder). Null (and one error line naming the file) when the file is
    // missing or not a PNG/SVG with a usable size.
    static std::shared_ptr<Sprite> LoadFromFile(const std::filesystem::path& file) {
        return Load(file, nullptr);
    }
    // The form the resources call (Resources::Load<Sprite>("Game/Sprites/roof")): the settings file
    // must stay inside the asset root that holds the image.
    static std::shared_ptr<Sprite> LoadFromFile(const std::filesystem::path& file, Resources& resources) {
        return Load(file, &resources);
    }
    // A sprite over an image whose size is already known (tests, generated content).
    static std::shared_ptr<Sprite> Create(std::filesystem::path file, int imageWidth, int imageHeight,
                                          const Settings& settings);
    static std::shared_ptr<Sprite> Create(std::filesystem::path file, int imageWidth, int imageHeight) {
        return Create(std::move(file), imageWidth, imageHeight, Settings());
    }
    // A sprite over pixels made in code (whole texture unless the settings give a rect).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Settings& settings);
    // Pixel size from a PNG or SVG header without decoding; false and `error` set otherwise.
    static bool ReadImageSize(const std::filesystem::path& file, int& width, int& height, std::string& error);

    const std::filesystem::path& GetFile() const { return _file; }
    bool IsVector() const { return _vector; }
    // The texture of a sprite made over pixels; null for a sprite over a file.
    const std::shared_ptr<Texture2D>& GetTexture() const { return _texture; }
    // The pixels of the sprite's whole texture, read on the processor side: its own texture, or
    // its file decoded at its own size (once; later calls share the result). Null, with one error
    // line on the first call, when the file cannot be decoded.
    std::shared_ptr<const Texture2D> ReadTexture() const;

    int GetImageWidth() const { return _imageWidth; }
    int GetImageHeight() const { return _imageHeight; }
    // The part of the image this sprite shows, in pixels from the top-left corner.
    const Rect& GetRect() const { return _rect; }
    float GetPixelsPerUnit() const { return _pixelsPerUnit; }
    glm::vec2 GetPivot() const { return _pivot; }
    glm::vec4 GetBorder() const { return _border; }

    // Size in world units at scale 1.
    glm::vec2 GetSize() const { return _rect.Size() / _pixelsPerUnit; }
    // Local rectangle in world units relative to the pivot (min corner, size).
    Rect GetLocalRect() const;
    // Local bounds (z size 0), what a renderer at the origin with scale 1 covers.
    Bounds GetBounds() const;
    // Texture coordinates (0..1, v from the top) of the rect's corners: min u, min v, max u, max v.
    glm::vec4 GetUvRect() const;

private:
    Sprite() = default;
    static std::shared_ptr<Sprite> Load(const std::filesystem::path& file, const Resources* resources);

    std::filesystem::path _file;
    std::shared_ptr<Texture2D> _texture;
    mutable std::shared_ptr<const Texture2D> _decoded;
    mutable bool _decodeTried = false;
    bool _vector = false;
    int _imageWidth = 0;
    int _imageHeight = 0;
    Rect _rect;
    float _pixelsPerUnit = 100;
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec4 _border{0};
};

}  // namespace engine
