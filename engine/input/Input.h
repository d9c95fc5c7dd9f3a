#pragma once
// Pointer and key input. The platform backend (or a script, or a test) queues events at any time;
// the input phase of each frame (ProcessEvents) applies them in order, so every hook of that frame
// sees the same state. Per-frame flags (pressed or released this frame) hold from that phase until
// EndFrame, the very end of the frame.
//
// Pointer: the mouse and the first finger are one pointer (id 0), in screen pixels with the
// origin at the bottom-left and y up. A press while the pointer is already down, or a release
// while it is up, only moves the pointer. Which object a press, drag or release reaches is the
// router's business (IPointerRouter, set by the engine: interface first, then colliders); input
// itself knows nothing of the interface or the world.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class SceneObject;

// Routes the pointer's presses, moves and releases to scene objects (engine/runtime/PointerRouter).
class IPointerRouter {
public:
    virtual ~IPointerRouter() = default;
    virtual void Press(glm::vec2 screenPoint) = 0;
    // `pressed`: the pointer is down (a press is being held).
    virtual void Move(glm::vec2 screenPoint, bool pressed) = 0;
    virtual void Release(glm::vec2 screenPoint) = 0;
    // The object that holds the current press; null when up or when the press hit nothing.
    virtual SceneObject* GetPressedObject() const = 0;
    virtual bool IsOverInterface(glm::vec2 screenPoint) const = 0;
};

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

    // One pointer or key event as queued and applied.
    struct QueuedEvent {
        enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp } Type;
        glm::vec2 Position{0};
        Key KeyCode = Key::None;
    };
    // Told of every event in the input phase, in order, right after it took effect: what the
    // frame really consumed, whoever queued it (a recorder of play sessions listens here).
    using EventObserver = std::function<void(const QueuedEvent&)>;

    Input();

    void SetEventObserver(EventObserver observer) { _observer = std::move(observer); }

    // Where pointer events go once applied; null: the pointer state only.
    void SetRouter(IPointerRouter* router) { _router = router; }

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
    SceneObject* GetPressedObject() const { return _router ? _router->GetPressedObject() : nullptr; }
    // True when an interface ray target lies under `screenPoint`.
    bool IsPointerOverInterface(glm::vec2 screenPoint) const {
        return _router && _router->IsOverInterface(screenPoint);
    }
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
    void Press(glm::vec2 p);
    void Move(glm::vec2 p);
    void Release(glm::vec2 p);

    IPointerRouter* _router = nullptr;
    EventObserver _observer;
    std::deque<QueuedEvent> _queue;

    glm::vec2 _position{0};
    bool _pressed = false;
    bool _downThisFrame = false;
    bool _upThisFrame = false;

    std::vector<uint8_t> _keyHeld;
    std::vector<uint8_t> _keyDown;
    std::vector<uint8_t> _keyUp;
};

}  // namespace engine
