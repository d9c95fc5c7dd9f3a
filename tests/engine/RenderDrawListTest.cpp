#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtx/string_cast.hpp>

#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/render/WorldPass.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void ExpectCorners(const DrawItem& item, std::initializer_list<glm::vec2> expected) {
    int i = 0;
    for (const glm::vec2 e : expected) {
        EXPECT_NEAR(item.Corners[i].x, e.x, 1e-2f)
            << "corner " << i << " " << glm::to_string(item.Corners[i]);
        EXPECT_NEAR(item.Corners[i].y, e.y, 1e-2f)
            << "corner " << i << " " << glm::to_string(item.Corners[i]);
        ++i;
    }
}

// A renderer from elsewhere (a tile map, say): a row of solid unit cells along x.
class CellRow : public Renderer {
public:
    int Cells = 3;
    mutable bool SawVisible = false;
    Bounds GetBounds() const override { return {GetTransform().GetPosition(), {float(Cells), 1, 0}}; }
    void AppendDrawItems(WorldPass& pass) const override {
        SawVisible = pass.MayBeVisible(GetBounds());
        const glm::mat4& m = GetTransform().GetLocalToWorldMatrix();
        for (int i = 0; i < Cells; ++i)
            pass.AddQuad(*this, m, {float(i), 0, 1, 1}, nullptr, {0, 0, 1, 1}, Color::Black());
    }
};

class RenderDrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 1000 x 1000 screen and an orthographic size of 5: 100 pixels per unit, world origin
        // at the screen's centre.
        engine.GetScreen().Width = 1000;
        engine.GetScreen().Height = 1000;
        auto& o = scene.CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetPosition({0, 0, -10});
        camera = &o.AddComponent<Camera>();
    }
    void TearDown() override { SortingLayers::Set({}); }

    SpriteRenderer& AddSprite(const std::string& name, SceneObject* parent = nullptr, int order = 0,
                              glm::vec3 position = {0, 0, 0}) {
        auto& o = scene.CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        r.SetSortingOrder(order);
        return r;
    }
    const DrawList& Build() {
        BuildWorldDrawList(scene, {1000, 1000}, list);
        return list;
    }
    // Names of the drawn objects of the first pass, in draw order.
    std::vector<std::string> Order() {
        Build();
        std::vector<std::string> names;
        if (list.Passes.empty()) return names;
        for (const DrawItem* it = list.PassBegin(list.Passes[0]); it != list.PassEnd(list.Passes[0]); ++it)
            names.push_back(static_cast<Component*>(Object::Find(it->Source))->GetName());
        return names;
    }

    Engine engine;
    Scene& scene = engine.GetScene();
    Camera* camera = nullptr;
    // 100 x 100 pixels at 100 per unit: one world unit square, pivot in the centre.
    std::shared_ptr<Sprite> sprite = Sprite::Create("box.png", 100, 100);
    DrawList list;
};

TEST_F(RenderDrawListTest, SpriteQuadInScreenPixelsWithUvsColourAndPass) {
    SpriteRenderer& r = AddSprite("A", nullptr, 0, {1, 2, 0});
    r.SetColor({1, 0, 0, 0.5f});
    camera->SetBackgroundColor(Color::Black());
    Build();
    ASSERT_EQ(list.Passes.size(), 1u);
    const DrawPass& pass = list.Passes[0];
    EXPECT_EQ(pass.CameraId, camera->GetId());
    EXPECT_EQ(pass.Target, nullptr);
    EXPECT_EQ(pass.Viewport, Rect(0, 0, 1000, 1000));
    EXPECT_TRUE(pass.ClearColor);
    ASSERT_EQ(pass.ItemCount, 1u);
    const DrawItem& item = list.Items[0];
    EXPECT_EQ(item.Type, DrawItem::Kind::Quad);
    ExpectCorners(item, {{550, 650}, {650, 650}, {650, 750}, {550, 750}});
    EXPECT_EQ(item.Uvs[0], glm::vec2(0, 1));
    EXPECT_EQ(item.Uvs[2], glm::vec2(1, 0));
    EXPECT_EQ(item.SpriteRef, sprite.get());
    EXPECT_EQ(item.Tint, Color(1, 0, 0, 0.5f));
    EXPECT_NEAR(item.Depth, 10, 1e-5f);
    EXPECT_EQ(item.Source, r.GetId());
}

TEST_F(RenderDrawListTest, OrderBySortingLayerThenOrderThenHierarchy) {
    SortingLayers::Set({"Back", "Default", "Front"});
    AddSprite("front", nullptr, -100).SetSortingLayerName("Front");
    AddSprite("b5", nullptr, 5);
    auto& parent = AddSprite("p0", nullptr, 0);
    AddSprite("child0", &parent.GetSceneObject(), 0);
    AddSprite("a5", nullptr, 5);
    AddSprite("back", nullptr, 100).SetSortingLayerName("Back");
    AddSprite("neg", nullptr, -1);
    AddSprite("unknownLayer", nullptr, 1).SetSortingLayerName("NoSuchLayer");  // counts as Default
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"back", "neg", "p0", "child0", "unknownLayer", "b5", "a5", "front"}));

    // Changing the list of layers re-sorts renderers that name them.
    SortingLayers::Set({"Front", "Default", "Back"});
    EXPECT_EQ(Order().front(), "front");
    EXPECT_EQ(Order().back(), "back");
}

TEST_F(RenderDrawListTest, SortingGroupsDrawTheirSubtreeAsOneBlock) {
    // Two "units", each a group holding a body at order 0 and a label at order 10. Without groups
    // both labels would draw over both bodies; with them, unit 2 (group order 8) covers unit 1.
    auto& u1 = scene.CreateObject("unit1");
    u1.AddComponent<SortingGroup>().SetSortingOrder(9);
    AddSprite("body1", &u1, 0);
    AddSprite("label1", &u1, 10);
    auto& u2 = scene.CreateObject("unit2");
    u2.AddComponent<SortingGroup>().SetSortingOrder(8);
    AddSprite("body2", &u2, 0);
    AddSprite("label2", &u2, 10);
    AddSprite("loose", nullptr, 9);  // same key as unit1's block, later in the hierarchy
    // The group's own object draws inside the block, sorted with its children.
    auto& own = u2.AddComponent<SpriteRenderer>();
    own.SetSprite(sprite);
    own.SetSortingOrder(5);
    EXPECT_EQ(Order(), (std::vector<std::string>{"body2", "unit2", "label2", "body1", "label1", "loose"}));
    // A new order in a steady scene re-sorts: the unit moves in front.
    u1.GetComponent<SortingGroup>()->SetSortingOrder(7);
    EXPECT_EQ(Order(), (std::vector<std::string>{"body1", "label1", "body2", "unit2", "label2", "loose"}));
    u1.GetComponent<SortingGroup>()->SetSortingOrder(9);

    // A nested group is a block inside the block.
    auto& inner = scene.CreateObject("inner", &u1);
    inner.AddComponent<SortingGroup>().SetSortingOrder(-1);
    AddSprite("innerTop", &inner, 1000);
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"body2", "unit2", "label2", "innerTop", "body1", "label1", "loose"}));

    // A disabled group no longer groups.
    u1.GetComponent<SortingGroup>()->SetEnabled(false);
    inner.GetComponent<SortingGroup>()->SetEnabled(false);
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"body1", "body2", "unit2", "label2", "loose", "label1", "innerTop"}));
}

TEST_F(RenderDrawListTest, CullingByMaskViewBoundsDepthAndState) {
    AddSprite("visible");
    AddSprite("onLayer8").GetSceneObject().SetLayer(8);
    AddSprite("offRight", nullptr, 0, {5.6f, 0, 0});       // left edge at 5.1 > 5
    AddSprite("touchingRight", nullptr, 0, {5.4f, 0, 0});  // overlaps by a tenth of a unit
    AddSprite("behind", nullptr, 0, {0, 0, -20});
    AddSprite("beyondFar", nullptr, 0, {0, 0, 2000});
    AddSprite("transparent").SetColor(Color::Clear());
    AddSprite("noSprite").SetSprite(nullptr);
    AddSprite("disabled").SetEnabled(false);
    auto& hidden = scene.CreateObject("hiddenParent");
    AddSprite("underInactive", &hidden);
    hidden.SetActive(false);
    EXPECT_EQ(Order(), (std::vector<std::string>{"visible", "onLayer8", "touchingRight"}));

    camera->SetCullingMask(~(1u << 8));
    EXPECT_EQ(Order(), (std::vector<std::string>{"visible", "touchingRight"}));
    camera->SetCullingMask(1u << 8);
    EXPECT_EQ(Order(), (std::vector<std::string>{"onLayer8"}));
}

TEST_F(RenderDrawListTest, TurnAboutYAndFlipXMirrorTheSameWay) {
    // A sprite with its pivot at the left edge: mirroring swings it to the other side.
    Sprite::Settings s;
    s.Pivot = {0, 0};
    sprite = Sprite::Create("edge.png", 200, 100, s);
    SpriteRenderer& plain = AddSprite("plain");
    Build();
    ExpectCorners(list.Items[0], {{500, 500}, {700, 500}, {700, 600}, {500, 600}});

    plain.GetTransform().SetEulerAngles({0, 180, 0});
    Build();
    // Local bottom-left stays at the pivot; local right now points to screen left.
    ExpectCorners(list.Items[0], {{500, 500}, {300, 500}, {300, 600}, {500, 600}});
    EXPECT_NEAR(list.Items[0].World[0][0], -1, 1e-6f);

    plain.GetTransform().SetEulerAngles({0, 0, 0});
    plain.SetFlipX(true);
    Build();
    ExpectCorners(list.Items[0], {{500, 500}, {300, 500}, {300, 600}, {500, 600}});

    // Flip and turn cancel out; flipY mirrors downwards.
    plain.GetTransform().SetEulerAngles({0, 180, 0});
    plain.SetFlipY(true);
    Build();
    ExpectCorners(list.Items[0], {{500, 500}, {700, 500}, {700, 400}, {500, 400}});
    EXPECT_EQ(list.Items[0].Uvs[0], glm::vec2(0, 1));  // the texture mapping itself is unchanged
}

TEST_F(RenderDrawListTest, SubRectPivotAndScaleShapeTheQuad) {
    Sprite::Settings s;
    s.PixelRect = {50, 0, 50, 100};  // right half of a 100 x 100 sheet
    s.PixelsPerUnit = 50;
    s.Pivot = {0.5f, 0};
    sprite = Sprite::Create("sheet.png", 100, 100, s);
    SpriteRenderer& r = AddSprite("part");
    r.GetTransform().SetLocalScale({2, 1, 1});
    Build();
    const DrawItem& item = list.Items[0];
    // 1 x 2 units, doubled in x: from -1 to 1 and 0 to 2.
    ExpectCorners(item, {{400, 500}, {600, 500}, {600, 700}, {400, 700}});
    EXPECT_EQ(item.Uvs[0], glm::vec2(0.5f, 1));
    EXPECT_EQ(item.Uvs[1], glm::vec2(1, 1));
    EXPECT_EQ(item.Uvs[3], glm::vec2(0.5f, 0));
    const Bounds b = r.GetBounds();
    EXPECT_NEAR(b.Center.y, 1, 1e-6f);
    EXPECT_NEAR(b.Size.x, 2, 1e-6f);
    EXPECT_NEAR(b.Size.y, 2, 1e-6f);
}

TEST_F(RenderDrawListTest, SlicedSpriteKeepsItsBorder) {
    Sprite::Settings s;
    s.Border = {10, 20, 30, 40};  // left, bottom, right, top pixels
    sprite = Sprite::Create("panel.png", 100, 100, s);
    SpriteRenderer& r = AddSprite("panel");
    r.SetDrawMode(SpriteRenderer::DrawMode::Sliced);
    r.SetSize({4, 2});
    Build();
    ASSERT_EQ(list.Items.size(), 9u);
    // Bottom-left cell: 0.1 x 0.2 units from the rect's corner at (-2, -1).
    ExpectCorners(list.Items[0], {{300, 400}, {310, 400}, {310, 420}, {300, 420}});
    EXPECT_NEAR(list.Items[0].Uvs[1].x, 0.1f, 1e-6f);
    EXPECT_NEAR(list.Items[0].Uvs[2].y, 0.8f, 1e-6f);
    // Centre cell stretches between the borders; top-right cell keeps 0.3 x 0.4.
    ExpectCorners(list.Items[4], {{310, 420}, {670, 420}, {670, 560}, {310, 560}});
    ExpectCorners(list.Items[8], {{670, 560}, {700, 560}, {700, 600}, {670, 600}});
    EXPECT_EQ(list.Items[8].Uvs[2], glm::vec2(1, 0));

    // Smaller than its borders: they shrink evenly and the middle disappears.
    r.SetSize({0.2f, 2});
    Build();
    ASSERT_EQ(list.Items.size(), 6u);
    EXPECT_NEAR(list.Items[0].Corners[1].x - list.Items[0].Corners[0].x, 5, 1e-3f);
}

TEST_F(RenderDrawListTest, TextLabelsCarryTextBoxFontSizeAndMirror) {
    auto& o = scene.CreateObject("Label");
    o.GetTransform().SetPosition({0, 1, 0});
    auto& label = o.AddComponent<TextLabel>();
    label.SetText("+12");
    label.SetFontSize(0.4f);
    label.SetColor(Color::Red());
    label.SetSortingOrder(3);
    AddSprite("body", nullptr, 4);
    Build();
    ASSERT_EQ(list.Items.size(), 2u);
    const DrawItem& text = list.Items[0];
    EXPECT_EQ(text.Type, DrawItem::Kind::Text);
    EXPECT_EQ(list.GetText(text), "+12");
    EXPECT_NEAR(text.FontPixelSize, 40, 1e-3f);
    EXPECT_EQ(text.Tint, Color::Red());
    EXPECT_EQ(text.Horizontal, DrawItem::HAlign::Center);
    EXPECT_TRUE(text.TextFlags & DrawItem::TextRichText);
    ExpectCorners(text, {{400, 550}, {600, 550}, {600, 650}, {400, 650}});

    // A label turned with its unit mirrors; turned back under a turned unit it reads normally.
    auto& unit = scene.CreateObject("Unit");
    o.SetParent(&unit);
    unit.GetTransform().SetEulerAngles({0, 180, 0});
    Build();
    EXPECT_GT(list.Items[0].Corners[0].x, list.Items[0].Corners[1].x);
    o.GetTransform().SetLocalEulerAngles({0, 180, 0});
    Build();
    ExpectCorners(list.Items[0], {{400, 550}, {600, 550}, {600, 650}, {400, 650}});

    // Text reaching into view from a box outside it is kept; far away it is culled.
    label.SetText("a very long power label that runs over its box");
    o.GetTransform().SetPosition({6.5f, 0, 0});
    Build();
    EXPECT_EQ(list.Items.size(), 2u);
    o.GetTransform().SetPosition({60, 0, 0});
    Build();
    EXPECT_EQ(list.Items.size(), 1u);
}

TEST_F(RenderDrawListTest, TrailFollowsNarrowsFadesAndAgesOut) {
    auto& o = scene.CreateObject("Comet");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.SetTime(1);
    trail.SetStartWidth(1);
    trail.SetEndWidth(0);
    trail.SetWidthMultiplier(2);
    trail.SetStartColor(Color(1, 1, 1, 1));
    trail.SetEndColor(Color(1, 1, 1, 0));
    // 60 frames a second, moving right by 0.06 a frame: a point every second frame (0.12 apart).
    for (int frame = 0; frame < 30; ++frame) {
        o.GetTransform().SetPosition({-2 + 0.06f * frame, 0, 0});
        engine.Frame(1.0f / 60);
    }
    ASSERT_EQ(trail.GetPoints().size(), 15u);
    Build();
    ASSERT_EQ(list.Items.size(), 15u);  // 14 between points, one on to the object
    const DrawItem& newest = list.Items.back();
    EXPECT_EQ(newest.SpriteRef, nullptr);  // a solid quad
    // At the object the ribbon is StartWidth x multiplier = 2 units = 200 pixels across.
    EXPECT_NEAR(newest.Corners[2].y - newest.Corners[1].y, 200, 1.0f);
    EXPECT_NEAR(newest.Corners[1].x, 500 + (-2 + 0.06f * 29) * 100, 0.5f);
    // Older parts are narrower and fainter.
    const DrawItem& oldest = list.Items.front();
    EXPECT_LT(oldest.Corners[3].y - oldest.Corners[0].y, newest.Corners[2].y - newest.Corners[1].y);
    EXPECT_LT(oldest.Tint.A, newest.Tint.A);

    // Standing still for over a second: every point ages out but the one just recorded.
    trail.SetEmitting(false);
    for (int frame = 0; frame < 70; ++frame)
        engine.Frame(1.0f / 60);
    EXPECT_TRUE(trail.GetPoints().empty());
    Build();
    EXPECT_TRUE(list.Items.empty());
}

TEST_F(RenderDrawListTest, RenderersOfOtherSubsystemsDrawInTheirPlace) {
    AddSprite("over", nullptr, 5);
    auto& o = scene.CreateObject("row");
    o.GetTransform().SetPosition({3.5f, 0, 0});  // cells at 3.5, 4.5 and 5.5: the last one is off screen
    auto& row = o.AddComponent<CellRow>();
    row.SetSortingOrder(2);
    AddSprite("under", nullptr, -5);
    Build();
    ASSERT_EQ(list.Items.size(), 4u);
    EXPECT_EQ(list.Items[0].Source, scene.FindByPath("under")->GetComponent<SpriteRenderer>()->GetId());
    EXPECT_EQ(list.Items[1].Source, row.GetId());
    ExpectCorners(list.Items[1], {{850, 500}, {950, 500}, {950, 600}, {850, 600}});
    EXPECT_EQ(list.Items[1].SpriteRef, nullptr);
    EXPECT_EQ(list.Items[2].Source, row.GetId());
    EXPECT_EQ(list.Items[3].Source, scene.FindByPath("over")->GetComponent<SpriteRenderer>()->GetId());
    EXPECT_TRUE(row.SawVisible);

    o.GetTransform().SetPosition({30, 0, 0});
    Build();
    EXPECT_FALSE(row.SawVisible);
    EXPECT_EQ(list.Items.size(), 2u);
    o.SetLayer(4);
    camera->SetCullingMask(~(1u << 4));
    row.SawVisible = true;
    Build();
    EXPECT_TRUE(row.SawVisible);  // not asked at all: the mask culls it first
}

TEST_F(RenderDrawListTest, OnePassPerCameraInDrawOrderWithOwnCullingAndTargets) {
    AddSprite("world");
    AddSprite("effect").GetSceneObject().SetLayer(9);
    camera->SetCullingMask(~(1u << 9));
    camera->SetDepth(0);

    auto& uiCam = scene.CreateObject("UiCamera");
    uiCam.GetTransform().SetPosition({0, 0, -10});
    Camera& overlay = uiCam.AddComponent<Camera>();
    overlay.SetDepth(1);
    overlay.SetCullingMask(1u << 9);
    overlay.SetClearFlags(Camera::ClearFlags::DepthOnly);

    auto& texCam = scene.CreateObject("Particles");
    texCam.GetTransform().SetPosition({0, 0, -10});
    Camera& toTexture = texCam.AddComponent<Camera>();
    toTexture.SetDepth(10);
    toTexture.SetOrthographicSize(1);
    auto texture = RenderTexture::Create(200, 100);
    toTexture.SetTargetTexture(texture);

    Build();
    ASSERT_EQ(list.Passes.size(), 3u);
    EXPECT_EQ(list.Passes[0].CameraId, toTexture.GetId());
    EXPECT_EQ(list.Passes[0].Target, texture.get());
    EXPECT_EQ(list.Passes[0].TargetWidth, 200);
    EXPECT_EQ(list.Passes[0].ItemCount, 2u);
    // Size 1 on a 200 x 100 texture: 50 pixels per unit, centre at (100, 50).
    ExpectCorners(list.Items[list.Passes[0].FirstItem], {{75, 25}, {125, 25}, {125, 75}, {75, 75}});
    EXPECT_EQ(list.Passes[1].CameraId, camera->GetId());
    EXPECT_EQ(list.Passes[1].ItemCount, 1u);
    EXPECT_EQ(list.Passes[2].CameraId, overlay.GetId());
    EXPECT_FALSE(list.Passes[2].ClearColor);
    ASSERT_EQ(list.Passes[2].ItemCount, 1u);
    EXPECT_EQ(list.PassBegin(list.Passes[2])->Source,
              scene.FindByPath("effect")->GetComponent<SpriteRenderer>()->GetId());

    // A released texture is not drawn into.
    texture->Release();
    Build();
    EXPECT_EQ(list.Passes.size(), 2u);
}

// The order a builder keeps across frames against a fresh walk, after each change the walk
// reads: a change that did not announce itself would leave the kept order behind.
TEST_F(RenderDrawListTest, AKeptOrderFollowsEveryChangeOfWhatTheWalkReads) {
    SortingLayers::Set({"Back", "Default", "Front"});
    auto& unit = scene.CreateObject("unit");
    auto& group = unit.AddComponent<SortingGroup>();
    SpriteRenderer& body = AddSprite("body", &unit, 0);
    SpriteRenderer& hat = AddSprite("hat", &unit, 0);  // after the body by hierarchy alone
    SpriteRenderer& floor = AddSprite("floor", nullptr, 0);
    SpriteRenderer& sky = AddSprite("sky", nullptr, -5);
    auto& spare = scene.CreateObject("spare");
    std::unique_ptr<SceneObject> detached = SceneObject::Create("detached");
    detached->AddComponent<SpriteRenderer>().SetSprite(sprite);

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"renderer order", [&] { floor.SetSortingOrder(-10); }},
        {"renderer layer", [&] { sky.SetSortingLayerName("Front"); }},
        {"group order", [&] { group.SetSortingOrder(-20); }},
        {"group off", [&] { group.SetEnabled(false); }},
        {"group on", [&] { group.SetEnabled(true); }},
        {"group layer", [&] { group.SetSortingLayerName("Front"); }},
        {"object hidden", [&] { hat.GetSceneObject().SetActive(false); }},
        {"object shown", [&] { hat.GetSceneObject().SetActive(true); }},
        {"renderer off", [&] { body.SetEnabled(false); }},
        {"renderer on", [&] { body.SetEnabled(true); }},
        {"render layer", [&] { floor.GetSceneObject().SetLayer(8); }},
        {"sibling moved", [&] { hat.GetSceneObject().SetSiblingIndex(0); }},
        {"reparented", [&] { sky.GetSceneObject().SetParent(&unit); }},
        {"object created", [&] { AddSprite("late", &spare, 2); }},
        {"renderer added", [&] { spare.AddComponent<SpriteRenderer>().SetSprite(sprite); }},
        {"tree attached", [&] { unit.AddChild(std::move(detached)); }},
        {"renderer destroyed", [&] { scene.DestroyImmediate(*spare.GetComponent<SpriteRenderer>()); }},
        {"object destroyed", [&] { scene.DestroyImmediate(hat.GetSceneObject()); }},
        {"root created",
         [&] { scene.CreateObject("front").AddComponent<SpriteRenderer>().SetSprite(sprite); }},
        {"layers replaced",
         [&] {
             SortingLayers::Set({"Front", "Default", "Back"});
         }},
    };
    camera->SetCullingMask(~(1u << 8));
    WorldDrawListBuilder kept;
    const auto order = [&](WorldDrawListBuilder& builder) {
        builder.Build(scene, {1000, 1000}, list);
        std::vector<std::string> names;
        for (const DrawItem& it : list.Items)
            names.push_back(static_cast<Component*>(Object::Find(it.Source))->GetSceneObject().GetPath());
        return names;
    };
    std::vector<std::string> before = order(kept);
    for (const auto& [name, change] : changes) {
        change();
        WorldDrawListBuilder fresh;
        const std::vector<std::string> now = order(fresh);
        EXPECT_NE(now, before) << name << " should change what is drawn";
        EXPECT_EQ(order(kept), now) << "after: " << name;
        before = now;
    }
}

TEST_F(RenderDrawListTest, RebuildingASteadySceneKeepsTheBuffers) {
    for (int i = 0; i < 50; ++i) {
        auto& label = scene.CreateObject("L").AddComponent<TextLabel>();
        label.SetText("label number " + std::to_string(i));
        AddSprite("S", nullptr, i % 7, {float(i % 9) - 4, float(i % 5) - 2, 0});
    }
    Build();
    const DrawItem* items = list.Items.data();
    const char* text = list.TextBuffer.data();
    const size_t count = list.Items.size();
    EXPECT_EQ(count, 100u);
    for (int i = 0; i < 3; ++i)
        Build();
    EXPECT_EQ(list.Items.data(), items);
    EXPECT_EQ(list.TextBuffer.data(), text);
    EXPECT_EQ(list.Items.size(), count);
}

}  // namespace
