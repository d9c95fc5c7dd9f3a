/*
 * Checks how canvases and rectangles turn anchors, pivots and sizes into world corners, and how
 * corners, alpha and clips reach the draw list. The fixture tests share their setup, and the
 * expected numbers are for a 1080 x 1920 screen unless a test resizes it. Positions count up from
 * the bottom-left pixel, and corner arrays run counter-clockwise from the bottom-left, so index 2
 * is the top-right. Rectangle setters show in the getters at once, while the effects of a new
 * screen size, a camera canvas or a grid are read after a layout pass or a frame.
 */
#include "UiTestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/InterfaceDrawListBuilder.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using uitest::UiFixture;

namespace {

TEST_F(UiFixture, ScaleFactorFollowsTheScreenTable) {
    struct Case {
        int Width, Height;
        float Match;
        float Scale;
    };
    // Match 0 takes the width ratio to 1080, match 1 the height ratio to 1920, and values between
    // blend the two as powers. At 1080 x 960 the ratios are 1 and 0.5, so match 0.5 gives 1^0.5 *
    // 0.5^0.5 = 0.7071, not the plain average 0.75.
    const std::vector<Case> cases = {
        {1080, 1920, 0, 1},
        {540, 960, 0, 0.5f},
        {540, 960, 1, 0.5f},
        {1080, 960, 0, 1},
        {1080, 960, 1, 0.5f},
        {1080, 960, 0.5f, 0.70710678f},
        {2160, 1920, 0.5f, 1.41421356f},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    auto& full = Element("Full", canvas.GetSceneObject(), {0, 0}, {0, 0});
    full.SetAnchorMin({0, 0});
    full.SetAnchorMax({1, 1});
    // One canvas serves the whole table, so each case also shows that nothing sticks from the
    // screen size or match before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " match " +
                     std::to_string(c.Match));
        engine.GetScreen().Width = c.Width;
        engine.GetScreen().Height = c.Height;
        canvas.SetMatchWidthOrHeight(c.Match);
        // The screen and the match must be set first, since this pass turns them into the scale
        // and the canvas size.
        Canvas::UpdateAllLayouts(scene);
        EXPECT_NEAR(canvas.GetScaleFactor(), c.Scale, 1e-5f);
        // The canvas is the screen in canvas units, and a stretched element covers the screen.
        const glm::vec2 size = canvas.GetComponent<RectTransform>()->GetSize();
        // For 1080 x 960 with match 1 the scale is 0.5 and the canvas is 2160 x 1920 units, which
        // multiplies back to the pixels.
        EXPECT_NEAR(size.x * c.Scale, c.Width, 1e-2f);
        EXPECT_NEAR(size.y * c.Scale, c.Height, 1e-2f);
        glm::vec3 corners[4];
        full.GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, 0, 1e-2f);
        EXPECT_NEAR(corners[0].y, 0, 1e-2f);
        EXPECT_NEAR(corners[2].x, c.Width, 1e-2f);
        EXPECT_NEAR(corners[2].y, c.Height, 1e-2f);
    }
}

TEST_F(UiFixture, AnchorsPlaceElementsInTheirParent) {
    Canvas& canvas = MakeCanvas("Canvas");
    // A 200 x 100 badge 20 units in from the top-right corner, pivot at its own top-right.
    auto& badge = Element("Badge", canvas.GetSceneObject(), {0, 0}, {200, 100});
    badge.SetAnchorMin({1, 1});
    badge.SetAnchorMax({1, 1});
    badge.SetPivot({1, 1});
    badge.SetAnchoredPosition({-20, -20});
    // Local positions are measured from the parent's pivot, here the canvas centre, so the
    // top-right anchor is at (540, 960) and the anchored offset is added to that.
    EXPECT_EQ(badge.GetTransform().GetLocalPosition(), glm::vec3(540 - 20, 960 - 20, 0));
    // The rectangle is relative to the element's own pivot. With the pivot at the top-right it
    // reaches 200 to the left and 100 down.
    EXPECT_EQ(badge.GetRect().Min(), glm::vec2(-200, -100));
    // A child stretched over the badge with 10 units of margin.
    auto& inner = Element("Inner", badge.GetSceneObject(), {0, 0}, {-20, -20});
    inner.SetAnchorMin({0, 0});
    inner.SetAnchorMax({1, 1});
    // Between spread anchors the size is a difference from the parent's size: 200 - 20 by 100 -
    // 20.
    EXPECT_EQ(inner.GetSize(), glm::vec2(180, 80));
    // The pivot of the inner element is its centre, which lies (-100, -50) from the badge's
    // top-right pivot.
    EXPECT_EQ(inner.GetTransform().GetLocalPosition(), glm::vec3(-100, -50, 0));
    glm::vec3 corners[4];
    inner.GetWorldCorners(corners);
    // The badge's offset of 20 and the margin of 10 add up to 30 from the screen corner.
    EXPECT_EQ(corners[2], glm::vec3(1080 - 30, 1920 - 30, 0));

    // A wider screen (scale 4/3, matching the width) moves the badge with its corner and keeps
    // its anchored position.
    engine.GetScreen().Width = 1440;
    engine.Frame(1.0f / 60);
    EXPECT_EQ(badge.GetAnchoredPosition(), glm::vec2(-20, -20));
    badge.GetWorldCorners(corners);
    // The offset stays 20 in canvas units but is now 26.67 pixels, so the corner is near x =
    // 1413.33.
    EXPECT_NEAR(corners[2].x, 1440 - 20 * 4.0f / 3, 1e-3f);
    EXPECT_NEAR(corners[2].y, 1920 - 20 * 4.0f / 3, 1e-3f);
}

TEST_F(UiFixture, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& panel = Element("Panel", canvas.GetSceneObject(), {0, 0}, {200, 200});
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({0, 0});
    panel.SetAnchoredPosition({100, 100});
    // A tween moves the Transform, as for any object.
    panel.GetTransform().SetLocalPosition({-440, -760, 5});
    // The bottom-left anchor is (-540, -960) from the canvas centre, so the offset is -440 + 540 =
    // 100 and -760 + 960 = 200.
    EXPECT_EQ(panel.GetAnchoredPosition(), glm::vec2(100, 200));
    engine.Frame(1.0f / 60);  // the layout keeps the move (and z)
    EXPECT_EQ(panel.GetTransform().GetLocalPosition(), glm::vec3(-440, -760, 5));

    // Moved under another parent keeping its world place: the anchored position is the new one's.
    auto& other = Element("Other", canvas.GetSceneObject(), {300, 0}, {100, 100});
    panel.GetTransform().SetParent(&other.GetTransform(), true);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(panel.GetTransform().GetPosition(), glm::vec3(100, 200, 5));
    // Other is centred on (840, 960) and 100 units wide and high, so its bottom-left corner, the
    // panel's new anchor, is (790, 910). The panel at (100, 200) is then (-690, -710) from it.
    EXPECT_EQ(panel.GetAnchoredPosition(), glm::vec2(100 - 840 + 50, 200 - 960 + 50));
}

TEST_F(UiFixture, CameraCanvasSitsInFrontOfItsCameraAndConvertsPoints) {
    auto& camObject = scene.CreateObject("Ui Camera");
    camObject.GetTransform().SetPosition({3, 1, -10});
    auto& cam = camObject.AddComponent<Camera>();  // orthographic, size 5: 10 units = 1920 pixels
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&cam);
    // The canvas plane lies this far in front of the camera, so from z = -10 it lands on z = 0,
    // centred on the camera's x and y.
    canvas.SetPlaneDistance(10);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(canvas.GetEventCamera(), &cam);
    const glm::vec3 p = canvas.GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.y, 1, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_NEAR(canvas.GetTransform().GetLossyScale().y, 10.0f / 1920, 1e-6f);

    // An element 200 units right of the centre shows 200 pixels right of the screen centre.
    auto& e = Element("E", canvas.GetSceneObject(), {200, -100}, {50, 50});
    EXPECT_NEAR(canvas.WorldToScreen(e.GetTransform().GetPosition()).x, 740, 1e-2f);
    EXPECT_NEAR(canvas.WorldToScreen(e.GetTransform().GetPosition()).y, 860, 1e-2f);
    glm::vec2 local;
    // The canvas's own camera is passed, because the pixel has to be traced back through it onto
    // the canvas plane.
    ASSERT_TRUE(canvas.GetComponent<RectTransform>()->ScreenPointToLocalPoint({740, 860}, &cam, local));
    EXPECT_NEAR(local.x, 200, 1e-2f);
    EXPECT_NEAR(local.y, -100, 1e-2f);

    // The canvas-position steps game code uses: a world point seen by another camera, placed on
    // the canvas, lands on the same screen pixel.
    auto& mainObject = scene.CreateObject("Main Camera");
    mainObject.GetTransform().SetPosition({0, 0, -10});
    auto& main = mainObject.AddComponent<Camera>();
    // A size other than the canvas camera's 5 makes the two mappings differ, so the round trip
    // can't pass by chance. Here 16 units fill 1920 pixels, 120 each, so (2, -3) shows at pixel
    // (780, 600), which is (240, -360) on the canvas.
    main.SetOrthographicSize(8);
    const glm::vec3 world(2, -3, 0);
    const glm::vec3 screen = main.WorldToScreenPoint(world);
    ASSERT_TRUE(
        canvas.GetComponent<RectTransform>()->ScreenPointToLocalPoint(glm::vec2(screen), &cam, local));
    const glm::vec3 onCanvas = canvas.GetTransform().TransformPoint({local, 0});
    const glm::vec2 back = canvas.WorldToScreen(onCanvas);
    EXPECT_NEAR(back.x, screen.x, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);
}

TEST_F(UiFixture, InterfaceDrawsAfterTheWorldInSortingOrderWithAlphaAndClip) {
    auto& camObject = scene.CreateObject("Main Camera");
    camObject.SetTag("MainCamera");
    camObject.GetTransform().SetPosition({0, 0, -10});
    camObject.AddComponent<Camera>();
    scene.CreateObject("Sprite").AddComponent<SpriteRenderer>().SetColor(Color::Red());

    // The canvases are created in the reverse of their sorting order, so creation order alone
    // would give the wrong pass order below.
    Canvas& top = MakeCanvas("Top", 2);
    Canvas& bottom = MakeCanvas("Bottom", 1);
    auto& faded = ImageAt("Faded", top.GetSceneObject(), {0, 0}, {100, 100});
    faded.SetColor({1, 1, 1, 0.5f});
    top.GetSceneObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    faded.GetSceneObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& hidden = ImageAt("Hidden", top.GetSceneObject(), {0, 0}, {100, 100});
    hidden.GetSceneObject().AddComponent<CanvasGroup>().SetAlpha(0);
    auto& label =
        Element("Label", bottom.GetSceneObject(), {0, 0}, {400, 100}).GetSceneObject().AddComponent<Text>();
    label.SetText("<color=#FF0000>3</color>/9");
    label.SetFontSize(40);
    label.SetAlignment(Text::Alignment::MiddleCenter);
    auto& view = Element("View", bottom.GetSceneObject(), {0, 0}, {200, 200});
    view.GetSceneObject().AddComponent<ScrollView>();
    // The row is three times as wide as the view, so its ends stick out and need the clip.
    ImageAt("Row", view.GetSceneObject(), {0, 0}, {600, 50});

    DrawList list;
    BuildWorldDrawList(scene, {1080, 1920}, list);
    // The interface is appended to the list that already holds the world, so this count marks
    // where its passes begin.
    const size_t worldPasses = list.Passes.size();
    AppendInterfaceDrawList(scene, {1080, 1920}, list);
    ASSERT_EQ(list.Passes.size(), worldPasses + 2);

    const DrawPass& first = list.Passes[worldPasses];  // Bottom (order 1) before Top (order 2)
    // These are the label and the row. The scroll view adds no item of its own.
    ASSERT_EQ(first.ItemCount, 2u);
    const DrawItem& text = list.Items[first.FirstItem];
    EXPECT_EQ(text.Type, DrawItem::Kind::Text);
    // The tags stay in the item's text and a flag marks it as rich text, so the colours are still
    // to be worked out from the item.
    EXPECT_EQ(list.GetText(text), "<color=#FF0000>3</color>/9");
    EXPECT_TRUE(text.TextFlags & DrawItem::TextRichText);
    EXPECT_FLOAT_EQ(text.FontPixelSize, 40);
    EXPECT_EQ(text.Horizontal, DrawItem::HAlign::Center);
    // A 400 x 100 label centred on (540, 960) starts at (540 - 200, 960 - 50).
    EXPECT_EQ(text.Corners[0], glm::vec2(340, 910));
    const DrawItem& row = list.Items[first.FirstItem + 1];
    ASSERT_TRUE(row.HasClip);  // clipped to the scroll view's 200 x 200
    EXPECT_EQ(row.Clip, Rect(440, 860, 200, 200));
    // The corners keep the full width of 600, starting at 540 - 300 = 240. The cut is carried by
    // the clip alone.
    EXPECT_EQ(row.Corners[0], glm::vec2(240, 935));

    const DrawPass& second = list.Passes[worldPasses + 1];
    ASSERT_EQ(second.ItemCount, 1u);  // the fully transparent group is left out
    const DrawItem& image = list.Items[second.FirstItem];
    EXPECT_EQ(image.Source, faded.GetId());
    // The image's own alpha, its group and the group on the canvas multiply, which gives 0.125.
    EXPECT_FLOAT_EQ(image.Tint.A, 0.5f * 0.5f * 0.5f);
    EXPECT_FALSE(image.HasClip);
    EXPECT_EQ(second.Target, nullptr);
    EXPECT_EQ(second.Viewport, Rect(0, 0, 1080, 1920));
}

TEST_F(UiFixture, ImageFillDrawsPartOfTheRectangle) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& bar = ImageAt("Bar", canvas.GetSceneObject(), {0, 0}, {200, 20});
    bar.SetType(Image::Type::Filled);
    bar.SetFillAmount(0.25f);
    DrawList list;
    AppendInterfaceDrawList(scene, {1080, 1920}, list);
    ASSERT_EQ(list.Items.size(), 1u);
    EXPECT_EQ(list.Items[0].Corners[0], glm::vec2(440, 950));
    // The whole bar spans x from 440 to 640, and a quarter of its 200 units ends at 490.
    EXPECT_EQ(list.Items[0].Corners[1], glm::vec2(490, 950));
    // The texture is cut along with the rectangle instead of being squeezed into it, so u stops at
    // 0.25. Along the bottom edge v is 1.
    EXPECT_EQ(list.Items[0].Uvs[1], glm::vec2(0.25f, 1));
}

TEST_F(UiFixture, GridLaysCardsOutAndGrowsTheScrollContent) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& view = Element("Scroll", canvas.GetSceneObject(), {0, 0}, {700, 400});
    auto& scroll = view.GetSceneObject().AddComponent<ScrollView>();
    auto& content = Element("Content", view.GetSceneObject(), {0, 0}, {0, 0});
    // Anchored along the view's top edge with its pivot at the top, the content takes the view's
    // width and grows downwards when the grid fits its height.
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    scroll.SetContent(&content);
    auto& grid = content.GetSceneObject().AddComponent<GridLayout>();
    grid.SetCellSize({200, 150});
    grid.SetSpacing({20, 10});
    grid.SetPadding({10, 10, 5, 5});
    grid.SetFitHeight(true);
    grid.SetAlignment(GridLayout::Alignment::Center);
    std::vector<RectTransform*> cards;
    for (int i = 0; i < 5; ++i)
        cards.push_back(&Element("Card" + std::to_string(i), content.GetSceneObject(), {0, 0}, {10, 10}));
    cards[2]->SetPivot({0, 0});  // any pivot: the card still fills its cell
    engine.Frame(1.0f / 60);

    // One spacing is added back because the last column has none after it. 700 / 220 is 3.18,
    // rounded down.
    EXPECT_EQ(grid.GetColumnCount(), 3);  // (700 - 20 + 20) / 220
    // Five cards in three columns need two rows with one gap between them, 320 in all.
    EXPECT_FLOAT_EQ(content.GetSize().y, 5 + 5 + 2 * 150 + 10);
    // Three columns of 200 with 20 between are 640 wide, centred in the 680 inside the padding.
    glm::vec3 corners[4];
    const glm::vec3 viewTopLeft(540 - 350, 960 + 200, 0);
    // The first column starts at 10 of padding plus (680 - 640) / 2 = 30, then the steps are 220
    // across and 160 down. The short last row keeps to these columns and is not centred by itself.
    const std::vector<glm::vec2> topLefts = {{30, -5}, {250, -5}, {470, -5}, {30, -165}, {250, -165}};
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        cards[i]->GetWorldCorners(corners);
        EXPECT_NEAR(corners[3].x - viewTopLeft.x, topLefts[i].x, 1e-3f);
        EXPECT_NEAR(corners[3].y - viewTopLeft.y, topLefts[i].y, 1e-3f);
        EXPECT_EQ(cards[i]->GetSize(), glm::vec2(200, 150));
    }
    // 320 tall content in a 400 tall view: nothing to scroll, reported as the bottom.
    EXPECT_FLOAT_EQ(scroll.GetVerticalNormalizedPosition(), 0);
    for (int i = 5; i < 9; ++i)
        Element("Card" + std::to_string(i), content.GetSceneObject(), {0, 0}, {10, 10});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(content.GetSize().y, 5 + 5 + 3 * 150 + 2 * 10);
    // Nine cards make the content 480 tall in a view of 400, so it can scroll. The position 1 is
    // the top, where the content still hangs from its anchor.
    EXPECT_FLOAT_EQ(scroll.GetVerticalNormalizedPosition(), 1);
}

TEST(UiRichTextTest, ColourRunsTable) {
    const Color base = Color::White();
    const Color red = Color::FromRgb(0xFF0000), blue = Color::FromRgb(0x0000FF);
    struct Case {
        const char* Text;
        std::vector<TextRun> Runs;
    };
    // Text takes the innermost open colour, and a closing tag returns to the colour outside it. A
    // tag that isn't understood, such as a colour name or a closing tag with nothing open, stays
    // in the text. Empty runs are dropped and neighbours of the same colour are joined, so the
    // last case gives the single run "ab".
    const std::vector<Case> cases = {
        {"plain", {{"plain", base}}},
        {"", {}},
        {"<color=#FF0000>3</color>/<color=#0000FF>9</color>", {{"3", red}, {"/", base}, {"9", blue}}},
        {"a<color=#ff0000>b<color=#0000FF>c</color>d</color>e",
         {{"a", base}, {"b", red}, {"c", blue}, {"d", red}, {"e", base}}},
        {"<color=#FF000080>half</color>", {{"half", Color(1, 0, 0, 128 / 255.0f)}}},
        {"<color=\"#FF0000\">q</color>", {{"q", red}}},
        {"<color=red>x</color>", {{"<color=red>x</color>", base}}},
        {"x</color>y", {{"x</color>y", base}}},
        {"<color=#FF0000>open to the end", {{"open to the end", red}}},
        {"<color=#FF0000></color>", {}},
        {"<colour=#FF0000>x", {{"<colour=#FF0000>x", base}}},
        {"a < b", {{"a < b", base}}},
        {"<color=#FF0000>a</color><color=#FF0000>b</color>", {{"ab", red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(RichText::Parse(c.Text, base), c.Runs);
    }
    EXPECT_EQ(RichText::StripTags("<color=#6A6CA0>12</color>/<color=#9DA0CC>40</color>"), "12/40");
}

TEST_F(UiFixture, TextRunsUseTheLabelColour) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& t = Element("T", canvas.GetSceneObject(), {0, 0}, {100, 100}).GetSceneObject().AddComponent<Text>();
    t.SetColor(Color::Black());
    t.SetText("<color=#6A6CA0>5</color>/12");
    ASSERT_EQ(t.GetRuns().size(), 2u);
    EXPECT_EQ(t.GetRuns()[0].Tint, Color::FromRgb(0x6A6CA0));
    // Text outside the tags takes the label's own colour. The extra parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(t.GetRuns()[1], (TextRun{"/12", Color::Black()}));
    EXPECT_EQ(t.GetPlainText(), "5/12");
    t.SetRichText(false);
    // Switching rich text off changes how the same string is read, without setting it again: the
    // tags now count as text.
    EXPECT_EQ(t.GetPlainText(), "<color=#6A6CA0>5</color>/12");
}

}  // namespace
