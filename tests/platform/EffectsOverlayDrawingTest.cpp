#include <gtest/gtest.h>

#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/LayerNames.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/WindowComponents.h"
#include "tests/platform/OffscreenRig.h"

namespace roomhop::test {
namespace {

constexpr int EffectsLayer = engine::LayerNames::Effects;

// The shipped effects overlay draws what its camera sees on the effects layer through a render
// texture on a raw image above every window, lined up with the main camera's view.
TEST(PlatformEffectsOverlay, ParticlesSeenThroughTheOverlayDrawAboveAWindow) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    RegisterWindowComponents(rig.GetEngine().GetRegistry());
    auto& main = rig.AddCamera();
    main.SetCullingMask(~(1u << EffectsLayer));
    main.GetTransform().SetPosition({3, 1, -10});

    // A window: a blue panel over the whole screen.
    auto& window = rig.GetScene().CreateObject("Window");
    window.SetLayer(5);
    window.AddComponent<engine::RectTransform>();
    window.AddComponent<engine::Canvas>().SetSortingOrder(5);
    auto& panel = rig.GetScene().CreateObject("Panel", &window);
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    panel.AddComponent<engine::Image>().SetColor(engine::Color(0, 0, 1));

    // One still green particle, half a unit wide, half a unit right of the view's centre.
    auto& effect = rig.GetScene().CreateObject("Effect");
    effect.SetLayer(EffectsLayer);
    effect.GetTransform().SetPosition({3.5f, 1, 0});
    auto& particles = effect.AddComponent<engine::ParticleSystem>();
    particles.SetBursts({{0, 1}});
    particles.SetStartLifetime({100, 100});
    particles.SetStartSpeed({0, 0});
    particles.SetStartSize({0.5f, 0.5f});
    particles.SetStartRotation({0, 0});
    particles.SetSpin({0, 0});
    particles.SetGravity({0, 0, 0});
    particles.SetStartColor(engine::Color(0, 1, 0));
    effect.AddComponent<engine::ParticleRenderer>();

    const auto overlay =
        rig.GetEngine().GetResources().Load<engine::Template>("Game/Prefabs/Effects/EffectsOverlay");
    ASSERT_TRUE(overlay);
    engine::Instantiate(rig.GetScene(), *overlay);
    particles.Play();

    // The overlay takes the main camera at its first frame and fits its camera to it after.
    rig.DrawFrame();
    rig.DrawFrame();
    const auto image = rig.DrawFrame();
    // 100 px a unit: the particle covers x 125..175 around the row y = 100.
    EXPECT_TRUE(Near(RgbAt(image, 150, 100), 0, 255, 0)) << Describe(RgbAt(image, 150, 100));
    EXPECT_TRUE(Near(RgbAt(image, 150, 120), 0, 255, 0)) << Describe(RgbAt(image, 150, 120));
    // Elsewhere the texture is clear and the window shows through.
    for (const auto& [x, y] :
         {std::pair{100, 100}, std::pair{110, 100}, std::pair{150, 140}, std::pair{20, 20}})
        EXPECT_TRUE(Near(RgbAt(image, x, y), 0, 0, 255))
            << x << ", " << y << ": " << Describe(RgbAt(image, x, y));
}

}  // namespace
}  // namespace roomhop::test
