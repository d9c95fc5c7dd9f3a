/*
 * Turns pointer presses, moves and releases into hook calls on scene components. A press tests the
 * interface first and the 3D world second, then stores the objects and the plane it found. Later
 * drags and the release go to those stored objects, whatever lies under the pointer by then; the
 * release tests again only to decide about a click. World positions in events come from crossing
 * the pointer's ray with the stored plane.
 */
#include "engine/runtime/PointerRouter.h"

#include "engine/input/Input.h"
#include "engine/input/PointerReceiver.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
namespace {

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

// The tree comes through a function called at each hit test, so it can be built on first use after
// a layout.
PointerRouter::PointerRouter(EngineContext& engine, std::function<const UiTree&()> interfaceTree)
    : _engine(engine), _interfaceTree(std::move(interfaceTree)) {}

bool PointerRouter::IsOverInterface(glm::vec2 screenPoint) const {
    return static_cast<bool>(UiRaycaster::Raycast(_interfaceTree(), screenPoint));
}

PointerRouter::Target PointerRouter::FindTarget(glm::vec2 p) const {
    Scene& scene = _engine.GetScene();
    Target t;
    if (const UiRaycaster::Hit ui = UiRaycaster::Raycast(_interfaceTree(), p)) {
        t.Hit = &ui.Element->GetSceneObject();
        t.WorldPosition = ui.WorldPosition;
        t.IsInterface = true;
        t.HitCanvas = ui.Element->GetComponentInParent<Canvas>();
        t.PlaneNormal = ui.Element->GetTransform().Forward();
    } else if (const Camera* cam = Camera::GetMain(scene)) {
        const Ray ray = cam->ScreenPointToRay({p, 0});
        // With a near plane at 1 and a far plane at 100, the cast gets a range of 99.
        const float range = cam->GetFarClipPlane() - cam->GetNearClipPlane();
        RaycastHit hit;
        if (Physics3D::Raycast(scene, ray.Origin, ray.Direction, hit, range,
                               cam->GetCullingMask() & Layers::DefaultRaycastMask)) {
            t.Hit = hit.GetSceneObject();
            t.WorldPosition = hit.Point;
        }
        // The camera's forward axis as normal keeps a world drag at the depth of the pressed
        // point.
        t.PlaneNormal = cam->GetTransform().Forward();
    }
    if (SceneObject* hit = t.Hit.Get()) {
        SceneObject* receiver = FindReceiver(hit, false);
        t.Receiver = receiver ? receiver : hit;
        // Searched separately: over a button that takes no drags inside a scroll view that does,
        // the button is the receiver and the scroll view the dragger.
        SceneObject* dragger = FindReceiver(hit, true);
        t.Dragger = dragger ? dragger : t.Receiver.Get();
    }
    return t;
}

glm::vec3 PointerRouter::PointerWorldPosition(glm::vec2 p) const {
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
    // The ray runs parallel to the plane, so the division below would blow up.
    if (std::abs(denom) < 1e-6f) return ray.Origin;
    // With plane point (0,0,5), normal (0,0,1) and a ray from (0,0,-10) along +z, the distance is
    // 15 / 1 and the result (0,0,5).
    return ray.GetPoint(glm::dot(_pressPlanePoint - ray.Origin, _pressPlaneNormal) / denom);
}

PointerEvent PointerRouter::MakeEvent(glm::vec2 p) const {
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
void PointerRouter::Deliver(SceneObject* target, F&& hook) {
    if (!target) return;
    // Handles first: a hook may add, remove or destroy components (its own object included).
    std::vector<Ref<Component>> components;
    // Components added by a hook miss this event; those an earlier hook destroyed or disabled are
    // skipped.
    for (const auto& c : target->GetAllComponents())
        components.emplace_back(c.get());
    for (const Ref<Component>& ref : components)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) hook(*c);
}

void PointerRouter::Press(glm::vec2 p) {
    _pressed = true;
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

    // Built after the press state is stored, because MakeEvent reads it; Delta is zero here.
    const PointerEvent e = MakeEvent(p);
    Deliver(_pressTarget.Get(), [&e](Component& c) { c.OnPointerDown(e); });
}

void PointerRouter::Move(glm::vec2 p, bool /*pressed*/) {
    if (!_pressed) {
        _lastEventPosition = p;
        return;
    }
    // Measured from the press, not the last move: with a threshold of 10, two moves of 6 in one
    // direction start the drag at 12. Its first event still has a Delta of 6.
    if (!_dragging && glm::length(p - _pressPosition) >= _engine.GetInput().DragThreshold) {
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

void PointerRouter::Release(glm::vec2 p) {
    if (!_pressed) return;
    // Must run while _pressed is still set, or Move would only record the position.
    if (p != _lastEventPosition) Move(p, true);  // drags see the final point
    _pressed = false;

    const PointerEvent e = MakeEvent(p);
    // Copied and cleared before any hook runs, so hooks meet a router with no press in progress.
    // The event is built earlier because it needs _pressTarget.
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

}  // namespace engine
