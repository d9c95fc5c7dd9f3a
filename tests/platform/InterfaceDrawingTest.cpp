// Pixels of the interface drawn over the world: canvases, canvas groups, render textures shown
// by raw images, clipping and text placement.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/TextureCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/platform/OffscreenRig.h"

namespace roomhop::test {
namespace {

// A screen-overlay canvas at one pixel per canvas unit, covering the 200 x 200 screen.
engine::SceneObject& AddCanvas(OffscreenRig& rig, int order = 0) {
    auto& o = rig.GetScene().CreateObject("Canvas");
    // The raw image test narrows its main camera to layer 0 and still expects elements on layer 5
    // to show, so an overlay canvas must not depend on that camera's mask.
    o.SetLayer(5);
    o.AddComponent<engine::RectTransform>();
    auto& canvas = o.AddComponent<engine::Canvas>();
    // With no scaling, the probes can be worked out from element sizes: a centred 100 pixel
    // element on the 200 pixel screen spans 50 to 150.
    canvas.SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
    canvas.SetSortingOrder(order);
    return o;
}

// An element of `size` pixels centred at `offset` from the middle of its parent.
engine::SceneObject& AddElement(OffscreenRig& rig, engine::SceneObject& parent, const char* name,
                                glm::vec2 size, glm::vec2 offset = {0, 0}) {
    auto& o = rig.GetScene().CreateObject(name, &parent);
    o.SetLayer(5);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return o;
}

// The image gets a colour and no sprite, so it fills its whole rectangle with that colour.
engine::Image& AddPanel(OffscreenRig& rig, engine::SceneObject& parent, const char* name, engine::Color color,
                        glm::vec2 size = {100, 100}, glm::vec2 offset = {0, 0}) {
    auto& image = AddElement(rig, parent, name, size, offset).AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
}

// The sprite's order of 30000 is far above the canvas's 0, so comparing the two numbers alone
// would put the sprite on top. The centred 60 pixel panel spans 70 to 130, which leaves (100, 60)
// to the sprite, while (20, 20) is outside both.
TEST(PlatformInterfaceDrawing, CanvasDrawsOverTheWorldWhateverTheSpriteOrder) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    rig.AddCamera();
    rig.AddSprite("Red", "red.svg", {0, 0, 0}, 30000);
    auto& canvas = AddCanvas(rig);
    AddPanel(rig, canvas, "Blue", engine::Color(0, 0, 1), {60, 60});
    const auto image = rig.DrawFrame();
    EXPECT_TRUE(Near(RgbAt(image, 100, 100), 0, 0, 255)) << Describe(RgbAt(image, 100, 100));
    EXPECT_TRUE(Near(RgbAt(image, 100, 60), 255, 0, 0)) << "the sprite around the smaller panel";
    EXPECT_TRUE(Near(RgbAt(image, 20, 20), 0, 0, 0));
}

TEST(PlatformInterfaceDrawing, CanvasesStackInSortingOrder) {
    ROOMHOP_REQUIRE_RIG();
    // Blue is created first both times and only its order changes, 2 or 0 against red's 1.
    // Stacking by creation order would give the same colour twice and fail one of the rounds.
    for (const bool blueHigher : {true, false}) {
        OffscreenRig rig;
        rig.AddCamera();
        auto& blue = AddCanvas(rig, blueHigher ? 2 : 0);
        AddPanel(rig, blue, "Blue", engine::Color(0, 0, 1));
        auto& red = AddCanvas(rig, 1);
        AddPanel(rig, red, "Red", engine::Color(1, 0, 0));
        const Rgb c = RgbAt(rig.DrawFrame(), 100, 100);
        EXPECT_TRUE(blueHigher ? Near(c, 0, 0, 255) : Near(c, 255, 0, 0)) << blueHigher << " " << Describe(c);
    }
}

TEST(PlatformInterfaceDrawing, CanvasGroupAlphaMultipliesDownTheSubtree) {
    ROOMHOP_REQUIRE_RIG();
    struct Case {
        float Outer, Inner;
        int Expected;  // grey level of white over black
    };
    // The expected grey is 255 times both alphas: 0.5 x 1 gives 127.5, about 128, and 0.5 x 0.5
    // gives 63.75, about 64. The tolerance of 6 takes up rounding in the blending.
    for (const Case c : {Case{1, 1, 255}, Case{0.5f, 1, 128}, Case{0.5f, 0.5f, 64}, Case{0, 1, 0}}) {
        OffscreenRig rig;
        rig.AddCamera();
        auto& canvas = AddCanvas(rig);
        auto& outer = AddElement(rig, canvas, "Outer", {200, 200});
        outer.AddComponent<engine::CanvasGroup>().SetAlpha(c.Outer);
        auto& inner = AddElement(rig, outer, "Inner", {200, 200});
        inner.AddComponent<engine::CanvasGroup>().SetAlpha(c.Inner);
        AddPanel(rig, inner, "White", engine::Color::White());
        const Rgb got = RgbAt(rig.DrawFrame(), 100, 100);
        EXPECT_TRUE(Near(got, c.Expected, c.Expected, c.Expected, 6))
            << c.Outer << " x " << c.Inner << ": " << Describe(got);
    }
}

TEST(PlatformInterfaceDrawing, RawImageShowsWhatASecondCameraDrewIntoItsTexture) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    auto& main = rig.AddCamera();
    // Keeps the green sprite, on layer 9, out of the main view, so green on the screen can only
    // have come through the texture.
    main.SetCullingMask(1u << 0);
    // A second camera sees only layer 9 (a green sprite) and draws it into a 64 x 64 texture.
    auto texture = engine::RenderTexture::Create(64, 64);
    auto& second = rig.GetScene().CreateObject("Picture Camera");
    second.GetTransform().SetPosition({0, 0, -10});
    auto& camera = second.AddComponent<engine::Camera>();
    // The size is half the view's height, so this camera sees one unit by one unit in its square
    // texture.
    camera.SetOrthographicSize(0.5f);
    camera.SetCullingMask(1u << 9);
    camera.SetTargetTexture(texture);
    camera.SetBackgroundColor(engine::Color(1, 0, 1));  // magenta around the sprite
    auto& green = rig.AddSprite("Green", "green.png", {0, 0, 0});
    green.GetTransform().SetLocalScale({0.5f, 0.5f, 1});  // half the picture camera's view
    green.GetSceneObject().SetLayer(9);

    auto& canvas = AddCanvas(rig);
    auto& shown = AddElement(rig, canvas, "Shown", {100, 100}).AddComponent<engine::RawImage>();
    shown.SetTexture(texture);
    // A single frame is drawn, so the second camera must fill the texture before the canvas shows
    // it. The image spans 50 to 150 and the half-size sprite its middle, 75 to 125, so (55, 55)
    // falls on the magenta.
    const auto image = rig.DrawFrame();
    EXPECT_TRUE(Near(RgbAt(image, 100, 100), 0, 255, 0)) << "the sprite in the texture's middle";
    EXPECT_TRUE(Near(RgbAt(image, 55, 55), 255, 0, 255)) << "the picture camera's background";
    EXPECT_TRUE(Near(RgbAt(image, 20, 20), 0, 0, 0)) << "the main camera saw nothing on its layer";
}

TEST(PlatformInterfaceDrawing, ClippedItemsStayInsideTheirClip) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    // A draw list by hand: one full-screen solid quad clipped to a 40 x 30 box at (20, 10).
    engine::DrawList list;
    engine::DrawPass pass;
    pass.TargetWidth = pass.TargetHeight = kRigSize;
    pass.Viewport = engine::Rect(0, 0, kRigSize, kRigSize);
    pass.ClearColor = true;
    list.BeginPass(pass);
    engine::DrawItem quad;
    // The corners run round the edge of the quad, not row by row.
    quad.Corners[0] = {0, 0};
    quad.Corners[1] = {200, 0};
    quad.Corners[2] = {200, 200};
    quad.Corners[3] = {0, 200};
    quad.Tint = engine::Color(1, 1, 0);
    quad.HasClip = true;
    // The box is x, y, width, height, so it covers 20 to 60 across and 10 to 40 up. The probes
    // below sit one or two pixels inside two opposite corners and just beyond each of the four
    // sides.
    quad.Clip = engine::Rect(20, 10, 40, 30);
    list.AddItem(quad);
    SDL_Renderer* renderer = rig.GetBackend().GetRenderer();
    // The list goes straight to the rasterizer, without a scene, camera or canvas, so only the
    // clip on the item can limit the quad. The pixels are then read back from the same renderer.
    rig.GetBackend().GetRasterizer().Draw(list);
    const auto image = engine::Screenshot::Read(renderer);
    EXPECT_TRUE(Near(RgbAt(image, 21, 11), 255, 255, 0));
    EXPECT_TRUE(Near(RgbAt(image, 58, 38), 255, 255, 0));
    EXPECT_TRUE(Near(RgbAt(image, 61, 20), 0, 0, 0));
    EXPECT_TRUE(Near(RgbAt(image, 30, 41), 0, 0, 0));
    EXPECT_TRUE(Near(RgbAt(image, 19, 20), 0, 0, 0));
    EXPECT_TRUE(Near(RgbAt(image, 30, 9), 0, 0, 0));
}

// Columns that hold any bright pixel, as [first, last].
std::pair<int, int> InkColumns(const engine::PixelImage& image) {
    // With no ink these starting values remain, and last minus first is negative, so a blank
    // picture fails the caller's width check.
    int first = image.Width, last = -1;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            if (RgbAt(image, x, y).G > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST(PlatformInterfaceDrawing, TextIsSetInsideItsRectangleByItsAlignment) {
    ROOMHOP_REQUIRE_RIG();
    struct Case {
        engine::Text::Alignment Align;
        const char* Name;
    };
    int width[3] = {};
    std::pair<int, int> ink[3];
    const Case cases[] = {{engine::Text::Alignment::MiddleLeft, "left"},
                          {engine::Text::Alignment::MiddleCenter, "centre"},
                          {engine::Text::Alignment::MiddleRight, "right"}};
    // Every alignment gets a fresh rig, so no earlier word is left in the picture. The extents are
    // kept in `ink` and `width` to be compared after the loop.
    for (int i = 0; i < 3; ++i) {
        OffscreenRig rig;
        rig.AddCamera();
        auto& canvas = AddCanvas(rig);
        auto& text = AddElement(rig, canvas, "Label", {160, 60}).AddComponent<engine::Text>();
        text.SetText("Hop");
        text.SetFontSize(30);
        text.SetColor(engine::Color::White());
        text.SetAlignment(cases[i].Align);
        ink[i] = InkColumns(rig.DrawFrame());
        width[i] = ink[i].second - ink[i].first;
        ASSERT_GT(width[i], 20) << cases[i].Name << ": the word is drawn";
        EXPECT_GE(ink[i].first, 20) << cases[i].Name;  // the rectangle spans 20..180
        EXPECT_LE(ink[i].second, 180) << cases[i].Name;
    }
    // Six pixels of slack from the edge at 20 leave room for the blank margin a glyph may carry;
    // the right edge at 180 gets the same.
    EXPECT_LT(ink[0].first, 26) << "left aligned starts at the left edge";
    EXPECT_GT(ink[2].second, 174) << "right aligned ends at the right edge";
    // First plus last is twice the word's middle, so 200 means centred on 100, and a tolerance of
    // 4 lets the middle be off by 2 pixels.
    EXPECT_NEAR(ink[1].first + ink[1].second, 200, 4) << "centred";
    EXPECT_EQ(width[0], width[2]) << "alignment moves the word, never reshapes it";
}

TEST(PlatformInterfaceDrawing, WrappedTextBreaksAtSpacesWithinItsWidth) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    rig.AddCamera();
    auto& canvas = AddCanvas(rig);
    auto& text = AddElement(rig, canvas, "Label", {120, 180}).AddComponent<engine::Text>();
    text.SetText("one two three four five six");
    text.SetFontSize(20);
    text.SetColor(engine::Color::White());
    text.SetAlignment(engine::Text::Alignment::UpperLeft);
    const auto image = rig.DrawFrame();
    const auto [first, last] = InkColumns(image);
    // The 120 pixel rectangle is centred on the screen, so it spans 40 to 160.
    EXPECT_GE(first, 40);
    EXPECT_LE(last, 160) << "no line runs past the width";
    // Count separate bands of rows with ink: the lines.
    int lines = 0;
    bool inLine = false;
    for (int y = image.Height - 1; y >= 0; --y) {
        bool ink = false;
        for (int x = 0; x < image.Width && !ink; ++x)
            ink = RgbAt(image, x, y).G > 128;
        // A band is counted at its first row with ink after a blank one, and the rows that follow
        // belong to it until the next blank row. The check below is a lower bound, so it doesn't
        // rest on exactly where the font's widths put the breaks.
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    EXPECT_GE(lines, 3);
}

// Vector images are rasterised at a step of their drawn size; a size from a hostile template
// (up to float's largest, or beyond it once multiplied out) has a step all the same.
TEST(PlatformInterfaceDrawing, AnyDrawnSizeHasATextureStep) {
    struct Case {
        float Scale;
        int Step;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The first three rows set eight steps to a doubling: 2 gives 8 and one half gives -8. The
    // rest pin the ends, 40 and -48, which on that scale are 32 times and 1/64. Infinity takes the
    // top end; zero, negative sizes and not-a-number take the bottom one.
    const Case cases[] = {{1, 0},
                          {2, 8},
                          {0.5f, -8},
                          {1e30f, 40},
                          {3e38f, 40},
                          {inf, 40},
                          {0, -48},
                          {-1, -48},
                          {1e-30f, -48},
                          {std::numeric_limits<float>::denorm_min(), -48},
                          {std::nanf(""), -48}};
    for (const Case& c : cases)
        EXPECT_EQ(engine::TextureCache::ScaleStep(c.Scale), c.Step) << c.Scale;

    // The table above is plain arithmetic and needs no rig, so it is checked before this line.
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    rig.AddCamera();
    // 3e38 is just below float's largest value, about 3.4e38, so even doubling it overflows to
    // infinity. The sprite takes this size through the world and the panel below through the
    // canvas.
    rig.AddSprite("Huge", "white.svg", {0, 0, 0}).GetTransform().SetLocalScale({3e38f, 3e38f, 1});
    auto& canvas = AddCanvas(rig);
    AddElement(rig, canvas, "Huge Panel", {3e38f, 3e38f})
        .AddComponent<engine::Image>()
        .SetSprite(engine::Sprite::LoadFromFile(DataFile("blue.svg")));
    // No colours are checked, only that drawing both comes to an end and yields a picture.
    EXPECT_FALSE(rig.DrawFrame().Pixels.empty()) << "the frame is drawn";
}

}  // namespace
}  // namespace roomhop::test
