#pragma once
// The live scene: root objects, the component list the frame walks, and the destruction queue.
// Structural changes made while a phase walks the list (adding, destroying) are safe: new
// components join from the next phase, destroyed ones leave a null slot swept after the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(EngineContext& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    EngineContext& GetEngine() const { return _engine; }

    // Called with a component's id when its object leaves the active hierarchy or it is
    // destroyed: what the engine ties to a component's activity (its frame tasks) ends there.
    void SetComponentRetiredHandler(std::function<void(ObjectId)> handler) {
        _onRetired = std::move(handler);
    }

    // A new object at the roots (or under `parent`).
    SceneObject& CreateObject(std::string name = "SceneObject", SceneObject* parent = nullptr);
    // Attaches a detached tree at the roots; its hooks run now, after the whole tree is in place.
    SceneObject& AddRoot(std::unique_ptr<SceneObject> root, int index = -1);
    const std::vector<std::unique_ptr<SceneObject>>& GetRoots() const { return _roots; }

    // Destroys at the end of this frame, or after `delaySeconds` of game time.
    void Destroy(Object& target, float delaySeconds = 0);
    // Destroys within the call. Avoid inside a hook of the object itself.
    void DestroyImmediate(Object& target);
    // The root object survives UnloadAll (a scene change).
    void KeepAcrossLoads(SceneObject& object);
    // Destroys every root that is not kept across loads, at once.
    void UnloadAll();

    // Searches walk the roots in order, depth first.
    template <class T>
    T* FindFirstActive() const;
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // Root-to-leaf path of names, "Root/A/B"; first match at each step.
    SceneObject* FindByPath(std::string_view path) const;

    template <class F>
    void ForEachObject(F&& f, bool includeInactive = true) const {
        for (size_t i = 0; i < _roots.size(); ++i)
            _roots[i]->ForEachInTree(f, includeInactive);
    }

    // Frame phases, called by Engine::Frame in its documented order.
    void RunFirstFrame();
    void RunPhysicsStep();
    void RunFrame();
    void RunAfterFrame();
    void RunDestroyQueue(double gameTime);
    void BroadcastAppPause(bool paused);
    void BroadcastAppQuit();

    size_t GetComponentCount() const { return _componentCount; }

    // Changes whenever what the draw walk finds may have changed: an object shown, hidden, added,
    // moved, re-layered or removed; a component added or removed; a component switched; a
    // renderer or group re-sorted. A steady scene keeps its draw order without a walk.
    uint64_t GetDrawOrderVersion() const { return _drawOrderVersion; }
    void MarkDrawOrderChanged() { ++_drawOrderVersion; }

private:
    friend class SceneObject;
    friend class Component;

    struct Delayed {
        ObjectId Target;
        double DueTime;
    };

    void Register(Component& c);
    void Unregister(Component& c);
    // Brings every component of the subtree in line with its active state (create, enable, disable).
    void UpdateActivation(SceneObject& o, bool parentActive);
    void UpdateActivation(SceneObject& o);
    void UpdateComponent(Component& c);
    void DestroyObjectNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void RunDestroyHooks(SceneObject& o);
    void Compact();
    // The running components' lists: every one (for broadcasts), then those of each frame phase.
    enum RunList { kAllRunning, kPhysicsRunning, kFrameRunning, kAfterFrameRunning, kRunListCount };
    template <class F>
    void ForEachLive(RunList list, const char* hook, F&& f);
    // The running components (live and started) in list order, remade when one started, stopped
    // or left: a steady scene's phases walk only those, and each phase only the components whose
    // class has that hook, not the hidden objects' components nor every renderer.
    void RebuildRunning();

    void Retire(Component& c);

    EngineContext& _engine;
    std::function<void(ObjectId)> _onRetired;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<Component*> _components;  // null where a component left
    // Null where a component left since the last rebuild.
    std::vector<Component*> _running[kRunListCount];
    bool _runningDirty = false;
    size_t _componentCount = 0;
    std::vector<Ref<Component>> _startQueue;
    std::vector<ObjectId> _destroyQueue;
    std::vector<Delayed> _delayed;
    bool _dirtyList = false;
    uint64_t _drawOrderVersion;  // starts apart from every other scene's (see the constructor)
};

template <class T>
T* Scene::FindFirstActive() const {
    T* found = nullptr;
    for (const auto& root : _roots) {
        root->ForEachInTree(
            [&](SceneObject& o) {
                if (!found) found = o.GetComponent<T>();
            },
            false);
        if (found) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(
        [&](SceneObject& o) {
            auto list = o.GetComponents<T>();
            out.insert(out.end(), list.begin(), list.end());
        },
        includeInactive);
    return out;
}

}  // namespace engine
