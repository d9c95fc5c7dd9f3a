// Pixels on the processor side, without a window: PNG files decoded, SVG documents rasterised,
// sprites made over pixels, a sprite's texture read back, and the project's named render layers.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerNames.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Owns a scratch directory for the life of one test. The process id keeps test processes running
// side by side apart, and the object's address keeps two live instances in one process apart.
struct TempDir {
    TempDir() {
        path = fs::temp_directory_path() / ("texture-test-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed when this statement ends, and the
        // path returned below names a complete file.
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
    fs::path path;
};

TEST(TexturePixelsTest, PixelsCountFromTheBottomLeftAndRowsAreStoredTopFirst) {
    auto t = Texture2D::Create(3, 2);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetPixel(0, 0), Color(1, 1, 1, 0));  // a new texture is transparent
    t->SetPixel(2, 1, Color(1, 0, 0, 1));
    // Pixel (2, 1) is in the top row of a texture 2 high, so its byte offset is (0 * 3 + 2) * 4 =
    // 8 with four bytes per pixel.
    EXPECT_EQ(t->GetRawData()[8], 255);  // top row, third pixel, red
    EXPECT_EQ(t->GetPixel32(2, 1), 0xFF0000FFu);
    EXPECT_EQ(t->GetPixel32(5, 5), 0u);  // outside: transparent black, and writes are ignored
    t->SetPixel32(-1, 0, 0xFFFFFFFFu);
    const uint64_t v = t->GetVersion();
    t->Apply();
    EXPECT_GT(t->GetVersion(), v);
    EXPECT_FALSE(Texture2D::Create(0, 4));
    EXPECT_NE(Texture2D::Create(1, 1)->GetId(), t->GetId());
}

TEST(TexturePixelsTest, PngDecodesAtItsOwnSizeTheRightWayUp) {
    TempDir dir;
    // 2 x 2: top row red, green; bottom row blue, half-transparent white.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    const fs::path file = dir.path / "quad.png";
    // A row stride of 0 tells libpng the rows are tightly packed, here 2 * 4 = 8 bytes each, with
    // the top row first.
    ASSERT_TRUE(png_image_write_to_file(&image, file.string().c_str(), 0, rgba, 0, nullptr));

    std::string error;
    const auto t = Texture2D::LoadFromFile(file, error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->GetWidth(), 2);
    // The file's top row comes back at y = 1, since y counts upwards. The last pixel keeps full
    // white beside its alpha of 0x80, so colour is not multiplied by alpha.
    EXPECT_EQ(t->GetPixel32(0, 1), 0xFF0000FFu);
    EXPECT_EQ(t->GetPixel32(1, 1), 0x00FF00FFu);
    EXPECT_EQ(t->GetPixel32(0, 0), 0x0000FFFFu);
    EXPECT_EQ(t->GetPixel32(1, 0), 0xFFFFFF80u);

    // The signature is valid and only what follows is junk, so the failure has to come from
    // reading past the first eight bytes.
    const fs::path broken = dir.Write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "junk");
    EXPECT_FALSE(Texture2D::LoadFromFile(broken, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Texture2D::LoadFromFile(dir.path / "missing.png", error));
}

struct SvgCase {
    const char* Name;
    const char* Body;   // inside <svg width="20" height="20">
    int Size;           // rasterised at Size x Size
    int X, Y;           // probed pixel, y from the top as in the document
    uint32_t Expected;  // 0xRRGGBBAA
};

TEST(TexturePixelsTest, SvgShapesFillStrokeAndTransform) {
    // Probes sit where a wrong rule would show. Both squares of the even-odd path run the same way
    // round, so a nonzero fill would cover the hole. The stroke at x = 4 is 2 wide and covers 3 to
    // 5, which takes in pixel 4. At size 40 the rectangle spans 20 to 40, around probe 30. The
    // line ends at x = 15, so pixel 15 is painted only by its cap. Opacity 0.5 gives 127.5,
    // rounded to 0x80. Unpainted pixels are white with zero alpha.
    const SvgCase cases[] = {
        {"rect fill", R"(<rect x="5" y="5" width="10" height="10" fill="#00ff00"/>)", 20, 10, 10, 0x00FF00FF},
        {"outside the rect", R"(<rect x="5" y="5" width="10" height="10" fill="#00ff00"/>)", 20, 2, 2,
         0xFFFFFF00},
        {"default fill is black", R"(<circle cx="10" cy="10" r="6"/>)", 20, 10, 10, 0x000000FF},
        {"circle edge is clear", R"(<circle cx="10" cy="10" r="6" fill="#fff"/>)", 20, 1, 1, 0xFFFFFF00},
        {"stroke only",
         R"(<rect x="4" y="4" width="12" height="12" fill="none" stroke="#0000ff" stroke-width="2"/>)", 20, 4,
         10, 0x0000FFFF},
        {"inside a stroke-only rect",
         R"(<rect x="4" y="4" width="12" height="12" fill="none" stroke="#00f"/>)", 20, 10, 10, 0xFFFFFF00},
        {"even-odd hole", R"(<path fill-rule="evenodd" fill="#f00" d="M2 2H18V18H2Z M7 7H13V13H7Z"/>)", 20,
         10, 10, 0xFFFFFF00},
        {"even-odd ring", R"(<path fill-rule="evenodd" fill="#f00" d="M2 2H18V18H2Z M7 7H13V13H7Z"/>)", 20, 4,
         10, 0xFF0000FF},
        {"group transform and colour",
         R"svg(<g transform="translate(10 0)" fill="#ff0000"><rect width="10" height="20"/></g>)svg", 20, 15,
         10, 0xFF0000FF},
        {"translated away", R"svg(<g transform="translate(10 0)"><rect width="10" height="20"/></g>)svg", 20,
         5, 10, 0xFFFFFF00},
        {"scaled to twice the size", R"(<rect x="10" y="10" width="10" height="10" fill="#00ff00"/>)", 40, 30,
         30, 0x00FF00FF},
        {"arc", R"(<path d="M2 10 a8 8 0 0 1 16 0 Z" fill="#0000ff"/>)", 20, 10, 6, 0x0000FFFF},
        {"below the arc", R"(<path d="M2 10 a8 8 0 0 1 16 0 Z" fill="#0000ff"/>)", 20, 10, 14, 0xFFFFFF00},
        {"round cap reaches past the end",
         R"(<line x1="5" y1="10" x2="15" y2="10" stroke="#000" stroke-width="4" stroke-linecap="round"/>)",
         20, 15, 10, 0x000000FF},
        {"opacity", R"(<rect width="20" height="20" fill="#000" opacity="0.5"/>)", 20, 10, 10, 0x00000080},
    };
    for (const SvgCase& c : cases) {
        const std::string doc =
            std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)") +
            "<!-- a note -->" + c.Body + "</svg>";
        std::string error;
        const auto t = RasteriseSvg(doc, c.Size, c.Size, error);
        ASSERT_TRUE(t) << c.Name << ": " << error;
        EXPECT_EQ(t->GetWidth(), c.Size) << c.Name;
        // Turns the document's y, counted from the top, into the texture's, counted from the
        // bottom: y = 6 at size 20 reads row 20 - 1 - 6 = 13.
        EXPECT_EQ(t->GetPixel32(c.X, c.Size - 1 - c.Y), c.Expected) << c.Name;
    }
    std::string error;
    EXPECT_FALSE(RasteriseSvg("<html></html>", 4, 4, error));
    EXPECT_FALSE(error.empty());
}

TEST(TexturePixelsTest, SpriteReadsItsTextureOnceAndSpritesOverPixelsHaveNoFile) {
    const auto shipped =
        Sprite::LoadFromFile(fs::path(ROOMHOP_ASSETS_DIR) / "Game/Sprites/Kid/BabyOrk/Head.svg");
    ASSERT_TRUE(shipped);
    const auto pixels = shipped->ReadTexture();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->GetWidth(), shipped->GetImageWidth());
    EXPECT_EQ(pixels->GetHeight(), shipped->GetImageHeight());
    EXPECT_EQ(pixels->GetPixel(42, 84 - 1 - 40).A, 1.0f);  // the face's centre is opaque
    EXPECT_EQ(pixels->GetPixel(1, 1).A, 0.0f);             // a corner is clear
    EXPECT_EQ(shipped->ReadTexture(), pixels);             // decoded once

    TempDir dir;
    // The explicit length is needed because the text holds zero bytes. The 24 bytes are the
    // signature, the IHDR length and name, and a width and height of 4, with no image data after
    // them.
    const fs::path bad =
        dir.Write("bad.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x04\0\0\0\x04", 24));
    const auto unreadable = Sprite::LoadFromFile(bad);
    ASSERT_TRUE(unreadable);  // the header is enough to load it
    // Capturing starts after the load, so the single line counted below belongs to the two reads:
    // the first failure is remembered and the second read stays silent.
    LogCapture log;
    EXPECT_FALSE(unreadable->ReadTexture());
    EXPECT_FALSE(unreadable->ReadTexture());
    EXPECT_EQ(log.Lines().size(), 1u);

    auto t = Texture2D::Create(8, 4);
    Sprite::Settings s;
    s.PixelsPerUnit = 4;
    const auto made = Sprite::Create(t, s);
    EXPECT_EQ(made->GetTexture(), t);
    EXPECT_EQ(made->ReadTexture(), t);
    EXPECT_TRUE(made->GetFile().empty());
    // 8 x 4 pixels at 4 pixels per unit make 2 x 1 units.
    EXPECT_EQ(made->GetSize(), glm::vec2(2, 1));
}

// Names resolve for constants from both LayerNames and Layers. An unknown name gives -1, and a
// number with no name gives an empty string.
TEST(TexturePixelsTest, ProjectLayersByName) {
    EXPECT_EQ(LayerNames::NameToLayer("Outline"), LayerNames::Outline);
    EXPECT_EQ(LayerNames::NameToLayer("UI"), Layers::UI);
    EXPECT_EQ(LayerNames::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerNames::LayerToName(LayerNames::Outline), "Outline");
    EXPECT_TRUE(LayerNames::LayerToName(31).empty());
}

}  // namespace
}  // namespace engine
