/*
 * Feeds pointer and key events to an engine through the Push calls of Input, runs frames one at a
 * time, and checks what components are told. Each test pushes its events, runs a frame and then
 * reads the results. Results are gathered in two ways: one probe logs the pointer hooks delivered
 * to it, the other polls the Input state from inside its own frame hook. The fixture's camera
 * fixes the scale between world and screen, so expected positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Records the pointer hooks it gets, and what the pointer state looked like in each frame.
class PointerProbe : public Component {
public:
    // Events and Received grow together, so the same index in both describes one hook call.
    std::vector<std::string> Events;
    std::vector<PointerEvent> Received;

    void OnPointerDown(const PointerEvent& e) override { Record("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Record("up", e); }
    void OnPointerDrag(const PointerEvent& e) override { Record("drag", e); }
    void OnPointerClick(const PointerEvent& e) override { Record("click", e); }

private:
    // Keeps a copy of the event, so a test can look at it after the frame that delivered it has
    // ended.
    void Record(const char* what, const PointerEvent& e) {
        Events.push_back(what);
        Received.push_back(e);
    }
};

// Reads key and pointer state from inside each frame.
class KeyProbe : public Component {
public:
    // Each list gains one entry per OnFrame call, so the index is the frame number, counted from
    // the first frame after the probe was added.
    std::vector<bool> UpPerFrame, DownPerFrame, HeldPerFrame;
    std::vector<bool> PointerUpPerFrame, PointerDownPerFrame, PointerHeldPerFrame;

protected:
    // Polls during the frame because the down and up flags last a single frame; reading them here
    // shows what a component would see.
    void OnFrame() override {
        const Input& in = GetEngine().GetInput();
        UpPerFrame.push_back(in.GetKeyUp(Input::Key::N));
        DownPerFrame.push_back(in.GetKeyDown(Input::Key::N));
        HeldPerFrame.push_back(in.GetKey(Input::Key::N));
        PointerUpPerFrame.push_back(in.GetPointerUp());
        PointerDownPerFrame.push_back(in.GetPointerDown());
        PointerHeldPerFrame.push_back(in.IsPointerPressed());
    }
};

// Every test gets its own engine, so no pointer, key or scene state passes from one test to the
// next.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        auto& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();  // orthographic, size 5: 192 pixels per unit on 1080 x 1920
    }
    // A collider of one unit at a world point, with a probe.
    PointerProbe& Target(const std::string& name, glm::vec3 at) {
        auto& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider>();
        return o.AddComponent<PointerProbe>();
    }
    // The camera looks at the world origin, which lands on the screen's centre (540, 960), and
    // both y axes point up. World (1, 1) therefore gives (540 + 192, 960 + 192) = (732, 1152).
    static glm::vec2 ScreenOf(glm::vec2 world) { return {540 + world.x * 192, 960 + world.y * 192}; }

    // Must stay above scene and input: members are initialised in declaration order, and both
    // references are taken from the engine.
    Engine engine;
    Scene& scene = engine.GetScene();
    Input& input = engine.GetInput();
};

TEST_F(InputTest, PressAndReleaseOnAColliderClickIt) {
    auto& probe = Target("Hero", {1, 1, 0});
    const glm::vec2 p = ScreenOf({1, 1});
    input.PushPointerDown(p.x, p.y);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(probe.Events, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(input.IsPointerPressed());
    // The pressed object is held between frames, from the press until the release clears it.
    EXPECT_EQ(input.GetPressedObject(), &probe.GetSceneObject());
    const PointerEvent& down = probe.Received[0];
    EXPECT_EQ(down.PressedObject.Get(), &probe.GetSceneObject());
    EXPECT_EQ(down.ScreenPosition, p);
    EXPECT_NEAR(down.WorldPosition.x, 1, 1e-3f);
    EXPECT_NEAR(down.WorldPosition.y, 1, 1e-3f);
    EXPECT_NEAR(down.WorldPosition.z, -0.5f, 1e-3f);  // the box's face towards the camera
    EXPECT_FALSE(down.IsOverInterface);

    input.PushPointerUp(p.x + 3, p.y);  // a few pixels of wobble is still a click
    engine.Frame(1.0f / 60);
    // The click comes after the up, within the same frame.
    EXPECT_EQ(probe.Events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_FALSE(input.IsPointerPressed());
    EXPECT_EQ(input.GetPressedObject(), nullptr);
}

TEST_F(InputTest, RoutingCasesTable) {
    // The three lists are the hooks expected at each of the three colliders, in order; an empty
    // list means that collider must hear nothing.
    struct Case {
        const char* Name;
        std::vector<std::pair<char, glm::vec2>> Pointer;  // d(own), m(ove), u(p) in world units
        std::vector<std::string> Front, Back, Other;
    };
    // Three units are 576 pixels, far beyond click wobble. In the second case the release stays
    // that far away, so no click follows; in the fourth the pointer leaves but is back at the
    // press point on release, so the click still comes. Each case ends with a release, so no press
    // leaks into the next one.
    const std::vector<Case> cases = {
        {"the nearest of two overlapping colliders takes the press",
         {{'d', {0, 0}}, {'u', {0, 0}}},
         {"down", "up", "click"},
         {},
         {}},
        {"a release elsewhere is no click", {{'d', {0, 0}}, {'u', {3, 0}}}, {"down", "drag", "up"}, {}, {}},
        {"a press on nothing reaches nobody", {{'d', {-3, -3}}, {'u', {0, 0}}}, {}, {}, {}},
        {"drags go to the pressed object even off it",
         {{'d', {3, 0}}, {'m', {3, 0.01f}}, {'m', {0, 0}}, {'u', {3, 0}}},
         {},
         {},
         {"down", "drag", "drag", "up", "click"}},
        {"a press while down only moves the pointer",
         {{'d', {3, 0}}, {'d', {0, 0}}, {'u', {3, 0}}},
         {},
         {},
         {"down", "up", "click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Back lies straight behind Front: seen from the camera at z -10, Front's face is at -0.5
        // and Back's at 1.5. Other spans x 2.5 to 3.5, clear of both.
        auto& back = Target("Back", {0, 0, 2});
        auto& front = Target("Front", {0, 0, 0});
        auto& other = Target("Other", {3, 0, 0});
        // Runs a frame after each step, so no two steps share a frame.
        for (const auto& [kind, world] : c.Pointer) {
            const glm::vec2 p = ScreenOf(world);
            if (kind == 'd') input.PushPointerDown(p.x, p.y);
            if (kind == 'm') input.PushPointerMove(p.x, p.y);
            if (kind == 'u') input.PushPointerUp(p.x, p.y);
            engine.Frame(1.0f / 60);
        }
        EXPECT_EQ(front.Events, c.Front);
        EXPECT_EQ(back.Events, c.Back);
        EXPECT_EQ(other.Events, c.Other);
        // The next case puts new colliders at the same places, so these must be gone at once or
        // they could take its presses.
        for (auto* p : {&back, &front, &other})
            scene.DestroyImmediate(p->GetSceneObject());
    }
}

TEST_F(InputTest, DragEventsFollowThePointerInThePlaneOfThePress) {
    auto& probe = Target("Hero", {0, 0, 0});
    // The press and the move are queued before a single frame, which delivers both in the order
    // they were pushed.
    input.PushPointerDown(540, 960);
    input.PushPointerMove(540 + 192, 960 + 384);
    engine.Frame(1.0f / 60);
    ASSERT_EQ(probe.Events, (std::vector<std::string>{"down", "drag"}));
    const PointerEvent& drag = probe.Received[1];
    // With only one move, the delta equals the whole distance from the press.
    EXPECT_EQ(drag.Delta, glm::vec2(192, 384));
    EXPECT_EQ(drag.PressPosition, glm::vec2(540, 960));
    // 192 pixels are one unit and 384 are two, so the pointer is at world (1, 2). No collider is
    // there; z stays at -0.5, the depth where the press hit the box.
    EXPECT_NEAR(drag.WorldPosition.x, 1, 1e-3f);
    EXPECT_NEAR(drag.WorldPosition.y, 2, 1e-3f);
    EXPECT_NEAR(drag.WorldPosition.z, -0.5f, 1e-3f);
    EXPECT_EQ(input.GetPointerPosition(), glm::vec2(540 + 192, 960 + 384));
}

TEST_F(InputTest, PointerFlagsHoldForTheFrameOfTheirEvent) {
    auto& probe = scene.CreateObject("Keys").AddComponent<KeyProbe>();
    // The scene has no collider, so this press hits nothing; the flags follow the pointer itself,
    // not what it touches.
    input.PushPointerDown(10, 10);
    engine.Frame(1.0f / 60);  // frame 0: pressed
    engine.Frame(1.0f / 60);  // frame 1: held
    input.PushPointerUp(10, 10);
    engine.Frame(1.0f / 60);  // frame 2: released
    engine.Frame(1.0f / 60);  // frame 3: nothing
    EXPECT_EQ(probe.PointerDownPerFrame, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(probe.PointerUpPerFrame, (std::vector<bool>{false, false, true, false}));
    // Held is already true in the frame of the press and already false in the frame of the
    // release.
    EXPECT_EQ(probe.PointerHeldPerFrame, (std::vector<bool>{true, true, false, false}));
}

TEST_F(InputTest, KeyReleaseIsSeenExactlyInItsFrame) {
    auto& probe = scene.CreateObject("Keys").AddComponent<KeyProbe>();
    engine.Frame(1.0f / 60);  // frame 0: nothing
    input.PushKeyDown(Input::Key::N);
    engine.Frame(1.0f / 60);  // frame 1: pressed
    engine.Frame(1.0f / 60);  // frame 2: held
    input.PushKeyUp(Input::Key::N);
    engine.Frame(1.0f / 60);  // frame 3: released
    engine.Frame(1.0f / 60);  // frame 4: nothing
    input.PushKeyDown(Input::Key::N);
    input.PushKeyUp(Input::Key::N);
    engine.Frame(1.0f / 60);  // frame 5: a tap inside one frame
    EXPECT_EQ(probe.UpPerFrame, (std::vector<bool>{false, false, false, true, false, true}));
    EXPECT_EQ(probe.DownPerFrame, (std::vector<bool>{false, true, false, false, false, true}));
    // In frame 5 down and up are both true while held is false, so a tap shorter than a frame
    // shows only in the down and up flags.
    EXPECT_EQ(probe.HeldPerFrame, (std::vector<bool>{false, true, true, false, false, false}));
}

TEST_F(InputTest, KeyNames) {
    EXPECT_EQ(Input::KeyFromName("n"), Input::Key::N);
    EXPECT_EQ(Input::KeyFromName("7"), Input::Key::Digit7);
    EXPECT_EQ(Input::KeyFromName("escape"), Input::Key::Escape);
    EXPECT_EQ(Input::KeyFromName("Return"), Input::Key::Enter);
    // An unknown name gives an empty optional, not some default key.
    EXPECT_EQ(Input::KeyFromName("F13"), std::nullopt);
    // Checks the round trip for each value from 1 up to Count, leaving out 0. A key added in that
    // range fails here unless its name leads back to it.
    for (int k = 1; k < static_cast<int>(Input::Key::Count); ++k) {
        const auto key = static_cast<Input::Key>(k);
        EXPECT_EQ(Input::KeyFromName(Input::KeyName(key)), key) << Input::KeyName(key);
    }
}

TEST_F(InputTest, AHookThatDestroysItsObjectEndsDeliverySafely) {
    struct Destroyer : public PointerProbe {
        // Destroys the object while its own hook is still running, the hardest moment for the code
        // delivering the event.
        void OnPointerDown(const PointerEvent&) override { GetScene()->DestroyImmediate(GetSceneObject()); }
    };
    auto& o = scene.CreateObject("Doomed");
    o.AddComponent<BoxCollider>();
    o.AddComponent<Destroyer>();
    o.AddComponent<PointerProbe>();  // would be next; must not be reached after the destruction
    // Both events are queued ahead of the frame, so the release is handled when the pressed object
    // no longer exists, and must still clear the pressed state.
    input.PushPointerDown(540, 960);
    input.PushPointerUp(540, 960);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(scene.FindByPath("Doomed"), nullptr);
    EXPECT_FALSE(input.IsPointerPressed());
}

}  // namespace
