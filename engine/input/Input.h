#pragma once
// Pointer and key input. The platform backend (or a script, or a test) queues events at any time;
// the first phase of each frame (ProcessEvents) lays the interface out, applies the events in
// order and routes the pointer, so every hook of that frame sees the same state. Per-frame flags (pressed or
// released this frame) hold from that phase until EndFrame, the very end of the frame.
//
// Pointer: the mouse and the first finger are one pointer (id 0), in screen pixels with the
// origin at the bottom-left and y up. A press is routed to the topmost interface element that is
// a ray target (canvases by sorting order, later drawn on top), else to the nearest box collider
// under the main camera. Its object then gets OnPointerDown; moves beyond DragThreshold pixels
// send OnPointerDrag to the drag receiver (see PointerReceiver.h); the release sends OnPointerUp
// to the pressed object (and to the drag receiver when that is another object), and
// OnPointerClick when the release is over the same object and no other object took the drag.
// A press while the pointer is already down, or a release while it is up, only moves the pointer.
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class Engine;
class SceneObject;
class Component;
class Canvas;

class Input {
public:
    // Keys by meaning, independent of any platform's codes.
    enum class Key : uint8_t {
        None = 0,
        A,
        B,
        C,
        D,
        E,
        F,
        G,
        H,
        I,
        J,
        K,
        L,
        M,
        N,
        O,
        P,
        Q,
        R,
        S,
        T,
        U,
        V,
        W,
        X,
        Y,
        Z,
        Digit0,
        Digit1,
        Digit2,
        Digit3,
        Digit4,
        Digit5,
        Digit6,
        Digit7,
        Digit8,
        Digit9,
        Escape,
        Space,
        Enter,
        Backspace,
        Tab,
        Left,
        Right,
        Up,
        Down,
        Count
    };

    explicit Input(Engine& engine);

    // Event queue, read at the start of the next frame.
    void PushPointerDown(float x, float y);
    void PushPointerMove(float x, float y);
    void PushPointerUp(float x, float y);
    void PushKeyDown(Key key);
    void PushKeyUp(Key key);
    size_t GetQueuedEventCount() const { return _queue.size(); }

    // Frame phases, called by Engine::Frame.
    void ProcessEvents();
    void EndFrame();

    // Pointer state.
    glm::vec2 GetPointerPosition() const { return _position; }
    bool IsPointerPressed() const { return _pressed; }
    bool GetPointerDown() const { return _downThisFrame; }  // a press began in this frame
    bool GetPointerUp() const { return _upThisFrame; }      // a press ended in this frame
    // The object that holds the current press; null when up or when the press hit nothing.
    SceneObject* GetPressedObject() const { return _pressTarget.Get(); }
    // True when an interface ray target lies under `screenPoint`.
    bool IsPointerOverInterface(glm::vec2 screenPoint) const;
    bool IsPointerOverInterface() const { return IsPointerOverInterface(_position); }

    // Key state.
    bool GetKey(Key key) const;      // held down
    bool GetKeyDown(Key key) const;  // pressed in this frame
    bool GetKeyUp(Key key) const;    // released in this frame

    // "A", "7", "Escape", "Space", "Enter", "Left" ...; case-insensitive. Empty for an unknown name.
    static std::optional<Key> KeyFromName(std::string_view name);
    static std::string_view KeyName(Key key);

    // Movement in pixels after which a press counts as a drag.
    float DragThreshold = 10;

private:
    struct QueuedEvent {
        enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp } Type;
        glm::vec2 Position{0};
        Key KeyCode = Key::None;
    };
    struct Target {
        Ref<SceneObject> Hit;       // the element or collider object under the pointer
        Ref<SceneObject> Receiver;  // where press and click go
        Ref<SceneObject> Dragger;   // where drags go
        glm::vec3 WorldPosition{0};
        glm::vec3 PlaneNormal{0, 0, 1};  // later events stay in the plane through the hit point
        Ref<Canvas> HitCanvas;           // an interface hit: the canvas of the element
        bool IsInterface = false;
    };

    void Press(glm::vec2 p);
    void Move(glm::vec2 p);
    void Release(glm::vec2 p);
    Target FindTarget(glm::vec2 screenPoint) const;
    glm::vec3 PointerWorldPosition(glm::vec2 screenPoint) const;
    PointerEvent MakeEvent(glm::vec2 p) const;
    template <class F>
    static void Deliver(SceneObject* target, F&& hook);

    Engine& _engine;
    std::deque<QueuedEvent> _queue;

    glm::vec2 _position{0};
    glm::vec2 _lastEventPosition{0};
    glm::vec2 _pressPosition{0};
    bool _pressed = false;
    bool _downThisFrame = false;
    bool _upThisFrame = false;
    bool _dragging = false;
    bool _clickEligible = false;
    bool _pressOnInterface = false;
    Ref<Canvas> _pressCanvas;
    glm::vec3 _pressPlanePoint{0};
    glm::vec3 _pressPlaneNormal{0, 0, 1};
    Ref<SceneObject> _pressTarget;
    Ref<SceneObject> _dragTarget;

    std::vector<uint8_t> _keyHeld;
    std::vector<uint8_t> _keyDown;
    std::vector<uint8_t> _keyUp;
};

}  // namespace engine
