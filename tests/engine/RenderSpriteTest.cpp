/*
 * Checks how sprites and fonts are read straight from files, without an Engine or asset roots.
 * Tests write short byte strings into a fresh temporary folder, load them through the static
 * functions of Sprite and Font, and look at the result and at the captured log. Image files carry
 * only enough header to give a size, since no pixels are looked at. Damaged pictures and fonts
 * must give null, while bad settings beside a good file cost only the settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class RenderSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("roomhop-sprite-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Replaces a file of the same name, which lets a test change the settings between two loads.
    // The stream is closed before the path is returned, so the bytes are there to be read.
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // The first bytes of a PNG: signature and the IHDR chunk with the given size.
    static std::string PngHeader(uint32_t w, uint32_t h) {
        std::string s = "\x89PNG\r\n\x1a\n";
        s += std::string("\0\0\0\x0d", 4) + "IHDR";
        // PNG stores sizes with the highest byte first: 300 is 0x12C and becomes 00 00 01 2C.
        for (const uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8)
                s += static_cast<char>((v >> shift) & 0xff);
        s += std::string("\x08\x06\0\0\0", 5);  // depth, colour type, ...
        return s;
    }

    fs::path dir;
};

TEST_F(RenderSpriteTest, ImageSizeFromPngAndSvgHeaders) {
    struct Case {
        std::string Name, Bytes;
        int W, H;
    };
    // Sizes in the SVG rows come from width and height first, with units converted: 1in and 72pt
    // are both 96 pixels, whatever the viewBox says. Percentages fall back to the viewBox size,
    // not its origin. With one side given, the viewBox ratio supplies the other: 200 wide at 40 to
    // 20 gives 100. 120.4 comes out as 120.
    const Case cases[] = {
        {"a.png", PngHeader(300, 120) + "rest of the file", 300, 120},
        {"UPPER.PNG", PngHeader(1, 16384), 1, 16384},
        {"plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"></svg>)", 64, 32},
        {"units.svg",
         "<?xml version='1.0'?>\n<!-- <svgish> -->\n<svg width='1in' height=\"72pt\" viewBox='0 0 9 9'>", 96,
         96},
        {"viewbox.svg", R"(<svg viewBox="0,0,120.4,80" xmlns="http://www.w3.org/2000/svg"><rect/></svg>)",
         120, 80},
        {"percent.svg", R"(<svg width="100%" height="100%" viewBox="-5 -5 40 20">)", 40, 20},
        {"oneside.svg", R"(<svg width="200" viewBox="0 0 40 20">)", 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        int w = 0, h = 0;
        std::string error;
        EXPECT_TRUE(Sprite::ReadImageSize(Write(c.Name, c.Bytes), w, h, error)) << error;
        EXPECT_EQ(w, c.W);
        EXPECT_EQ(h, c.H);
    }
}

TEST_F(RenderSpriteTest, DamagedOrForeignFilesLoadNothingAndSaySo) {
    // Cutting the PNG header at 20 bytes keeps signature, chunk start and width but loses the
    // height. In the SVG rows, a tag that merely begins with "svg", a size on an inner rect and a
    // tag that is never closed must not count as a size.
    const std::pair<std::string, std::string> cases[] = {
        {"short.png", PngHeader(10, 10).substr(0, 20)},
        {"zero.png", PngHeader(0, 10)},
        {"huge.png", PngHeader(70000, 10)},
        {"fake.png", "GIF89a................................"},
        {"noihdr.png", "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDX", 8) + std::string(8, '\1')},
        {"nosvg.svg", "<html><svgfoo width='1' height='1'></html>"},
        {"nosize.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>"},
        {"negative.svg", "<svg width='-4' height='4'>"},
        {"open.svg", "<svg width='4' height='4'"},
        {"image.bmp", "BM...."},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A new capture for each row, so the count of one error belongs to that file alone.
        LogCapture log;
        EXPECT_EQ(Sprite::LoadFromFile(Write(name, bytes)), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(name), std::string::npos) << log.Errors()[0];
    }
    LogCapture log;
    EXPECT_EQ(Sprite::LoadFromFile(dir / "missing.png"), nullptr);
    EXPECT_TRUE(log.Contains("missing.png"));
}

TEST_F(RenderSpriteTest, SettingsBesideTheImage) {
    const fs::path png = Write("sheet.png", PngHeader(200, 100));
    {
        auto s = Sprite::LoadFromFile(png);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetPixelsPerUnit(), 100);
        EXPECT_EQ(s->GetPivot(), glm::vec2(0.5f, 0.5f));
        EXPECT_EQ(s->GetRect(), Rect(0, 0, 200, 100));
        // 200 by 100 pixels at the default 100 pixels per unit make 2 by 1 units.
        EXPECT_EQ(s->GetSize(), glm::vec2(2, 1));
        EXPECT_FALSE(s->IsVector());
    }
    Write("sheet.png.json", R"({"pixelsPerUnit": 50, "pivot": [0.5, 0], "rect": [100, 0, 100, 100],
                               "border": [1, 2, 3, 4]})");
    // Loading the same path again has to read the new settings. The 100 pixel rect at 50 per unit
    // is 2 units wide; pivot 0.5 puts its left edge at -1, and pivot 0 its bottom at 0. In UV it
    // runs from 100/200 = 0.5 to 1.
    auto s = Sprite::LoadFromFile(png);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetPixelsPerUnit(), 50);
    EXPECT_EQ(s->GetSize(), glm::vec2(2, 2));
    EXPECT_EQ(s->GetLocalRect(), Rect(-1, 0, 2, 2));
    EXPECT_EQ(s->GetUvRect(), glm::vec4(0.5f, 0, 1, 1));
    EXPECT_EQ(s->GetBorder(), glm::vec4(1, 2, 3, 4));

    // Bad fields are named and keep their defaults; the sprite still loads.
    Write("sheet.png.json", R"({"pixelsPerUnit": -3, "pivot": [0.5], "rect": [150, 0, 100, 100]})");
    LogCapture log;
    s = Sprite::LoadFromFile(png);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(log.Contains("pixelsPerUnit"));
    EXPECT_TRUE(log.Contains("pivot"));
    EXPECT_EQ(s->GetPixelsPerUnit(), 100);
    // 150 + 100 would end at 250 in an image 200 wide, so 50 remain.
    EXPECT_EQ(s->GetRect(), Rect(150, 0, 50, 100));  // clipped to the image

    Write("sheet.png.json", "{ not json");
    // Lines from the previous load could already contain the file name, so they are dropped first.
    log.Clear();
    EXPECT_NE(Sprite::LoadFromFile(png), nullptr);
    EXPECT_TRUE(log.Contains("sheet.png.json"));
}

// Settings files beside a sprite or a font come from outside: each hostile one gives one line
// naming it, and the picture or font still loads with its defaults.
TEST_F(RenderSpriteTest, HostileSettingsFilesAreRefusedWithOneLine) {
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    // Valid settings for both kinds of asset: if the link were followed, 7 would show up in place
    // of the defaults.
    std::ofstream(outside / "secret.json") << R"({"pixelsPerUnit": 7, "size": 7})";
    struct Case {
        const char* Name;
        std::function<void(const fs::path&)> Make;  // makes the settings file at this path
        const char* Expect;
    };
    // The oversized file is valid JSON behind its spaces, so only its length can get it refused.
    // The 40000 brackets must stay below that size limit for the depth check to be the one that
    // answers.
    const Case cases[] = {
        {"link out of the folder", [&](const fs::path& p) { fs::create_symlink(outside / "secret.json", p); },
         "leads outside its folder"},
        {"too large", [](const fs::path& p) { std::ofstream(p) << std::string(70000, ' ') << "{}"; },
         "larger than"},
        {"nested too deep",
         [](const fs::path& p) { std::ofstream(p) << std::string(20000, '[') << std::string(20000, ']'); },
         "nested deeper than"},
        {"not an object", [](const fs::path& p) { std::ofstream(p) << "[1, 2]"; }, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the previous row's files. The link left by the first row would otherwise send the
        // next row's write through to secret.json.
        fs::remove_all(dir / "art");
        fs::create_directories(dir / "art");
        const fs::path png = dir / "art/pic.png";
        const fs::path ttf = dir / "art/face.ttf";
        std::ofstream(png, std::ios::binary) << PngHeader(200, 100);
        std::ofstream(ttf, std::ios::binary) << std::string("\0\1\0\0", 4) << "tables";
        c.Make(dir / "art/pic.png.json");
        c.Make(dir / "art/face.ttf.json");
        LogCapture log;
        // The sprite is loaded before the font, and the checks on the first and second error rely
        // on that order.
        const auto sprite = Sprite::LoadFromFile(png);
        const auto font = Font::LoadFromFile(ttf);
        ASSERT_TRUE(sprite && font);
        EXPECT_EQ(sprite->GetPixelsPerUnit(), 100);
        EXPECT_EQ(font->GetDefaultSize(), Font::kDefaultSize);
        ASSERT_EQ(log.Errors().size(), 2u);
        EXPECT_NE(log.Errors()[0].find("pic.png.json"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[1].find("face.ttf.json"), std::string::npos) << log.Errors()[1];
        for (const std::string& line : log.Errors())
            EXPECT_NE(line.find(c.Expect), std::string::npos) << line;
    }
}

TEST_F(RenderSpriteTest, FontsAreCheckedByTheirSignature) {
    LogCapture log;
    auto font = Font::LoadFromFile(Write("a.ttf", std::string("\0\1\0\0", 4) + "tables"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetDefaultSize(), Font::kDefaultSize);
    // The settings must be in place before the font is loaded, as they are read during the load.
    Write("b.otf.json", R"({"size": 48})");
    font = Font::LoadFromFile(Write("b.otf", "OTTO...."));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetDefaultSize(), 48);
    EXPECT_TRUE(log.Errors().empty());

    EXPECT_EQ(Font::LoadFromFile(Write("c.ttf", "<html>")), nullptr);
    EXPECT_EQ(Font::LoadFromFile(dir / "none.ttf"), nullptr);
    // One error each for the wrong signature and the absent file; the capture has been open since
    // the start, and the two good fonts added none.
    EXPECT_EQ(log.Errors().size(), 2u);
}

}  // namespace
