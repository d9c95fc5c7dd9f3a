// World renderers inside a canvas's tree (a character rig standing in a window) draw with the
// interface, at their place in the tree walk, and not with the world cameras.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/UiTestSupport.h"

namespace uitest {
namespace {

// Puts a world camera and a pixel-sized canvas in one scene, so a test can tell from an item's
// pass which of the two drew a renderer. Tests build a tree, call Frame and compare the order,
// pass and corners of what comes back.
class InterfaceModelDrawTest : public UiFixture {
protected:
    InterfaceModelDrawTest() {
        // This fixture sets no render back end, and without one the engine builds its draw list
        // only on request.
        engine.SetBuildsDrawList(true);
        auto& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        // 960 is half the screen's height, so the view is 1920 units tall and a unit covers one
        // pixel.
        camera->SetOrthographicSize(960);  // world units as large as the canvas's, so both could see it
        canvas = &MakeCanvas("Canvas");
        canvas->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    }

    // A world object holding a sprite renderer of a 100 x 100 px sprite (one unit at 100 ppu).
    SpriteRenderer& SpriteAt(const std::string& name, SceneObject& parent, glm::vec3 local, int order = 0) {
        auto& o = scene.CreateObject(name, &parent);
        // The position is local, so a parent's scale applies to it as well as to the sprite's
        // size.
        o.GetTransform().SetLocalPosition(local);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(unit);
        r.SetSortingOrder(order);
        return r;
    }

    // Item points into the engine's own draw list, which a later frame builds anew, so read it
    // before calling Frame again.
    struct Drawn {
        size_t Pass;
        ObjectId Source;
        const DrawItem* Item;
    };
    // Runs one frame and flattens the draw list pass by pass, so the position in the result is the
    // drawing order.
    std::vector<Drawn> Frame() {
        engine.Frame(kDt);
        std::vector<Drawn> out;
        const DrawList& list = engine.GetDrawList();
        for (size_t p = 0; p < list.Passes.size(); ++p)
            for (const DrawItem* i = list.PassBegin(list.Passes[p]); i != list.PassEnd(list.Passes[p]); ++i)
                out.push_back({p, i->Source, i});
        return out;
    }
    // Drops pass and geometry, so that a test can compare the drawing order alone.
    static std::vector<ObjectId> Sources(const std::vector<Drawn>& drawn) {
        std::vector<ObjectId> out;
        for (const Drawn& d : drawn)
            out.push_back(d.Source);
        return out;
    }

    const std::shared_ptr<Sprite> unit = Sprite::Create("unit.png", 100, 100);
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(InterfaceModelDrawTest, AModelDrawsInTheCanvasPassBetweenItsNeighboursNotInTheWorld) {
    SceneObject& root = canvas->GetSceneObject();
    Image& panel = ImageAt("Panel", root, {0, 0}, {400, 400});
    RectTransform& holder = Element("Holder", panel.GetSceneObject(), {0, 0}, {100, 100});
    // A model at scale 150 standing 100 canvas units below its holder's centre.
    auto& model = scene.CreateObject("Model", &holder.GetSceneObject());
    model.GetTransform().SetLocalPosition({0, -100, 0});
    // The sprite is one unit wide, so at 150 it reaches 75 canvas units to each side of its
    // centre. The model's own scale does not affect its local offset of -100.
    model.GetTransform().SetLocalScale(glm::vec3(150));
    SpriteRenderer& body = SpriteAt("Body", model, {0, 0, 0});
    Image& cover = ImageAt("Cover", root, {0, 0}, {50, 50});
    auto& outside = scene.CreateObject("Outside");
    SpriteRenderer& world = SpriteAt("World", outside, {0, 0, 0});

    const auto drawn = Frame();
    // Panel, body, cover and world, once each; a body drawn by the world camera too would make a
    // fifth item.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].Source, world.GetId());
    EXPECT_EQ(drawn[0].Pass, 0u) << "the world camera keeps what lies outside canvases";
    EXPECT_EQ(Sources({drawn.begin() + 1, drawn.end()}),
              (std::vector<ObjectId>{panel.GetId(), body.GetId(), cover.GetId()}))
        << "over the panel it stands in, under the later sibling";
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(drawn[i].Pass, 1u);
    // Overlay: world units are screen pixels. The canvas centre is the screen's (540, 960).
    const DrawItem& item = *drawn[2].Item;
    // Corner 0 is bottom-left and corner 2 top-right. The centre is (540, 860), so the sprite runs
    // from (465, 785) to (615, 935).
    EXPECT_NEAR(item.Corners[0].x, 540 - 75, 0.01);
    EXPECT_NEAR(item.Corners[0].y, 960 - 100 - 75, 0.01);
    EXPECT_NEAR(item.Corners[2].x, 540 + 75, 0.01);
    EXPECT_NEAR(item.Corners[2].y, 960 - 100 + 75, 0.01);
}

TEST_F(InterfaceModelDrawTest, InsideAModelItsOwnSortingDecidesThenTheTreeGoesOn) {
    SceneObject& root = canvas->GetSceneObject();
    RectTransform& holder = Element("Holder", root, {0, 0}, {100, 100});
    auto& model = scene.CreateObject("Model", &holder.GetSceneObject());
    // Created in an order that differs from the sorting orders, so a plain tree walk would not
    // give the expected list.
    SpriteRenderer& front = SpriteAt("Front", model, {0, 0, 0}, 7);
    SpriteRenderer& back = SpriteAt("Back", model, {0, 0, 0}, 1);
    auto& arm = scene.CreateObject("Arm", &model);
    SpriteRenderer& hand = SpriteAt("Hand", arm, {0, 0, 0}, 3);
    // A sorting group keeps its subtree together at its own order.
    auto& grouped = scene.CreateObject("Grouped", &model);
    // Outside the model the two grouped sprites count as 5, between Hand at 3 and Front at 7.
    // Their own -100 and 100 only order them within the group; compared directly with the others,
    // they would land at the two ends.
    grouped.AddComponent<SortingGroup>().SetSortingOrder(5);
    SpriteRenderer& inGroupHigh = SpriteAt("High", grouped, {0, 0, 0}, 100);
    SpriteRenderer& inGroupLow = SpriteAt("Low", grouped, {0, 0, 0}, -100);
    // An element below the model starts the interface again: it is not part of the model.
    RectTransform& label = Element("Label", model, {0, 0}, {10, 10});
    // The badge is drawn after all of the model's renderers, even Front with the highest order,
    // because sorting orders do not reach past the model into the interface.
    Image& badge = label.GetSceneObject().AddComponent<Image>();
    Image& after = ImageAt("After", root, {0, 0}, {10, 10});

    EXPECT_EQ(Sources(Frame()),
              (std::vector<ObjectId>{back.GetId(), hand.GetId(), inGroupLow.GetId(), inGroupHigh.GetId(),
                                     front.GetId(), badge.GetId(), after.GetId()}));
}

TEST_F(InterfaceModelDrawTest, CanvasGroupsScrollClipsAndASwitchedOffCanvasApplyToModels) {
    SceneObject& root = canvas->GetSceneObject();
    RectTransform& view = Element("View", root, {0, 0}, {200, 200});
    // The scroll view clips what is below it to its own rectangle: 200 wide around x 540, so from
    // 440 to 640.
    view.GetSceneObject().AddComponent<ScrollView>();
    CanvasGroup& group = view.GetSceneObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    RectTransform& holder = Element("Holder", view.GetSceneObject(), {0, 0}, {100, 100});
    auto& model = scene.CreateObject("Model", &holder.GetSceneObject());
    model.GetTransform().SetLocalScale(glm::vec3(100));
    SpriteRenderer& body = SpriteAt("Body", model, {0, 0, 0});
    body.SetColor(Color(1, 1, 1, 0.8f));

    auto drawn = Frame();
    // View and Holder carry no image, so the body is the only item.
    ASSERT_EQ(drawn.size(), 1u);
    // 0.5 from the group times 0.8 from the sprite gives 0.4. The product goes into the draw item
    // only.
    EXPECT_FLOAT_EQ(drawn[0].Item->Tint.A, 0.4f) << "the group's alpha times the sprite's";
    EXPECT_TRUE(drawn[0].Item->HasClip);
    EXPECT_NEAR(drawn[0].Item->Clip.X, 440, 0.01);
    EXPECT_NEAR(drawn[0].Item->Clip.Width, 200, 0.01);
    EXPECT_FLOAT_EQ(body.GetColor().A, 0.8f) << "the renderer's own colour is left alone";

    group.SetAlpha(0);
    // At zero alpha the item is left out of the list altogether, not added with an invisible tint.
    EXPECT_TRUE(Frame().empty()) << "a transparent group hides the model";
    // Made opaque again first, so that the disabled canvas is the only thing that can empty the
    // next list.
    group.SetAlpha(1);
    canvas->SetEnabled(false);
    // The body, centred at (540, 960), overlaps the corner of the world camera's view, which
    // reaches x 540 and y 960. It stays out of the world pass because it belongs to a canvas's
    // tree, whether or not that canvas is enabled.
    EXPECT_TRUE(Frame().empty()) << "a switched-off canvas hides it, and the world camera does not take it";
    canvas->SetEnabled(true);
    // The canvas is back on by now, so the inactive model alone accounts for the empty list.
    model.SetActive(false);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InterfaceModelDrawTest, ACameraCanvasMapsItsModelsThroughItsCamera) {
    camera->SetOrthographicSize(5);  // 1080 x 1920 screen: 192 px a unit
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    RectTransform& holder = Element("Holder", canvas->GetSceneObject(), {0, 0}, {100, 100});
    auto& model = scene.CreateObject("Model", &holder.GetSceneObject());
    // The canvas's 1920 units fill the camera's 10 world units, so 100 canvas units are about 0.52
    // world units, which at 192 pixels a unit is 100 pixels again.
    model.GetTransform().SetLocalScale(glm::vec3(100));
    SpriteAt("Body", model, {0, 0, 0});

    const auto drawn = Frame();
    ASSERT_EQ(drawn.size(), 1u);
    // Pass 0 exists but holds nothing, since the only sprite belongs to the canvas.
    EXPECT_EQ(drawn[0].Pass, 1u) << "in the canvas's pass, after the camera's own";
    // 100 canvas units of a 1920-tall canvas over a 1920 px screen: 100 px, centred.
    const DrawItem& item = *drawn[0].Item;
    // Compares size and centre separately, so a failure shows whether the scale or the placement
    // is off.
    EXPECT_NEAR(item.Corners[2].x - item.Corners[0].x, 100, 0.5);
    EXPECT_NEAR((item.Corners[0].x + item.Corners[2].x) / 2, 540, 0.5);
    EXPECT_NEAR((item.Corners[0].y + item.Corners[2].y) / 2, 960, 0.5);
}

}  // namespace
}  // namespace uitest
