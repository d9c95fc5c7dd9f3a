// Pixels of a world sprite standing inside a canvas (a character model in a window): it draws
// with the interface, between the elements around it, and the world camera leaves it alone.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/platform/OffscreenRig.h"

namespace roomhop::test {
namespace {

engine::SceneObject& AddElement(OffscreenRig& rig, engine::SceneObject& parent, const char* name,
                                glm::vec2 size) {
    auto& o = rig.GetScene().CreateObject(name, &parent);
    o.SetLayer(5);
    o.AddComponent<engine::RectTransform>().SetSizeDelta(size);
    return o;
}

// An overlay canvas at one pixel a unit: a blue 160 px panel holding a red 100 px sprite (a unit
// sprite at scale 100), then a green 40 px cover. The world camera maps world units to the same
// pixels, so a sprite it drew would land on the very spot.
struct Window {
    explicit Window(OffscreenRig& rig) {
        auto& cam = rig.AddCamera(100);
        cam.GetTransform().SetPosition({100, 100, -10});
        auto& root = rig.GetScene().CreateObject("Canvas");
        root.SetLayer(5);
        root.AddComponent<engine::RectTransform>();
        canvas = &root.AddComponent<engine::Canvas>();
        canvas->SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
        auto& panel = AddElement(rig, root, "Panel", {160, 160});
        panel.AddComponent<engine::Image>().SetColor(engine::Color(0, 0, 1));
        group = &panel.AddComponent<engine::CanvasGroup>();
        auto& holder = AddElement(rig, panel, "Holder", {10, 10});
        auto& model = rig.GetScene().CreateObject("Model", &holder);
        model.GetTransform().SetLocalScale(glm::vec3(100));
        rig.AddSprite("Body", "red.svg", {0, 0, 0}, 0, &model).GetTransform().SetLocalPosition({0, 0, 0});
        AddElement(rig, root, "Cover", {40, 40})
            .AddComponent<engine::Image>()
            .SetColor(engine::Color(0, 1, 0));
    }
    engine::Canvas* canvas;
    engine::CanvasGroup* group;
};

TEST(PlatformInterfaceModelDrawing, ASpriteInACanvasDrawsOverThePanelBeforeItAndUnderTheLaterSibling) {
    ROOMHOP_REQUIRE_RIG();
    OffscreenRig rig;
    Window window(rig);
    const auto image = rig.DrawFrame();
    EXPECT_TRUE(Near(RgbAt(image, 100, 100), 0, 255, 0))
        << "the cover on top: " << Describe(RgbAt(image, 100, 100));
    EXPECT_TRUE(Near(RgbAt(image, 100, 140), 255, 0, 0))
        << "the sprite over the panel: " << Describe(RgbAt(image, 100, 140));
    EXPECT_TRUE(Near(RgbAt(image, 100, 170), 0, 0, 255)) << "the panel round it";
    EXPECT_TRUE(Near(RgbAt(image, 10, 10), 0, 0, 0));
}

TEST(PlatformInterfaceModelDrawing, TheCanvasGroupsAlphaAndTheCanvasSwitchReachTheSpriteNotTheWorldCamera) {
    ROOMHOP_REQUIRE_RIG();
    struct Case {
        float Alpha;
        bool CanvasOn;
        int Red;  // over black where the sprite stands outside the cover
    };
    for (const Case c : {Case{0.5f, true, 128}, Case{0, true, 0}, Case{1, false, 0}}) {
        OffscreenRig rig;
        Window window(rig);
        window.group->SetAlpha(c.Alpha);
        window.canvas->SetEnabled(c.CanvasOn);
        const Rgb got = RgbAt(rig.DrawFrame(), 100, 140);
        // Half a red sprite over half a blue panel over black.
        const int blue = c.Alpha == 0.5f ? 64 : 0;
        EXPECT_TRUE(Near(got, c.Red, 0, blue, 8)) << c.Alpha << " " << c.CanvasOn << ": " << Describe(got);
    }
}

}  // namespace
}  // namespace roomhop::test
