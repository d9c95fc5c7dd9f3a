// Textures of images that are no longer drawn are given back, and made again when drawn again.
#include <gtest/gtest.h>

#include "engine/platform/TextureCache.h"
#include "tests/platform/OffscreenRig.h"

namespace roomhop::test {
namespace {

// Enough frames for an image to age past the limit and for a sweep to follow.
void RunUnusedFrames(OffscreenRig& rig) {
    const uint64_t frames = engine::TextureCache::kUnusedFrames + engine::TextureCache::kUnusedFrames / 4 + 2;
    for (uint64_t i = 0; i < frames; ++i)
        rig.GetEngine().Frame(1.0f / 60);
}

// A large image has a texture of its own; a small one sits on an atlas page, which goes only once
// none of its images is drawn.
TEST(PlatformTextureLifetime, ImagesNotDrawnForAWhileAreDroppedAndComeBackWhenDrawnAgain) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    rig.AddCamera();
    auto& large = rig.AddSprite("Large", "red.svg", {0, 0, 0});
    large.GetSceneObject().GetTransform().SetLocalScale({2.5f, 2.5f, 1});  // 250 px: its own texture
    auto& small = rig.AddSprite("Small", "blue.svg", {0.7f, 0.7f, 0}, 1);
    small.GetSceneObject().GetTransform().SetLocalScale({0.3f, 0.3f, 1});  // 30 px: on a page
    rig.DrawFrame();
    engine::TextureCache& cache = rig.GetBackend().GetTextures();
    ASSERT_EQ(cache.GetCount(), 2u);
    ASSERT_EQ(cache.GetAtlasPageCount(), 1u);
    const size_t page =
        size_t(engine::TextureCache::kAtlasPageSide) * engine::TextureCache::kAtlasPageSide * 4;
    EXPECT_GE(cache.GetTextureBytes(), page + 250u * 250u * 4u);

    large.GetSceneObject().SetActive(false);
    RunUnusedFrames(rig);
    EXPECT_EQ(cache.GetCount(), 1u) << "the large image's texture is given back";
    EXPECT_EQ(cache.GetAtlasPageCount(), 1u) << "the page of an image still drawn stays";
    EXPECT_EQ(cache.GetTextureBytes(), page);

    small.GetSceneObject().SetActive(false);
    RunUnusedFrames(rig);
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.GetAtlasPageCount(), 0u) << "a page none of whose images is drawn goes";
    EXPECT_EQ(cache.GetTextureBytes(), 0u);

    large.GetSceneObject().SetActive(true);
    small.GetSceneObject().SetActive(true);
    const auto image = rig.DrawFrame();
    EXPECT_EQ(cache.GetCount(), 2u);
    EXPECT_TRUE(Near(RgbAt(image, 100, 100), 255, 0, 0)) << Describe(RgbAt(image, 100, 100));
    EXPECT_TRUE(Near(RgbAt(image, 170, 170), 0, 0, 255)) << Describe(RgbAt(image, 170, 170));
}

}  // namespace
}  // namespace roomhop::test
