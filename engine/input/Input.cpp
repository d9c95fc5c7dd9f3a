#include "engine/input/Input.h"

#include <array>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/input/PointerReceiver.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
namespace {

constexpr size_t kKeyCount = static_cast<size_t>(Input::Key::Count);

struct KeyNameEntry {
    std::string_view Name;
    Input::Key Code;
};

constexpr std::array<KeyNameEntry, 10> kNamedKeys{{{"Escape", Input::Key::Escape},
                                                   {"Space", Input::Key::Space},
                                                   {"Enter", Input::Key::Enter},
                                                   {"Backspace", Input::Key::Backspace},
                                                   {"Tab", Input::Key::Tab},
                                                   {"Left", Input::Key::Left},
                                                   {"Right", Input::Key::Right},
                                                   {"Up", Input::Key::Up},
                                                   {"Down", Input::Key::Down},
                                                   {"Return", Input::Key::Enter}}};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The nearest object from `o` up whose components include an enabled pointer receiver (one that
// takes drags when `drags` is set); null when there is none.
SceneObject* FindReceiver(SceneObject* o, bool drags) {
    for (; o; o = o->GetParent())
        for (const auto& c : o->GetAllComponents()) {
            auto* r = dynamic_cast<PointerReceiver*>(c.get());
            if (r && c->IsActiveAndEnabled() && (!drags || r->IsDragReceiver())) return o;
        }
    return nullptr;
}

}  // namespace

Input::Input(Engine& engine)
    : _engine(engine), _keyHeld(kKeyCount, 0), _keyDown(kKeyCount, 0), _keyUp(kKeyCount, 0) {}

void Input::PushPointerDown(float x, float y) {
    _queue.push_back({QueuedEvent::Kind::PointerDown, {x, y}, Key::None});
}
void Input::PushPointerMove(float x, float y) {
    _queue.push_back({QueuedEvent::Kind::PointerMove, {x, y}, Key::None});
}
void Input::PushPointerUp(float x, float y) {
    _queue.push_back({QueuedEvent::Kind::PointerUp, {x, y}, Key::None});
}
void Input::PushKeyDown(Key key) {
    if (key != Key::None && key < Key::Count) _queue.push_back({QueuedEvent::Kind::KeyDown, {}, key});
}
void Input::PushKeyUp(Key key) {
    if (key != Key::None && key < Key::Count) _queue.push_back({QueuedEvent::Kind::KeyUp, {}, key});
}

void Input::ProcessEvents() {
    // The interface is laid out for the new frame first (the screen may have changed size), so
    // routing and every hook of the frame see elements where they are drawn.
    Canvas::UpdateAllLayouts(_engine.GetScene());
    // Only what was queued before this frame: an event pushed by a hook waits for the next one.
    for (size_t n = _queue.size(); n > 0 && !_queue.empty(); --n) {
        const QueuedEvent e = _queue.front();
        _queue.pop_front();
        const size_t k = static_cast<size_t>(e.KeyCode);
        switch (e.Type) {
            case QueuedEvent::Kind::PointerDown:
                Press(e.Position);
                break;
            case QueuedEvent::Kind::PointerMove:
                Move(e.Position);
                break;
            case QueuedEvent::Kind::PointerUp:
                Release(e.Position);
                break;
            case QueuedEvent::Kind::KeyDown:
                if (!_keyHeld[k]) _keyDown[k] = 1;
                _keyHeld[k] = 1;
                break;
            case QueuedEvent::Kind::KeyUp:
                if (_keyHeld[k]) _keyUp[k] = 1;
                _keyHeld[k] = 0;
                break;
        }
    }
}

void Input::EndFrame() {
    _downThisFrame = false;
    _upThisFrame = false;
    std::fill(_keyDown.begin(), _keyDown.end(), 0);
    std::fill(_keyUp.begin(), _keyUp.end(), 0);
}

bool Input::GetKey(Key key) const {
    return key < Key::Count && _keyHeld[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(Key key) const {
    return key < Key::Count && _keyDown[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(Key key) const {
    return key < Key::Count && _keyUp[static_cast<size_t>(key)];
}

bool Input::IsPointerOverInterface(glm::vec2 screenPoint) const {
    return static_cast<bool>(UiRaycaster::Raycast(_engine.GetScene(), screenPoint));
}

Input::Target Input::FindTarget(glm::vec2 p) const {
    Scene& scene = _engine.GetScene();
    Target t;
    if (const UiRaycaster::Hit ui = UiRaycaster::Raycast(scene, p)) {
        t.Hit = &ui.Element->GetSceneObject();
        t.WorldPosition = ui.WorldPosition;
        t.IsInterface = true;
        t.HitCanvas = ui.Element->GetComponentInParent<Canvas>();
        t.PlaneNormal = ui.Element->GetTransform().Forward();
    } else if (const Camera* cam = Camera::GetMain(scene)) {
        const Ray ray = cam->ScreenPointToRay({p, 0});
        const float range = cam->GetFarClipPlane() - cam->GetNearClipPlane();
        RaycastHit hit;
        if (Physics3D::Raycast(scene, ray.Origin, ray.Direction, hit, range,
                               cam->GetCullingMask() & Layers::DefaultRaycastMask)) {
            t.Hit = hit.GetSceneObject();
            t.WorldPosition = hit.Point;
        }
        t.PlaneNormal = cam->GetTransform().Forward();
    }
    if (SceneObject* hit = t.Hit.Get()) {
        SceneObject* receiver = FindReceiver(hit, false);
        t.Receiver = receiver ? receiver : hit;
        SceneObject* dragger = FindReceiver(hit, true);
        t.Dragger = dragger ? dragger : t.Receiver.Get();
    }
    return t;
}

glm::vec3 Input::PointerWorldPosition(glm::vec2 p) const {
    Ray ray;
    if (_pressOnInterface) {
        const Canvas* c = _pressCanvas.Get();
        if (!c) return _pressPlanePoint;
        ray = c->GetRootCanvas()->ScreenPointToRay(p);
    } else {
        const Camera* cam = Camera::GetMain(_engine.GetScene());
        if (!cam) return _pressPlanePoint;
        ray = cam->ScreenPointToRay({p, 0});
    }
    const float denom = glm::dot(_pressPlaneNormal, ray.Direction);
    if (std::abs(denom) < 1e-6f) return ray.Origin;
    return ray.GetPoint(glm::dot(_pressPlanePoint - ray.Origin, _pressPlaneNormal) / denom);
}

PointerEvent Input::MakeEvent(glm::vec2 p) const {
    PointerEvent e;
    e.ScreenPosition = p;
    e.Delta = p - _lastEventPosition;
    e.PressPosition = _pressPosition;
    e.WorldPosition = PointerWorldPosition(p);
    e.PointerId = 0;
    e.PressedObject = _pressTarget;
    e.IsOverInterface = _pressOnInterface;
    return e;
}

template <class F>
void Input::Deliver(SceneObject* target, F&& hook) {
    if (!target) return;
    // Handles first: a hook may add, remove or destroy components (its own object included).
    std::vector<Ref<Component>> components;
    for (const auto& c : target->GetAllComponents())
        components.emplace_back(c.get());
    for (const Ref<Component>& ref : components)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) hook(*c);
}

void Input::Press(glm::vec2 p) {
    _position = p;
    if (_pressed) return;  // one pointer: a second press only moves it
    _pressed = true;
    _downThisFrame = true;
    _dragging = false;
    _pressPosition = p;
    _lastEventPosition = p;

    const Target t = FindTarget(p);
    _pressTarget = t.Receiver;
    _dragTarget = t.Dragger;
    _pressOnInterface = t.IsInterface;
    _pressCanvas = t.HitCanvas;
    _pressPlanePoint = t.WorldPosition;
    _pressPlaneNormal = t.PlaneNormal;
    _clickEligible = static_cast<bool>(t.Receiver);

    const PointerEvent e = MakeEvent(p);
    Deliver(_pressTarget.Get(), [&e](Component& c) { c.OnPointerDown(e); });
}

void Input::Move(glm::vec2 p) {
    _position = p;
    if (!_pressed) {
        _lastEventPosition = p;
        return;
    }
    if (!_dragging && glm::length(p - _pressPosition) >= DragThreshold) {
        _dragging = true;
        // A drag taken by another object (a scroll view around a button) is no click.
        if (!(_dragTarget == _pressTarget)) _clickEligible = false;
    }
    if (_dragging) {
        const PointerEvent e = MakeEvent(p);
        Deliver(_dragTarget.Get(), [&e](Component& c) { c.OnPointerDrag(e); });
    }
    _lastEventPosition = p;
}

void Input::Release(glm::vec2 p) {
    _position = p;
    if (!_pressed) return;
    if (p != _lastEventPosition) Move(p);  // drags see the final point
    _pressed = false;
    _upThisFrame = true;

    const PointerEvent e = MakeEvent(p);
    const Ref<SceneObject> pressed = _pressTarget;
    const Ref<SceneObject> dragger = _dragTarget;
    const bool dragged = _dragging;
    const bool eligible = _clickEligible;
    _pressTarget = {};
    _dragTarget = {};
    _dragging = false;
    _clickEligible = false;

    Deliver(pressed.Get(), [&e](Component& c) { c.OnPointerUp(e); });
    if (dragged && !(dragger == pressed)) Deliver(dragger.Get(), [&e](Component& c) { c.OnPointerUp(e); });
    if (eligible && pressed) {
        // A click needs the release over the object that got the press.
        const Target t = FindTarget(p);
        if (t.Receiver == pressed) Deliver(pressed.Get(), [&e](Component& c) { c.OnPointerClick(e); });
    }
}

std::optional<Input::Key> Input::KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    }
    for (const KeyNameEntry& k : kNamedKeys)
        if (EqualsNoCase(k.Name, name)) return k.Code;
    return std::nullopt;
}

std::string_view Input::KeyName(Key key) {
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view kDigits = "0123456789";
    if (key >= Key::A && key <= Key::Z)
        return kLetters.substr(static_cast<size_t>(key) - static_cast<size_t>(Key::A), 1);
    if (key >= Key::Digit0 && key <= Key::Digit9)
        return kDigits.substr(static_cast<size_t>(key) - static_cast<size_t>(Key::Digit0), 1);
    for (const KeyNameEntry& k : kNamedKeys)
        if (k.Code == key) return k.Name;
    return "None";
}

}  // namespace engine
