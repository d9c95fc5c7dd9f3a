// Pixels of drawn world frames: what the back end makes of the draw list the scene produces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/TextLabel.h"
#include "tests/platform/OffscreenRig.h"

namespace roomhop::test {
namespace {

// The camera shows 2 x 2 units on 200 x 200 pixels: 100 px per unit, origin at the centre.
TEST(PlatformWorldDrawing, SpriteCoversItsRectInItsColour) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    rig.AddCamera();
    rig.AddSprite("Red", "red.svg", {0, 0, 0});
    rig.AddSprite("Green", "green.png", {0.75f, 0.75f, 0});  // PNG path; a corner of it shows
    const auto image = rig.DrawFrame();
    ASSERT_EQ(image.Width, kRigSize);
    EXPECT_TRUE(Near(RgbAt(image, 100, 100), 255, 0, 0)) << Describe(RgbAt(image, 100, 100));
    EXPECT_TRUE(Near(RgbAt(image, 60, 60), 255, 0, 0)) << Describe(RgbAt(image, 60, 60));
    EXPECT_TRUE(Near(RgbAt(image, 20, 20), 0, 0, 0)) << "outside the sprite: the camera's background";
    EXPECT_TRUE(Near(RgbAt(image, 190, 190), 0, 255, 0)) << Describe(RgbAt(image, 190, 190));
}

// A vector sprite is rasterised per drawn size, also when one sprite is drawn at several sizes
// one after another (a crowd of one character, some of them nearer).
TEST(PlatformWorldDrawing, OneVectorSpriteDrawnAtTwoSizesHasATextureForEach) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    rig.AddCamera();
    auto& first = rig.AddSprite("Small", "red.svg", {-0.6f, 0, 0});
    first.GetSceneObject().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    const auto shared = first.GetSprite();
    for (const char* name : {"Large", "SmallAgain"}) {
        auto& renderer = rig.AddSprite(name, "red.svg", {0.4f, 0, 0});
        renderer.SetSprite(shared);
        if (std::string(name) == "SmallAgain") {
            renderer.GetSceneObject().GetTransform().SetPosition({-0.6f, 0.6f, 0});
            renderer.GetSceneObject().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        }
    }
    const auto image = rig.DrawFrame();
    EXPECT_EQ(rig.GetBackend().GetTextures().GetCount(), 2u) << "one texture per drawn size";
    EXPECT_TRUE(Near(RgbAt(image, 140, 100), 255, 0, 0))
        << "the large copy: " << Describe(RgbAt(image, 140, 100));
    EXPECT_TRUE(Near(RgbAt(image, 40, 160), 255, 0, 0)) << "the last small copy is drawn too";
}

// A first frame with several new vector images rasterises them together (on worker threads):
// each lands in its own texture, and one whose file has gone since the sprite was loaded is
// logged once and drawn as nothing.
TEST(PlatformWorldDrawing, NewVectorImagesOfOneFrameAreEachRasterised) {
    ROOMHOP_REQUIRE_RIG();
    const std::filesystem::path gone =
        std::filesystem::temp_directory_path() / ("roomhop-gone-" + std::to_string(::getpid()) + ".svg");
    std::filesystem::copy_file(DataFile("red.svg"), gone, std::filesystem::copy_options::overwrite_existing);
    engine::LogCapture log;
    OffscreenRig rig;
    rig.AddCamera();
    rig.AddSprite("Red", "red.svg", {-0.5f, 0.5f, 0})
        .GetSceneObject()
        .GetTransform()
        .SetLocalScale({0.9f, 0.9f, 1});
    rig.AddSprite("Blue", "blue.svg", {0.5f, 0.5f, 0})
        .GetSceneObject()
        .GetTransform()
        .SetLocalScale({0.9f, 0.9f, 1});
    rig.AddSprite("White", "white.svg", {-0.5f, -0.5f, 0})
        .GetSceneObject()
        .GetTransform()
        .SetLocalScale({0.9f, 0.9f, 1});
    auto& bad = rig.AddSprite("Broken", "red.svg", {0.5f, -0.5f, 0});
    bad.SetSprite(engine::Sprite::LoadFromFile(gone));
    ASSERT_NE(bad.GetSprite(), nullptr);
    std::filesystem::remove(gone);
    const auto image = rig.DrawFrame();
    rig.DrawFrame();

    EXPECT_TRUE(Near(RgbAt(image, 50, 150), 255, 0, 0)) << Describe(RgbAt(image, 50, 150));
    EXPECT_TRUE(Near(RgbAt(image, 150, 150), 0, 0, 255)) << Describe(RgbAt(image, 150, 150));
    EXPECT_TRUE(Near(RgbAt(image, 50, 50), 255, 255, 255)) << Describe(RgbAt(image, 50, 50));
    EXPECT_TRUE(Near(RgbAt(image, 150, 50), 0, 0, 0)) << "the one without a file draws nothing";
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u) << "once, though drawn twice";
    EXPECT_NE(errors[0].find(gone.filename().string()), std::string::npos) << errors[0];
}

TEST(PlatformWorldDrawing, SortingOrderDecidesWhatIsOnTop) {
    ROOMHOP_REQUIRE_RIG();
    struct Case {
        int RedOrder, BlueOrder;
        bool RedOnTop;
    };
    // Blue is created after red, so at equal orders hierarchy order puts it on top.
    for (const Case c : {Case{1, 0, true}, Case{0, 1, false}, Case{0, 0, false}, Case{-5, -6, true}}) {
        OffscreenRig rig;
        rig.AddCamera();
        rig.AddSprite("Red", "red.svg", {-0.25f, 0, 0}, c.RedOrder);
        rig.AddSprite("Blue", "blue.svg", {0.25f, 0, 0}, c.BlueOrder);
        const auto image = rig.DrawFrame();
        const Rgb overlap = RgbAt(image, 100, 100);
        if (c.RedOnTop)
            EXPECT_TRUE(Near(overlap, 255, 0, 0))
                << c.RedOrder << " vs " << c.BlueOrder << ": " << Describe(overlap);
        else
            EXPECT_TRUE(Near(overlap, 0, 0, 255))
                << c.RedOrder << " vs " << c.BlueOrder << ": " << Describe(overlap);
        EXPECT_TRUE(Near(RgbAt(image, 40, 100), 255, 0, 0)) << "red's own part";
        EXPECT_TRUE(Near(RgbAt(image, 160, 100), 0, 0, 255)) << "blue's own part";
    }
}

TEST(PlatformWorldDrawing, SortingGroupDrawsItsSubtreeAsOneBlock) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    rig.AddCamera();
    // A group at order 5 holding a red sprite at order -100 still covers a blue sprite at order 3.
    auto& group = rig.GetScene().CreateObject("Group");
    group.AddComponent<engine::SortingGroup>().SetSortingOrder(5);
    rig.AddSprite("Red", "red.svg", {-0.25f, 0, 0}, -100, &group);
    rig.AddSprite("Blue", "blue.svg", {0.25f, 0, 0}, 3);
    EXPECT_TRUE(Near(RgbAt(rig.DrawFrame(), 100, 100), 255, 0, 0));
}

TEST(PlatformWorldDrawing, FlipsAndHalfTurnsAboutYMirrorTheSprite) {
    ROOMHOP_REQUIRE_RIG();
    // halves.svg: red left half, blue right half.
    struct Case {
        const char* Name;
        bool FlipX;
        glm::vec3 Euler;
        glm::vec3 Scale;
        bool Mirrored;
    };
    const Case cases[] = {
        {"plain", false, {0, 0, 0}, {1, 1, 1}, false},
        {"flipX", true, {0, 0, 0}, {1, 1, 1}, true},
        {"turned 180 about Y", false, {0, 180, 0}, {1, 1, 1}, true},
        {"negative x scale", false, {0, 0, 0}, {-1, 1, 1}, true},
        {"flipX and turned", true, {0, 180, 0}, {1, 1, 1}, false},
        {"turned 180 about Z", false, {0, 0, 180}, {1, 1, 1}, true},  // upside down: halves swap too
    };
    for (const Case& c : cases) {
        OffscreenRig rig;
        rig.AddCamera();
        auto& sprite = rig.AddSprite("Halves", "halves.svg", {0, 0, 0});
        sprite.SetFlipX(c.FlipX);
        sprite.GetTransform().SetEulerAngles(c.Euler);
        sprite.GetTransform().SetLocalScale(c.Scale);
        const auto image = rig.DrawFrame();
        const Rgb left = RgbAt(image, 70, 100), right = RgbAt(image, 130, 100);
        if (c.Mirrored) {
            EXPECT_TRUE(Near(left, 0, 0, 255) && Near(right, 255, 0, 0))
                << c.Name << ": left " << Describe(left) << " right " << Describe(right);
        } else {
            EXPECT_TRUE(Near(left, 255, 0, 0) && Near(right, 0, 0, 255))
                << c.Name << ": left " << Describe(left) << " right " << Describe(right);
        }
    }
}

TEST(PlatformWorldDrawing, TintAndAlphaBlendOverWhatIsBelow) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    rig.AddCamera();
    rig.AddSprite("Blue", "blue.svg", {0, 0, 0}, 0);
    auto& white = rig.AddSprite("White", "white.svg", {0, 0, 0}, 1);
    white.SetColor(engine::Color(1, 0, 0, 0.5f));  // tinted red, half transparent
    const Rgb c = RgbAt(rig.DrawFrame(), 100, 100);
    EXPECT_TRUE(Near(c, 128, 0, 128, 16)) << Describe(c);
}

TEST(PlatformWorldDrawing, CameraCullingMaskSkipsLayers) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    auto& camera = rig.AddCamera();
    camera.SetCullingMask(~(1u << 8));
    auto& red = rig.AddSprite("Red", "red.svg", {0, 0, 0});
    red.GetSceneObject().SetLayer(8);
    EXPECT_TRUE(Near(RgbAt(rig.DrawFrame(), 100, 100), 0, 0, 0));
}

int CountPixels(const engine::PixelImage& image, bool (*match)(Rgb)) {
    int n = 0;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            n += match(RgbAt(image, x, y)) ? 1 : 0;
    return n;
}

TEST(PlatformWorldDrawing, TextLabelDrawsGlyphsInItsColours) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    rig.AddCamera();
    auto& object = rig.GetScene().CreateObject("Label");
    auto& label = object.AddComponent<engine::TextLabel>();
    label.SetSize({2, 1});
    label.SetFontSize(0.4f);  // 40 px
    label.SetText("Hop <color=#FF0000>red</color>");
    const auto image = rig.DrawFrame();
    const int white = CountPixels(image, [](Rgb c) { return c.R > 200 && c.G > 200 && c.B > 200; });
    const int red = CountPixels(image, [](Rgb c) { return c.R > 200 && c.G < 60 && c.B < 60; });
    EXPECT_GT(white, 150) << "the white word is drawn";
    EXPECT_GT(red, 150) << "the tagged word is red";
    // The tag itself is not drawn: all ink stays inside the 40 px line around the middle.
    for (int y = 0; y < image.Height; ++y) {
        if (y > 60 && y < 140) continue;
        for (int x = 0; x < image.Width; ++x)
            ASSERT_LT(RgbAt(image, x, y).R, 40) << x << "," << y;
    }
}

}  // namespace
}  // namespace roomhop::test
