#pragma once
// A piece of behaviour or data attached to a scene object. The engine calls the hooks below at
// fixed moments of the frame (see Engine::Frame); a component overrides only what it needs.
//
// Lifecycle contract:
//   OnCreate     once, when the component exists in a scene and its object is first active in the
//                hierarchy (at instantiation that is after the whole copied tree exists)
//   OnEnable     each time it becomes active and enabled (after OnCreate)
//   OnFirstFrame once, at the start of the first frame in which it is active and enabled
//   OnFrame / OnAfterFrame / OnPhysicsStep   while active and enabled
//   OnDisable    each time it stops being active and enabled (also before destruction)
//   OnDestroy    once, if OnCreate ran; children are destroyed before their parents
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class EngineContext;
struct Contact2D;
struct PointerEvent;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& GetSceneObject() const { return *_owner; }
    Transform& GetTransform() const;
    const std::string& GetName() const;
    // The scene the component lives in; null for template prototypes.
    Scene* GetScene() const;
    // The engine of the scene; only valid for components in a scene.
    EngineContext& GetEngine() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // OnFirstFrame has run: the component has been live for a frame.
    bool HasStarted() const { return _started; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Frame tasks owned by this component (defined in engine/tasks).
    class TaskHandle StartTask(class Task task);
    void StopTask(const class TaskHandle& handle);
    void StopAllTasks();

    // Pointer events on this object's collider (routed by engine/input).
    virtual void OnPointerDown(const PointerEvent& e) {}
    virtual void OnPointerUp(const PointerEvent& e) {}
    virtual void OnPointerDrag(const PointerEvent& e) {}
    virtual void OnPointerClick(const PointerEvent& e) {}
    // 2D physics contacts of this object's body (engine/physics).
    virtual void OnContactBegin(const Contact2D& c) {}
    virtual void OnContactEnd(const Contact2D& c) {}
    // App notifications, broadcast to every active and enabled component.
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppQuit() {}

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;      // OnCreate ran
    bool _startQueued = false;  // waiting for OnFirstFrame
    bool _started = false;      // OnFirstFrame ran
    bool _live = false;         // OnEnable ran without a matching OnDisable
    bool _destroyed = false;    // OnDestroy ran
    int _sceneIndex = -1;       // slot in the scene's component list
    int _runIndex = -1;         // slot in the scene's list of running components
};

}  // namespace engine
