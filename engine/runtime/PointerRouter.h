#pragma once
// Sends the pointer to scene objects. A press is routed to the topmost interface element that is
// a ray target (canvases by sorting order, later drawn on top), else to the nearest box collider
// under the main camera. Its object then gets OnPointerDown; moves beyond Input::DragThreshold
// pixels send OnPointerDrag to the drag receiver (see PointerReceiver.h); the release sends
// OnPointerUp to the pressed object (and to the drag receiver when that is another object), and
// OnPointerClick when the release is over the same object and no other object took the drag.
//
// The interface is tested against the engine's tree of its last layout phase (what was drawn),
// never laid out again here. It sits above the interface and physics, so input below them needs
// neither.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/EngineContext.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class SceneObject;
class Canvas;
class UiTree;

class PointerRouter : public IPointerRouter {
public:
    // `interfaceTree` gives the engine's tree of its last layout phase.
    PointerRouter(EngineContext& engine, std::function<const UiTree&()> interfaceTree);

    void Press(glm::vec2 screenPoint) override;
    void Move(glm::vec2 screenPoint, bool pressed) override;
    void Release(glm::vec2 screenPoint) override;
    SceneObject* GetPressedObject() const override { return _pressTarget.Get(); }
    bool IsOverInterface(glm::vec2 screenPoint) const override;

private:
    struct Target {
        Ref<SceneObject> Hit;       // the element or collider object under the pointer
        Ref<SceneObject> Receiver;  // where press and click go
        Ref<SceneObject> Dragger;   // where drags go
        glm::vec3 WorldPosition{0};
        glm::vec3 PlaneNormal{0, 0, 1};  // later events stay in the plane through the hit point
        Ref<Canvas> HitCanvas;           // an interface hit: the canvas of the element
        bool IsInterface = false;
    };

    Target FindTarget(glm::vec2 screenPoint) const;
    glm::vec3 PointerWorldPosition(glm::vec2 screenPoint) const;
    PointerEvent MakeEvent(glm::vec2 p) const;
    template <class F>
    static void Deliver(SceneObject* target, F&& hook);

    EngineContext& _engine;
    std::function<const UiTree&()> _interfaceTree;
    glm::vec2 _lastEventPosition{0};
    glm::vec2 _pressPosition{0};
    bool _pressed = false;
    bool _dragging = false;
    bool _clickEligible = false;
    bool _pressOnInterface = false;
    Ref<Canvas> _pressCanvas;
    glm::vec3 _pressPlanePoint{0};
    glm::vec3 _pressPlaneNormal{0, 0, 1};
    Ref<SceneObject> _pressTarget;
    Ref<SceneObject> _dragTarget;
};

}  // namespace engine
