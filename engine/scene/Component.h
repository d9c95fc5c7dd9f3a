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
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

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
    // Kept beside the owner: the draw walk asks every renderer for it each frame.
    Transform& GetTransform() const { return *_ownerTransform; }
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

    // The per-frame hooks a component class overrides: each frame phase walks only the components
    // that have it, not every renderer and group of the scene.
    enum Phase : uint8_t { kPhysicsStepPhase = 1, kFramePhase = 2, kAfterFramePhase = 4, kAllPhases = 7 };
    template <class T>
    static constexpr uint8_t PhasesOf();
    // A component of class T knowing its phases. One made otherwise runs every phase.
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args&&... args);
    uint8_t GetPhases() const { return _phases; }

protected:
    Component() = default;

    // For settings the draw order reads (a renderer's or group's sorting layer and order).
    void DrawOrderChanged() const;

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
    Transform* _ownerTransform = nullptr;  // the owner's, which it keeps for life
    bool _enabled = true;
    bool _created = false;      // OnCreate ran
    bool _startQueued = false;  // waiting for OnFirstFrame
    bool _started = false;      // OnFirstFrame ran
    bool _live = false;         // OnEnable ran without a matching OnDisable
    bool _destroyed = false;    // OnDestroy ran
    uint8_t _phases = kAllPhases;
    int _sceneIndex = -1;  // slot in the scene's component list
    // Slots in the scene's lists of running components: all of them, then one list per phase.
    int _runIndex[4] = {-1, -1, -1, -1};
};

// A hook T does not override is Component's own, reachable here with the type of a pointer to a
// member of Component; an override is another class's member (or, protected in T, not reachable).
template <class T>
constexpr uint8_t Component::PhasesOf() {
    static_assert(std::is_base_of_v<Component, T>);
    uint8_t phases = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>; })
        phases |= kPhysicsStepPhase;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>; })
        phases |= kFramePhase;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>; })
        phases |= kAfterFramePhase;
    return phases;
}

template <class T, class... Args>
std::unique_ptr<T> Component::Make(Args&&... args) {
    auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    static_cast<Component&>(*c)._phases = PhasesOf<T>();
    return c;
}

}  // namespace engine
