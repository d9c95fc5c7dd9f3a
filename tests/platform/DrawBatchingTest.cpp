// The rasteriser merges draws of one texture across draws of others that do not cover them:
// fewer geometry calls, and the same picture as drawing every item in list order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "tests/platform/OffscreenRig.h"

namespace roomhop::test {
namespace {

using engine::Color;
using engine::Rect;

// The test images as sprites; a null sprite draws a solid quad of its tint. A vector sprite's
// texture depends on the size it is drawn at, so quads meant to share a texture share a size
// or use the bitmap.
struct Sprites {
    std::shared_ptr<engine::Sprite> Red = engine::Sprite::LoadFromFile(DataFile("red.svg"));
    std::shared_ptr<engine::Sprite> Blue = engine::Sprite::LoadFromFile(DataFile("blue.svg"));
    // A bitmap keeps one texture whatever size it is drawn at, so a case can draw it at 40 x 40
    // and again at 80 x 80 and still expect one batch.
    std::shared_ptr<engine::Sprite> Green = engine::Sprite::LoadFromFile(DataFile("green.png"));
    std::shared_ptr<engine::Sprite> White = engine::Sprite::LoadFromFile(DataFile("white.svg"));
};

// A draw list written by hand for the 200 x 200 screen (bottom-left origin).
struct ListBuilder {
    engine::DrawList List;

    // Opens a full-screen black pass, so a case can add items at once and calls Pass itself just
    // to start a second one.
    ListBuilder() { Pass(); }
    // A new pass on the screen, clearing `viewport` to `clear`.
    void Pass(Rect viewport = Rect(0, 0, kRigSize, kRigSize), Color clear = Color::Black()) {
        engine::DrawPass pass;
        pass.TargetWidth = pass.TargetHeight = kRigSize;
        pass.Viewport = viewport;
        pass.ClearColor = true;
        pass.Background = clear;
        List.BeginPass(pass);
    }
    // Returns the item held in the list, not the local one, so a caller can turn its corners or
    // change its UVs after adding it.
    engine::DrawItem& Quad(const engine::Sprite* sprite, Rect box, Color tint = Color::White(),
                           std::optional<Rect> clip = {}) {
        engine::DrawItem item;
        // Corners run counter-clockwise from the bottom-left. Tests lean on this order: 0 and 2
        // are opposite corners, 1 and 2 form the right edge.
        item.Corners[0] = {box.X, box.Y};
        item.Corners[1] = {box.XMax(), box.Y};
        item.Corners[2] = {box.XMax(), box.YMax()};
        item.Corners[3] = {box.X, box.YMax()};
        item.SpriteRef = sprite;
        item.Tint = tint;
        if (clip) {
            item.HasClip = true;
            item.Clip = *clip;
        }
        return List.AddItem(item);
    }
    void Text(const char* text, Rect box, Color tint) {
        engine::DrawItem item;
        item.Corners[0] = {box.X, box.Y};
        item.Corners[1] = {box.XMax(), box.Y};
        item.Corners[2] = {box.XMax(), box.YMax()};
        item.Corners[3] = {box.X, box.YMax()};
        item.Tint = tint;
        item.FontPixelSize = 24;
        List.AddText(item, text);
    }
};

// Picture and counters of one draw, held by value so that they outlast the next draw on the same
// rig.
struct Drawn {
    engine::PixelImage Image;
    engine::DrawListRasterizer::Stats Stats;
};

// Draws the list with at most `openBatches` batches open for merging and reads the screen back. A
// limit of 1 leaves no earlier batch to join across another, which gives the list-order picture
// that merged draws are compared with.
Drawn DrawWith(OffscreenRig& rig, const engine::DrawList& list, int openBatches) {
    // Textures of their own: on an atlas page the test images would all be one texture.
    rig.GetBackend().GetTextures().SetAtlasMaxSide(0);
    auto& rasterizer = rig.GetBackend().GetRasterizer();
    rasterizer.SetOpenBatchLimit(openBatches);
    rasterizer.Draw(list);
    Drawn drawn{engine::Screenshot::Read(rig.GetBackend().GetRenderer()), rasterizer.GetLastStats()};
    // The rig is shared by many draws, so a special limit must not stay behind.
    rasterizer.SetOpenBatchLimit(engine::DrawListRasterizer::kDefaultOpenBatches);
    return drawn;
}

// First pixel where two images differ, described; empty when they are the same.
std::string FirstDifference(const engine::PixelImage& a, const engine::PixelImage& b) {
    // Sizes come first because the loop indexes both images with the bounds of `a`. The message
    // calls `a` merged and `b` in order, so the order of the arguments matters.
    if (a.Width != b.Width || a.Height != b.Height) return "sizes differ";
    // At counts rows from the top, RgbAt and the message from the bottom: row 0 of a 200-pixel
    // image is reported as y = 199.
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x)
            if (a.At(x, y) != b.At(x, y))
                return "at (" + std::to_string(x) + ", " + std::to_string(a.Height - 1 - y) +
                       " from the bottom): " + Describe(RgbAt(a, x, a.Height - 1 - y)) + " merged, " +
                       Describe(RgbAt(b, x, b.Height - 1 - y)) + " in order";
    return {};
}

// A pixel with its expected colour, channels 0 to 255. Comparing two draws cannot notice a mistake
// they share; a probe can.
struct Probe {
    int X, Y;  // from the bottom-left
    int R, G, B;
};

// One hand-made list with the geometry calls expected from both ways of drawing it. Without probes
// a case still checks the calls, the quad count and that the two pictures match.
struct Case {
    const char* Name;
    std::function<void(ListBuilder&, const Sprites&)> Build;
    int Calls;    // geometry calls when merging
    int InOrder;  // geometry calls with one open batch
    std::vector<Probe> Probes = {};
    // Applies to the merged draw; the in-order draw uses 1 in all cases.
    int OpenBatches = engine::DrawListRasterizer::kDefaultOpenBatches;
};

TEST(PlatformDrawBatching, MergesOnlyWhatNothingInBetweenCoversAndDrawsTheSamePixels) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    ASSERT_TRUE(rig.IsReady());
    const Sprites s;
    const Color halfGreen(0, 1, 0, 0.5f);
    const Case cases[] = {
        {"two textures alternating apart",
         [](ListBuilder& l, const Sprites& s) {
             // The second red quad joins the first because the blue one, x 60 to 100, covers
             // nothing of x 110 to 150. The second blue joins likewise, so four calls become two.
             l.Quad(s.Red.get(), Rect(10, 10, 40, 40));
             l.Quad(s.Blue.get(), Rect(60, 10, 40, 40));
             l.Quad(s.Red.get(), Rect(110, 10, 40, 40));
             l.Quad(s.Blue.get(), Rect(10, 110, 40, 40));
         },
         2,
         4,
         {{30, 30, 255, 0, 0}, {130, 30, 255, 0, 0}, {30, 130, 0, 0, 255}}},
        {"edges that touch share no pixel",
         [](ListBuilder& l, const Sprites& s) {
             // Red ends at x = 50 where blue begins: pixel 49 is red and pixel 50 blue. With no
             // pixel in common, the last red quad may be drawn before the blue one.
             l.Quad(s.Red.get(), Rect(0, 50, 50, 50));
             l.Quad(s.Blue.get(), Rect(50, 50, 50, 50));
             l.Quad(s.Red.get(), Rect(100, 50, 50, 50));
         },
         2,
         3,
         {{49, 75, 255, 0, 0}, {50, 75, 0, 0, 255}, {99, 75, 0, 0, 255}, {100, 75, 255, 0, 0}}},
        {"edges on pixel centres count as touching",
         [](ListBuilder& l, const Sprites& s) {
             // The centre of pixel 50 lies at 50.5, right on the shared edge, so either quad might
             // claim it. The same holds at 100.5 between blue and the last red, which therefore
             // may not move ahead of blue: three calls.
             l.Quad(s.Red.get(), Rect(0, 50, 50.5f, 50));
             l.Quad(s.Blue.get(), Rect(50.5f, 50, 50, 50));
             l.Quad(s.Red.get(), Rect(100.5f, 50, 50, 50));
         },
         3, 3},
        {"a later quad over the one between keeps its place (half alpha shows the order)",
         [halfGreen](ListBuilder& l, const Sprites& s) {
             // At (120, 120) half green over red gives 128, 128, 0. Had the last quad joined the
             // first green batch, opaque red would have been drawn over it and the pixel would
             // read 255, 0, 0.
             l.Quad(s.Green.get(), Rect(10, 10, 40, 40), halfGreen);
             l.Quad(s.Red.get(), Rect(60, 60, 80, 80));
             l.Quad(s.Green.get(), Rect(100, 100, 80, 80), halfGreen);
         },
         3,
         3,
         {{120, 120, 128, 128, 0}, {80, 80, 255, 0, 0}, {160, 160, 0, 128, 0}}},
        {"the one in between covers a pixel of the later quad only at a corner",
         [](ListBuilder& l, const Sprites& s) {
             // Blue reaches to 100 and the last red starts at 99, so they share the single pixel
             // (99, 99). That is enough to forbid the merge, which would leave that pixel blue.
             l.Quad(s.Red.get(), Rect(10, 10, 40, 40));
             l.Quad(s.Blue.get(), Rect(60, 60, 40, 40));
             l.Quad(s.Red.get(), Rect(99, 99, 40, 40));
         },
         3,
         3,
         {{99, 99, 255, 0, 0}}},
        {"a quad may cover its own texture's earlier quads",
         [](ListBuilder& l, const Sprites& s) {
             // Overlap inside one batch does no harm, as its quads keep their list order: cyan
             // still wins at (60, 60). The two tints do not split the batch either.
             l.Quad(s.White.get(), Rect(10, 10, 60, 60), Color(1, 0, 0));
             l.Quad(s.Blue.get(), Rect(120, 120, 40, 40));
             l.Quad(s.White.get(), Rect(40, 40, 60, 60), Color(0, 1, 1));
         },
         2,
         3,
         {{30, 30, 255, 0, 0}, {60, 60, 0, 255, 255}}},
        {"solid quads merge like a texture",
         [](ListBuilder& l, const Sprites& s) {
             // Quads without a sprite count as sharing one texture, so the second yellow joins the
             // first past the blue.
             l.Quad(nullptr, Rect(10, 10, 40, 40), Color(1, 1, 0));
             l.Quad(s.Blue.get(), Rect(60, 10, 40, 40));
             l.Quad(nullptr, Rect(110, 10, 40, 40), Color(1, 1, 0));
         },
         2,
         3,
         {{130, 30, 255, 255, 0}}},
        {"another clip is another batch; the same clip merges",
         [](ListBuilder& l, const Sprites& s) {
             // The two reds clipped to the left half share a batch across the blue quad. The one
             // clipped to the right half has the same texture but needs a batch of its own, hence
             // three calls.
             const Rect left(0, 0, 100, 200), right(100, 0, 100, 200);
             l.Quad(s.Red.get(), Rect(10, 10, 40, 40), Color::White(), left);
             l.Quad(s.Blue.get(), Rect(60, 110, 30, 30));
             l.Quad(s.Red.get(), Rect(10, 60, 40, 40), Color::White(), left);
             l.Quad(s.Red.get(), Rect(110, 10, 40, 40), Color::White(), right);
         },
         3, 4},
        {"a clip keeps a quad off what lies between",
         [](ListBuilder& l, const Sprites& s) {
             // Coverage is judged after clipping. The wide green box spans x 10 to 190 and crosses
             // blue at 120 to 160, but its clip ends at 100, so it can join the first green. Pixel
             // (180, 80) stays black: inside the box, outside the clip.
             const Rect left(0, 0, 100, 200);
             l.Quad(s.Green.get(), Rect(10, 10, 40, 40), Color::White(), left);
             l.Quad(s.Blue.get(), Rect(120, 60, 40, 40));
             // Its box runs over the blue one, its clip stops short of it.
             l.Quad(s.Green.get(), Rect(10, 60, 180, 40), Color::White(), left);
         },
         2,
         3,
         {{140, 80, 0, 0, 255}, {50, 80, 0, 255, 0}, {180, 80, 0, 0, 0}}},
        {"text merges across sprites apart from it and stays over the sprite under it",
         [](ListBuilder& l, const Sprites& s) {
             // Ends as green, text, blue. The second text touches blue at y = 140 without covering
             // it and joins the first; the last green clears both texts and blue and joins the
             // first green.
             l.Quad(s.Green.get(), Rect(0, 0, 200, 60));
             l.Text("Hop", Rect(0, 0, 200, 60), Color::White());
             l.Quad(s.Blue.get(), Rect(0, 80, 60, 60));
             l.Text("Hop", Rect(0, 140, 200, 60), Color::White());
             l.Quad(s.Green.get(), Rect(140, 80, 60, 60));
         },
         3, 5},
        {"a sprite over text keeps its place",
         [](ListBuilder& l, const Sprites& s) {
             // All three items fill the same box, so the second text cannot join the first without
             // slipping under the half-transparent red.
             l.Text("Hop", Rect(0, 70, 200, 60), Color(0, 1, 0));
             l.Quad(s.Red.get(), Rect(0, 70, 200, 60), Color(1, 0, 0, 0.5f));
             l.Text("Hop", Rect(0, 70, 200, 60), Color(0, 1, 1));
         },
         3, 3},
        {"a full window draws its oldest batch first",
         [](ListBuilder& l, const Sprites& s) {
             // With two batches allowed, green forces red out, the second blue joins the open
             // blue, and the last red forces blue out and starts anew: red, blue, green, red make
             // four calls.
             l.Quad(s.Red.get(), Rect(10, 10, 40, 40));
             l.Quad(s.Blue.get(), Rect(60, 10, 40, 40));
             l.Quad(s.Green.get(), Rect(110, 10, 40, 40));
             l.Quad(s.Blue.get(), Rect(60, 60, 40, 40));  // joins the open blue batch
             l.Quad(s.Red.get(), Rect(10, 60, 40, 40));   // red was drawn to make room
         },
         4,
         5,
         {{30, 80, 255, 0, 0}, {80, 80, 0, 0, 255}},
         2},
        {"passes never merge: a later pass's clear lies between",
         [](ListBuilder& l, const Sprites& s) {
             // The second pass clears the right half to blue. If its red quad were drawn with the
             // first pass, that clear would wipe it and (130, 30) would be blue.
             l.Quad(s.Red.get(), Rect(10, 10, 40, 40));
             l.Pass(Rect(100, 0, 100, 200), Color(0, 0, 1));
             l.Quad(s.Red.get(), Rect(110, 10, 40, 40));
         },
         2,
         2,
         {{30, 30, 255, 0, 0}, {130, 30, 255, 0, 0}, {170, 100, 0, 0, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ListBuilder builder;
        c.Build(builder, s);
        const Drawn merged = DrawWith(rig, builder.List, c.OpenBatches);
        const Drawn inOrder = DrawWith(rig, builder.List, 1);
        EXPECT_EQ(merged.Stats.Calls, c.Calls);
        EXPECT_EQ(inOrder.Stats.Calls, c.InOrder);
        // Merging may change how quads are grouped into calls, not how many are drawn.
        EXPECT_EQ(merged.Stats.Quads, inOrder.Stats.Quads);
        EXPECT_EQ(FirstDifference(merged.Image, inOrder.Image), "");
        for (const Probe& p : c.Probes) {
            const Rgb got = RgbAt(merged.Image, p.X, p.Y);
            EXPECT_TRUE(Near(got, p.R, p.G, p.B)) << "at " << p.X << ", " << p.Y << ": " << Describe(got);
        }
    }
}

// Hand-made cases give exact counts; this one looks for wrong pixels in a dense random scene, so
// it asks just for an equal picture, fewer calls and some merging.
TEST(PlatformDrawBatching, ACrowdOfOverlappingTurnedQuadsDrawsAsInOrderInFewerCalls) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    ASSERT_TRUE(rig.IsReady());
    const Sprites s;
    const engine::Sprite* textures[] = {s.Red.get(), s.Blue.get(), s.Green.get(), s.White.get(), nullptr};
    // The fixed seed repeats the list from run to run, so a failure can be reproduced.
    std::mt19937 random(7);
    // Positions from -20 with sides up to 40 let quads hang over the screen's edges, and 6.3 is
    // about a full turn in radians.
    std::uniform_real_distribution<float> at(-20, 200), side(4, 40), turn(0, 6.3f), unit(0, 1);
    ListBuilder builder;
    for (int i = 0; i < 300; ++i) {
        const Rect box(at(random), at(random), side(random), side(random));
        // An alpha of 0.6 makes a swapped order show wherever quads overlap. One quad in seven is
        // also clipped to the middle of the screen, mixing clip changes into the batches.
        auto& item =
            builder.Quad(textures[random() % 5], box, Color(unit(random), unit(random), unit(random), 0.6f),
                         i % 7 == 0 ? std::optional<Rect>(Rect(30, 30, 120, 120)) : std::nullopt);
        const glm::vec2 centre = (item.Corners[0] + item.Corners[2]) / 2.0f;
        const float a = turn(random);
        // glm fills matrices by column, so this turns counter-clockwise: at a quarter turn the
        // offset (1, 0) becomes (0, 1).
        const glm::mat2 rotation(std::cos(a), std::sin(a), -std::sin(a), std::cos(a));
        for (auto& corner : item.Corners)
            corner = centre + rotation * (corner - centre);
        // Uses the unturned box, and comes after the corners are edited, so the item reference is
        // finished with before the list grows.
        if (i % 50 == 0) builder.Text("Hop hop", box, Color(1, 1, 1, 0.8f));
    }
    const Drawn merged = DrawWith(rig, builder.List, engine::DrawListRasterizer::kDefaultOpenBatches);
    const Drawn inOrder = DrawWith(rig, builder.List, 1);
    EXPECT_EQ(FirstDifference(merged.Image, inOrder.Image), "");
    EXPECT_LT(merged.Stats.Calls, inOrder.Stats.Calls);
    EXPECT_GT(merged.Stats.Merged, 0);
}

// Largest difference of any channel between two images of one size.
int MaxChannelDifference(const engine::PixelImage& a, const engine::PixelImage& b) {
    // Both images must have the same pixel count, since the loop runs over `a` alone; the caller
    // asserts this first. Bytes become int before subtracting, so a negative difference does not
    // wrap around.
    int most = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(
                most, std::abs(int((a.Pixels[i] >> shift) & 0xff) - int((b.Pixels[i] >> shift) & 0xff)));
    return most;
}

TEST(PlatformDrawBatching, SmallImagesShareAnAtlasPageAndLookAsWithTexturesOfTheirOwn) {
    ROOMHOP_REQUIRE_RIG();
    const Sprites s;
    const auto halves = engine::Sprite::LoadFromFile(DataFile("halves.svg"));
    ListBuilder builder;
    builder.Quad(s.Red.get(), Rect(10, 10, 40, 40));
    builder.Quad(s.Blue.get(), Rect(60, 10, 40, 40));
    builder.Quad(s.Red.get(), Rect(110, 10, 40, 40));
    builder.Quad(s.Blue.get(), Rect(10, 110, 40, 40));
    // Magnified and turned: its edge pixels filter against the page's border, which must read
    // like the clamped edge of a texture of its own.
    auto& turned = builder.Quad(s.Green.get(), Rect(40, 40, 120, 120), Color(1, 1, 1, 0.8f));
    // Turns the quad 30 degrees about (100, 100), with 0.866 and 0.5 as cosine and sine. The
    // corner (160, 40), offset (60, -60), lands near (182, 78).
    for (auto& corner : turned.Corners) {
        const glm::vec2 d = corner - glm::vec2(100, 100);
        corner = glm::vec2(100, 100) + glm::vec2(d.x * 0.866f - d.y * 0.5f, d.x * 0.5f + d.y * 0.866f);
    }
    // UVs past the image's right edge (SDL draws none of those) are held to the edge: the image
    // stretched, no page neighbour showing and the call not refused.
    auto& wide = builder.Quad(halves.get(), Rect(20, 160, 160, 30));
    // With u running from 0 to 2, the image's right edge falls at x = 100, halfway along the quad.
    // From there to 180 the last column is repeated.
    wide.Uvs[1].x = wide.Uvs[2].x = 2;

    // Each draw gets a new rig, so its textures are made under the given atlas limit and none
    // carry over from the other draw. The list itself is shared.
    auto draw = [&](int atlasSide) {
        OffscreenRig rig;
        EXPECT_TRUE(rig.IsReady());
        rig.GetBackend().GetTextures().SetAtlasMaxSide(atlasSide);
        auto& rasterizer = rig.GetBackend().GetRasterizer();
        rasterizer.Draw(builder.List);
        return Drawn{engine::Screenshot::Read(rig.GetBackend().GetRenderer()), rasterizer.GetLastStats()};
    };
    const Drawn paged = draw(engine::TextureCache::kAtlasMaxSide);
    const Drawn alone = draw(0);
    // Four different images in six quads fit one call because they sit on one page, even where the
    // quads overlap.
    EXPECT_EQ(paged.Stats.Calls, 1);
    EXPECT_GT(alone.Stats.Calls, paged.Stats.Calls);
    ASSERT_EQ(paged.Image.Pixels.size(), alone.Image.Pixels.size());
    // Texture coordinates on the page round a little differently, nothing more.
    EXPECT_LE(MaxChannelDifference(paged.Image, alone.Image), 2) << FirstDifference(paged.Image, alone.Image);
    // At x = 40 u is 0.25, in the red half. At x = 170 it is 1.875, past the edge, and must read
    // as the blue edge, not as a page neighbour.
    for (const Probe& p :
         std::vector<Probe>{{40, 175, 255, 0, 0}, {170, 175, 0, 0, 255}, {30, 30, 255, 0, 0}}) {
        const Rgb got = RgbAt(paged.Image, p.X, p.Y);
        EXPECT_TRUE(Near(got, p.R, p.G, p.B)) << "at " << p.X << ", " << p.Y << ": " << Describe(got);
    }
}

}  // namespace
}  // namespace roomhop::test
