// The frame's layout phase and its draw list: one layout a frame, shared by pointer routing and
// drawing, and the list the engine hands to its back end.
#include <functional>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// Records what each Draw call got: per item its pass, source, sprite and corners.
class RecordingBackend final : public IRenderBackend {
public:
    struct Item {
        size_t Pass;
        ObjectId Source;
        const Sprite* SpriteRef;
        glm::vec2 Corners[4];
    };
    struct Frame {
        std::vector<DrawPass> Passes;
        std::vector<Item> Items;
        bool Has(const Object& source) const {
            for (const Item& i : Items)
                if (i.Source == source.GetId()) return true;
            return false;
        }
    };
    void Draw(const DrawList& list) override {
        Frame& f = Frames.emplace_back();
        f.Passes = list.Passes;
        for (size_t p = 0; p < list.Passes.size(); ++p)
            for (const DrawItem* it = list.PassBegin(list.Passes[p]); it != list.PassEnd(list.Passes[p]);
                 ++it)
                f.Items.push_back({p,
                                   it->Source,
                                   it->SpriteRef,
                                   {it->Corners[0], it->Corners[1], it->Corners[2], it->Corners[3]}});
    }
    std::vector<Frame> Frames;
};

// Runs a callback from a hook.
class Hook : public Component {
public:
    std::function<void()> Frame;
    std::function<void()> AfterFrame;

protected:
    void OnFrame() override {
        if (Frame) Frame();
    }
    void OnAfterFrame() override {
        if (AfterFrame) AfterFrame();
    }
};

class FrameLayoutTest : public UiFixture {
protected:
    FrameLayoutTest() { engine.SetRenderBackend(&backend); }
    ~FrameLayoutTest() override { engine.SetRenderBackend(nullptr); }

    // Runs `step` (which runs one frame) and gives the layouts it made.
    static uint64_t LayoutsOf(const std::function<void()>& step) {
        const uint64_t before = Canvas::GetLayoutPassCount();
        step();
        return Canvas::GetLayoutPassCount() - before;
    }

    RecordingBackend backend;
};

void ExpectCorners(const RecordingBackend::Item& item, std::initializer_list<glm::vec2> expected) {
    int i = 0;
    for (const glm::vec2 e : expected) {
        EXPECT_NEAR(item.Corners[i].x, e.x, 1e-2f) << "corner " << i;
        EXPECT_NEAR(item.Corners[i].y, e.y, 1e-2f) << "corner " << i;
        ++i;
    }
}

TEST_F(FrameLayoutTest, EachFrameLaysTheInterfaceOutOnceForTapsHooksAndDrawing) {
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = ButtonAt("Button", canvas.GetSceneObject(), {0, 200}, {200, 100}, &clicks);
    // A hook that reads a rectangle mid-frame, and one that moves the button after the others:
    // the moved place is what is drawn and what the next tap hits.
    auto& hooks = canvas.GetSceneObject().AddComponent<Hook>();
    std::vector<glm::vec3> seen;
    hooks.Frame = [&] {
        glm::vec3 corners[4];
        button.GetComponent<RectTransform>()->GetWorldCorners(corners);
        seen.push_back((corners[0] + corners[2]) * 0.5f);
    };
    float y = 200;
    hooks.AfterFrame = [&] {
        y -= 50;
        button.GetComponent<RectTransform>()->SetAnchoredPosition({0, y});
    };

    EXPECT_EQ(LayoutsOf([&] { engine.Frame(kDt); }), 2u)
        << "the first frame has no tree to route against yet";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const float drawnAt = y;
        EXPECT_EQ(LayoutsOf([&] { Tap({0, drawnAt}); }), 1u);
        EXPECT_EQ(clicks, i + 1) << "the tap at the drawn place reaches the button";
        ASSERT_FALSE(seen.empty());
        EXPECT_NEAR(seen.back().y, 960 + drawnAt, 1e-3f) << "a hook sees the rectangle laid out";
        EXPECT_TRUE(backend.Frames.back().Has(*button.GetComponent<Image>()));
    }
    EXPECT_EQ(backend.Frames.size(), 5u);
}

TEST_F(FrameLayoutTest, ANewScreenSizeOrAnInterfaceMadeBetweenFramesIsLaidOutBeforeInput) {
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    auto& hook = canvas.GetSceneObject().AddComponent<Hook>();
    glm::vec3 centre{0};
    hook.Frame = [&] { centre = canvas.GetTransform().GetPosition(); };
    engine.Frame(kDt);
    EXPECT_EQ(LayoutsOf([&] { engine.Frame(kDt); }), 1u);

    // Made between frames and tapped at once, as a test or a tool does.
    int clicks = 0;
    ButtonAt("Button", canvas.GetSceneObject(), {0, 0}, {200, 100}, &clicks);
    EXPECT_EQ(LayoutsOf([&] { Tap({0, 0}); }), 2u);
    EXPECT_EQ(clicks, 1);

    // The screen halves its width: the canvas centre moves to the new middle before input and
    // before the hooks.
    engine.GetScreen().Width = 540;
    input.PushPointerDown(270, 960);
    input.PushPointerUp(270, 960);
    EXPECT_EQ(LayoutsOf([&] { engine.Frame(kDt); }), 2u);
    EXPECT_EQ(centre, glm::vec3(270, 960, 0));
    EXPECT_EQ(clicks, 2) << "the button sits at the new centre";
    EXPECT_EQ(LayoutsOf([&] { engine.Frame(kDt); }), 1u);
}

TEST_F(FrameLayoutTest, ATapRoutesAgainstWhatWasDrawnAndPassesOverWhatWasDestroyedSince) {
    Canvas& canvas = MakeCanvas("Canvas");
    int under = 0, over = 0;
    ButtonAt("Under", canvas.GetSceneObject(), {0, 0}, {300, 300}, &under);
    Button& top = ButtonAt("Over", canvas.GetSceneObject(), {0, 0}, {200, 100}, &over);
    engine.Frame(kDt);

    // Destroyed at the end of a frame whose drawing still shows it.
    auto& hook = canvas.GetSceneObject().AddComponent<Hook>();
    hook.Frame = [&] {
        scene.Destroy(top.GetSceneObject());
        hook.Frame = nullptr;
    };
    const ObjectId topImageId = top.GetComponent<Image>()->GetId();
    engine.Frame(kDt);
    bool drawn = false;
    for (const auto& item : backend.Frames.back().Items)
        drawn = drawn || item.Source == topImageId;
    EXPECT_TRUE(drawn) << "the frame that destroys it still draws it";
    EXPECT_EQ(scene.FindByPath("Canvas/Over"), nullptr);

    // The kept tree holds the destroyed element as a dead handle: no new layout, no crash, and
    // the tap falls to the element under it.
    EXPECT_EQ(LayoutsOf([&] { Tap({0, 0}); }), 1u);
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 1);
}

TEST_F(FrameLayoutTest, TheBackendGetsWorldPassesThenTheInterfaceWithEveryTransform) {
    // A 1000 x 1000 screen, an orthographic size of 5: 100 pixels a unit, the origin in the middle.
    engine.GetScreen().Width = 1000;
    engine.GetScreen().Height = 1000;
    auto& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<Camera>();
    camera.SetOrthographicSize(5);
    // A 1 x 1 unit sprite one unit along the x of a parent at (2, 1) turned 90 degrees.
    const auto unit = Sprite::Create("unit.png", 100, 100);
    auto& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetPosition({2, 1, 0});
    parent.GetTransform().SetEulerAngles({0, 0, 90});
    auto& child = scene.CreateObject("Child", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    auto& sprite = child.AddComponent<SpriteRenderer>();
    sprite.SetSprite(unit);
    // An image over it: canvas units are pixels, 200 x 100 centred at (650, 700).
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    const auto panel = Sprite::Create("panel.png", 10, 10);
    Image& image = ImageAt("Panel", canvas.GetSceneObject(), {150, 200}, {200, 100});
    image.SetSprite(panel);

    engine.Frame(kDt);
    ASSERT_EQ(backend.Frames.size(), 1u);
    const RecordingBackend::Frame& f = backend.Frames[0];
    ASSERT_EQ(f.Passes.size(), 2u);
    EXPECT_EQ(f.Passes[0].CameraId, camera.GetId());
    EXPECT_EQ(f.Passes[1].CameraId, ObjectId{}) << "the overlay draws on the screen";
    EXPECT_EQ(f.Passes[1].Target, nullptr);
    ASSERT_EQ(f.Items.size(), 2u);

    EXPECT_EQ(f.Items[0].Pass, 0u);
    EXPECT_EQ(f.Items[0].Source, sprite.GetId());
    EXPECT_EQ(f.Items[0].SpriteRef, unit.get());
    // World centre (2, 2); the local corners turned a quarter: BL lands bottom-right, and so on.
    ExpectCorners(f.Items[0], {{750, 650}, {750, 750}, {650, 750}, {650, 650}});

    EXPECT_EQ(f.Items[1].Pass, 1u);
    EXPECT_EQ(f.Items[1].Source, image.GetId());
    EXPECT_EQ(f.Items[1].SpriteRef, panel.get());
    ExpectCorners(f.Items[1], {{550, 650}, {750, 650}, {750, 750}, {550, 750}});

    EXPECT_EQ(engine.GetDrawList().Items.size(), 2u) << "the engine keeps the list it handed over";
}

TEST(FrameDrawList, AHeadlessFrameBuildsTheListOnlyWhenAsked) {
    Engine engine;
    auto& cam = engine.GetScene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    engine.GetScene().CreateObject("Box").AddComponent<SpriteRenderer>().SetSprite(
        Sprite::Create("box.png", 10, 10));

    engine.Frame(1.0f / 60);
    EXPECT_TRUE(engine.GetDrawList().Passes.empty()) << "no back end, nobody asked";
    engine.SetBuildsDrawList(true);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.GetDrawList().Passes.size(), 1u);
    EXPECT_EQ(engine.GetDrawList().Items.size(), 1u);
}

}  // namespace
