/*
 * Drives interface controls with simulated taps and drags and checks which object reacts. The
 * shared fixture builds canvases, elements and buttons, with positions measured from the screen
 * centre and y pointing up, and runs the frames in which pointer input is handled. The first tests
 * settle who receives a tap: a button, something covering it, or a collider in the world behind.
 * The others build on that routing for named operations bound to controls, toggle groups that
 * limit how many toggles are on, and a scroll view that moves and clips its content.
 */
#include <functional>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// Counts what reaches a world collider.
class WorldProbe : public Component {
public:
    int Downs = 0, Clicks = 0;
    void OnPointerDown(const PointerEvent&) override { ++Downs; }
    void OnPointerClick(const PointerEvent&) override { ++Clicks; }
};

// Puts a clickable collider behind the interface, so a test can tell a tap that was blocked (no
// click anywhere) from one that fell through to the world.
class UiRoutingTest : public UiFixture {
protected:
    UiRoutingTest() {
        // A collider in the world under the screen centre, seen by the main camera.
        auto& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        // Ten units back from the box at the origin, so the screen centre points at the box.
        cam.GetTransform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        auto& box = scene.CreateObject("Box");
        // Wide enough on screen that the taps 80 and 150 units beside the centre in the table
        // below still hit it.
        box.AddComponent<BoxCollider>().SetSize({4, 4, 1});
        world = &box.AddComponent<WorldProbe>();
    }
    WorldProbe* world = nullptr;
};

TEST_F(UiRoutingTest, TapsReachTheTopmostElementTable) {
    struct Case {
        const char* Name;
        // Runs after the canvas and its 200 x 100 button exist and before the tap, so it may
        // change them or add more elements.
        std::function<void(UiRoutingTest&, Canvas&, Button&)> Setup;
        glm::vec2 TapAt;
        int Clicks;       // on the button
        int WorldClicks;  // on the collider behind the interface
    };
    const std::vector<Case> cases = {
        {"a plain tap clicks", [](auto&, auto&, auto&) {}, {0, 0}, 1, 0},
        {"a tap beside the button reaches the world", [](auto&, auto&, auto&) {}, {150, 0}, 0, 1},
        {"a label on the button passes the tap to it",
         [](UiRoutingTest& t, Canvas&, Button& b) {
             // The label is a ray target covering the whole button and so takes the hit itself;
             // the click has to climb to its parent.
             auto& label = t.Element("Label", b.GetSceneObject(), {0, 0}, {200, 100})
                               .GetSceneObject()
                               .AddComponent<Text>();
             label.SetText("Play");
             label.SetRaycastTarget(true);
         },
         {0, 0},
         1,
         0},
        {"a group that does not block rays lets the tap fall to the world",
         [](UiRoutingTest&, Canvas&, Button& b) {
             // The group sits on the button itself and takes it out of the hit test, so unlike a
             // disabled button it does not shield the world.
             b.GetSceneObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
         },
         {0, 0},
         0,
         1},
        {"a group above that is not interactable: no click, and the world stays blocked",
         [](UiRoutingTest&, Canvas& c, Button&) {
             // Set on the canvas, which shows that the setting reaches down to the button.
             c.GetSceneObject().AddComponent<CanvasGroup>().SetInteractable(false);
         },
         {0, 0},
         0,
         0},
        {"a button that is not interactable still blocks",
         [](UiRoutingTest&, Canvas&, Button& b) { b.SetInteractable(false); },
         {0, 0},
         0,
         0},
        {"an image drawn after the button covers it",
         [](UiRoutingTest& t, Canvas& c, Button&) {
             // Siblings draw in order, so the newest one is on top. The cover has no click
             // handler, yet it takes the tap.
             t.ImageAt("Cover", c.GetSceneObject(), {0, 0}, {300, 300});
         },
         {0, 0},
         0,
         0},
        {"an image drawn before the button lies under it",
         [](UiRoutingTest& t, Canvas& c, Button&) {
             // Moved before the button among its siblings, or it would cover it as in the case
             // above.
             t.ImageAt("Under", c.GetSceneObject(), {0, 0}, {300, 300}).GetTransform().SetAsFirstSibling();
         },
         {0, 0},
         1,
         0},
        {"a canvas of higher sorting order covers it",
         [](UiRoutingTest& t, Canvas&, Button&) {
             // The sorting order is compared before the order of creation; the next case checks
             // the same with a canvas made later but ordered lower.
             auto& top = t.MakeCanvas("Top", 5);
             t.ImageAt("Panel", top.GetSceneObject(), {0, 0}, {1080, 1920});
         },
         {0, 0},
         0,
         0},
        {"a canvas of lower sorting order lies under it, even made later",
         [](UiRoutingTest& t, Canvas&, Button&) {
             auto& low = t.MakeCanvas("Low", -5);
             t.ImageAt("Panel", low.GetSceneObject(), {0, 0}, {1080, 1920});
         },
         {0, 0},
         1,
         0},
        {"an image that is no ray target is passed over",
         [](UiRoutingTest&, Canvas&, Button& b) { b.GetComponent<Image>()->SetRaycastTarget(false); },
         {0, 0},
         0,
         1},
        {"an inactive button is not there",
         [](UiRoutingTest&, Canvas&, Button& b) { b.GetSceneObject().SetActive(false); },
         {0, 0},
         0,
         1},
        {"a scaled-down button is hit only where it is drawn",
         [](UiRoutingTest&, Canvas&, Button& b) {
             // At half scale the button reaches 50 units from its centre, so 80 is outside, though
             // its unscaled half width of 100 would include it.
             b.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
         },
         {80, 0},
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The probe lives through the whole table, so its count is reset; the button's counter is
        // new for each case.
        world->Clicks = 0;
        int clicks = 0;
        Canvas& canvas = MakeCanvas("Canvas");
        Button& button = ButtonAt("Button", canvas.GetSceneObject(), {0, 0}, {200, 100}, &clicks);
        c.Setup(*this, canvas, button);
        Tap(c.TapAt);
        EXPECT_EQ(clicks, c.Clicks);
        EXPECT_EQ(world->Clicks, c.WorldClicks);
        // Removes the canvases before the next case, or an old one would still catch its taps.
        // "Top" and "Low" exist in some cases only, hence the null check.
        for (const char* name : {"Canvas", "Top", "Low"})
            if (SceneObject* o = scene.FindByPath(name)) scene.DestroyImmediate(*o);
    }
}

TEST_F(UiRoutingTest, ReleaseOffTheButtonIsNoClick) {
    int clicks = 0;
    Canvas& canvas = MakeCanvas("Canvas");
    ButtonAt("Button", canvas.GetSceneObject(), {0, 0}, {200, 100}, &clicks);
    // The press lands on the button and the release 300 units above, far beyond its half height of
    // 50. The interface took the press, so the world does not see it either.
    Drag({0, 0}, {0, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(world->Downs, 0);
}

// A game component that exposes operations for template bindings.
class Window : public Component {
public:
    int Selects = 0;
    // Keeps the order of the values as well as their number.
    std::vector<bool> Values;
    void OnClickSelect() { ++Selects; }
    void OnToggleSex(bool on) { Values.push_back(on); }
};

TEST_F(UiFixture, BoundOperationsRunOnClickAndMistakesAreLogged) {
    // Bindings refer to operations by name, so the type and its operations are registered before a
    // tap needs them.
    engine.GetRegistry()
        .Register<Window>("Window")
        .Expose("OnClickSelect", &Window::OnClickSelect)
        .Expose("OnToggleSex", &Window::OnToggleSex);
    Canvas& canvas = MakeCanvas("Canvas");
    auto& window = canvas.GetSceneObject().AddComponent<Window>();
    Button& button = ButtonAt("Select", canvas.GetSceneObject(), {0, 0}, {200, 100}, nullptr);
    // A binding is an object and an operation name. The two bad ones after it must not keep this
    // one from running.
    button.AddOnClickBinding({&canvas.GetSceneObject(), "OnClickSelect"});
    button.AddOnClickBinding({&canvas.GetSceneObject(), "NoSuchOperation"});
    button.AddOnClickBinding({&button.GetSceneObject(), "OnClickSelect"});  // nothing there exposes it

    // Capturing starts after the bindings are made, so the two errors counted below come from the
    // tap, when the names are looked up.
    LogCapture log;
    Tap({0, 0});
    EXPECT_EQ(window.Selects, 1);
    ASSERT_EQ(log.Errors().size(), 2u);
    // The message must give both the path of the button and the missing name, enough to find the
    // wrong binding in a template.
    EXPECT_NE(log.Errors()[0].find("Canvas/Select"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("NoSuchOperation"), std::string::npos);

    Toggle& toggle = Element("Male", canvas.GetSceneObject(), {0, 300}, {100, 100})
                         .GetSceneObject()
                         .AddComponent<Toggle>();
    // Taps hit graphics, so the toggle needs an image on its own object to be reachable.
    toggle.GetSceneObject().AddComponent<Image>();
    toggle.AddOnValueChangedBinding({&canvas.GetSceneObject(), "OnToggleSex"});
    Tap({0, 300});
    Tap({0, 300});
    // The toggle starts off, and the operation receives the new value: true after the first tap,
    // false after the second.
    EXPECT_EQ(window.Values, (std::vector<bool>{true, false}));
}

// An operation exposed on a base type runs on a component of a derived type.
class FancyWindow : public Window {};

TEST_F(UiFixture, AnOperationExposedOnABaseRunsOnADerivedComponent) {
    // Registers the base alone; FancyWindow is never registered, so its component has to be
    // matched through its base type.
    engine.GetRegistry().Register<Window>("Window").Expose("OnClickSelect", &Window::OnClickSelect);
    Canvas& canvas = MakeCanvas("Canvas");
    auto& window = canvas.GetSceneObject().AddComponent<FancyWindow>();
    Button& button = ButtonAt("Select", canvas.GetSceneObject(), {0, 0}, {200, 100}, nullptr);
    button.AddOnClickBinding({&canvas.GetSceneObject(), "OnClickSelect"});
    LogCapture log;
    Tap({0, 0});
    EXPECT_EQ(window.Selects, 1);
    EXPECT_TRUE(log.Errors().empty());
}

// Pointers in `group` and `toggles` are borrowed from the scene; the tests use them while the
// objects still exist.
class UiToggleTest : public UiFixture {
protected:
    // Three toggles in a group under one canvas; `log` records value changes as "name:value".
    void MakeGroup(bool allowSwitchOff, std::initializer_list<bool> initial) {
        Canvas& canvas = MakeCanvas("Canvas");
        group = &canvas.GetSceneObject().AddComponent<ToggleGroup>();
        group->SetAllowSwitchOff(allowSwitchOff);
        int i = 0;
        for (bool on : initial) {
            const std::string name = "T" + std::to_string(i);
            auto& r = Element(name, canvas.GetSceneObject(), {-300.0f + 300.0f * i, 0}, {200, 200});
            r.GetSceneObject().AddComponent<Image>();
            auto& mark = Element(name + "Mark", r.GetSceneObject(), {0, 0}, {50, 50})
                             .GetSceneObject()
                             .AddComponent<Image>();
            auto& t = r.GetSceneObject().AddComponent<Toggle>();
            // The initial value is set silently and before joining, so the group meets toggles
            // that are already on and has to sort them out itself.
            t.SetIsOnWithoutNotify(on);
            t.SetGraphic(&mark);
            t.SetGroup(group);
            // Connected last, after the toggle's own setup. `name` is copied because it ends with
            // this pass of the loop.
            t.OnValueChangedEvent.Connect(
                t, [this, name](bool v) { log.push_back(name + ":" + (v ? "on" : "off")); });
            toggles.push_back(&t);
            ++i;
        }
    }
    std::vector<bool> States() const {
        std::vector<bool> s;
        for (const Toggle* t : toggles)
            s.push_back(t->IsOn());
        return s;
    }
    // Uses the same spacing as MakeGroup; the two must change together.
    void TapToggle(int i) { Tap({-300.0f + 300.0f * i, 0}); }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
};

TEST_F(UiToggleTest, GroupKeepsExactlyOneOn) {
    MakeGroup(false, {false, false, false});
    engine.Frame(kDt);  // the group's first frame turns its first toggle on
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    // Drops what the group's first frame may have reported, so the log below holds the effects of
    // the tap alone.
    log.clear();

    TapToggle(2);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(log, (std::vector<std::string>{"T0:off", "T2:on"}));  // the others hear first
    // The mark follows the value: hidden on the toggle the group switched off, shown on the tapped
    // one.
    EXPECT_FALSE(toggles[0]->GetGraphic()->IsEnabled());
    EXPECT_TRUE(toggles[2]->GetGraphic()->IsEnabled());

    log.clear();
    TapToggle(2);  // the one that is on cannot be switched off
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // A refused tap must also stay silent, with no off and on again.
    EXPECT_TRUE(log.empty());

    toggles[1]->SetIsOn(true);  // from code, the same rule
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[1]);
}

TEST_F(UiToggleTest, SeveralOnAtStartKeepTheLastJoinedAndSwitchOffIsAllowedWhenAsked) {
    MakeGroup(true, {true, true, false});
    engine.Frame(kDt);
    // T1 joined on after T0 and won; a group may then be emptied by a tap.
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // Tapping the one toggle that is on switches it off, which the group in the test above
    // refuses.
    TapToggle(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiToggleTest, DisabledToggleLeavesTheGroup) {
    MakeGroup(false, {true, false, false});
    engine.Frame(kDt);
    toggles[0]->GetSceneObject().SetActive(false);
    // Deactivating takes the toggle out at once, without waiting for a frame.
    EXPECT_EQ(group->GetToggles().size(), 2u);
    TapToggle(1);
    EXPECT_TRUE(toggles[0]->IsOn());  // outside the group now: left alone
    EXPECT_TRUE(toggles[1]->IsOn());
}

class UiScrollTest : public UiFixture {
protected:
    // A 400 x 400 viewport at the centre with a 1000-tall content anchored to its top, holding a
    // button at its top and one at its bottom.
    void MakeView(ScrollView::MovementType type) {
        // The anchored position of the content, with anchors and pivot at its top, is how far it
        // is scrolled: 0 shows the top, and 1000 - 400 = 600 shows the bottom.
        Canvas& canvas = MakeCanvas("Canvas");
        auto& view = Element("Scroll", canvas.GetSceneObject(), {0, 0}, {400, 400});
        view.GetSceneObject().AddComponent<Image>();
        scroll = &view.GetSceneObject().AddComponent<ScrollView>();
        // Once the anchors stretch from the left to the right edge, the width of 0 means no
        // difference from the viewport, so the content is as wide as the view.
        content = &Element("Content", view.GetSceneObject(), {0, 0}, {0, 1000});
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        // Both buttons are re-anchored below, so these offsets count from the content's edges: 100
        // under its top here, 100 over its bottom for the other.
        auto& top = ButtonAt("Top", content->GetSceneObject(), {0, -100}, {200, 100}, &topClicks);
        top.GetComponent<RectTransform>()->SetAnchorMin({0.5f, 1});
        top.GetComponent<RectTransform>()->SetAnchorMax({0.5f, 1});
        auto& bottom = ButtonAt("Bottom", content->GetSceneObject(), {0, 100}, {200, 100}, &bottomClicks);
        bottom.GetComponent<RectTransform>()->SetAnchorMin({0.5f, 0});
        bottom.GetComponent<RectTransform>()->SetAnchorMax({0.5f, 0});
        scroll->SetContent(content);
        scroll->SetMovementType(type);
        // Without inertia the content stops when the pointer does, and positions can be checked
        // right after a drag.
        scroll->SetInertia(false);
        engine.Frame(kDt);
    }
    float ContentY() const { return content->GetAnchoredPosition().y; }

    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    int topClicks = 0, bottomClicks = 0;
};

TEST_F(UiScrollTest, ClampedViewStaysWithinItsContent) {
    MakeView(ScrollView::MovementType::Clamped);
    // The normalized position runs from 1 at the top to 0 at the bottom.
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1);
    Drag({0, 0}, {0, -150});  // pulling down at the top: nothing to show
    EXPECT_FLOAT_EQ(ContentY(), 0);
    Drag({0, 0}, {0, 300});
    EXPECT_NEAR(ContentY(), 300, 1e-3f);
    // 300 of the 600 units that can be scrolled are used up, so half remains.
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.5f, 1e-4f);
    Drag({0, -190}, {0, 190});  // 380 more, but only 300 are left
    EXPECT_NEAR(ContentY(), 600, 1e-3f);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0, 1e-4f);
    // The setter works the other way, turning 1 back into an offset of 0.
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
    // Dragging over buttons scrolled nothing into a click.
    EXPECT_EQ(topClicks + bottomClicks, 0);
}

TEST_F(UiScrollTest, ElasticViewOvershootsAndSpringsBackInRealTime) {
    MakeView(ScrollView::MovementType::Elastic);
    engine.SetTimeScale(0);  // a paused game still scrolls
    // Drag cannot be used here: it would release the pointer, and the stretch has to be read while
    // it is held.
    const glm::vec2 a = Screen({0, 0}), b = Screen({0, -200});
    input.PushPointerDown(a.x, a.y);
    engine.Frame(kDt);
    for (int i = 1; i <= 4; ++i) {
        // Four equal steps with a frame after each, so the view follows a moving pointer instead
        // of one jump.
        input.PushPointerMove(a.x, a.y + (b.y - a.y) * i / 4);
        engine.Frame(kDt);
    }
    // Read before the release, because the spring starts pulling the content back after it.
    const float stretched = ContentY();
    EXPECT_LT(stretched, -1);    // pulled past its top
    EXPECT_GT(stretched, -150);  // but with resistance
    input.PushPointerUp(b.x, b.y);
    // The game clock stands still, so getting back to the top within these 120 frames proves that
    // the spring uses real time.
    for (int i = 0; i < 120; ++i)
        engine.Frame(kDt);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
}

TEST_F(UiScrollTest, ContentOutsideTheViewportIsClippedForTaps) {
    MakeView(ScrollView::MovementType::Clamped);
    // The bottom button sits 900 below the content's top: under the viewport, not in it.
    Tap({0, -700});
    EXPECT_EQ(bottomClicks, 0);
    Tap({0, 100});  // the top button, inside the viewport
    EXPECT_EQ(topClicks, 1);
    // Scrolling to the bottom lifts the content by 600, which brings the button from -700 to -100.
    scroll->SetVerticalNormalizedPosition(0);
    Tap({0, -100});  // now the bottom button shows at the viewport's bottom
    EXPECT_EQ(bottomClicks, 1);
}

TEST_F(UiScrollTest, ShortContentCountsAsTheViewport) {
    MakeView(ScrollView::MovementType::Clamped);
    // Content of 200 in a viewport of 400 leaves nothing to scroll. The position then reads 0, and
    // a drag does not move the content.
    content->SetSizeDelta({0, 200});
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 0);
    Drag({0, 0}, {0, 100});
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
}

}  // namespace
