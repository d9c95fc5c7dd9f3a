/*
 * Turns changes in the object tree into component hooks and runs the frame's phases.
 * UpdateComponent creates and enables a component and queues it for RunFirstFrame, which marks it
 * started; from then on ForEachLive can reach it, through lists that RebuildRunning remakes when
 * the dirty flag is set. Destruction goes the other way: disable, OnDestroy, Retire, Unregister,
 * then release. The component lists hold raw pointers, so a component must be unregistered before
 * it is freed. Emptied slots stay null until a rebuild or Compact, which keeps the other indices
 * valid.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A hook that throws ends that hook only: the error is logged and the frame goes on.
template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + " (in " + hook + " of " + c.GetSceneObject().GetPath() + ")");
    } catch (...) {
        Log::Error(std::string("unknown error (in ") + hook + " of " + c.GetSceneObject().GetPath() + ")");
    }
}

// Each scene's versions start in a range of their own, so a builder that drew another scene at
// the same address never mistakes it for this one.
uint64_t NextVersionRange() {
    static uint64_t scenes = 0;
    // The first scene starts at 1 << 40, the second at 2 << 40; a scene would need 2^40 draw order
    // changes to run into the next one's range.
    return ++scenes << 40;
}

}  // namespace

Scene::Scene(EngineContext& engine) : _engine(engine), _drawOrderVersion(NextVersionRange()) {}

void Scene::Retire(Component& c) {
    if (_onRetired) _onRetired(c.GetId());
}

Scene::~Scene() {
    // Run every destruction hook while the engine's services still exist.
    while (!_roots.empty())
        DestroyObjectNow(*_roots.back());
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto o = SceneObject::Create(std::move(name));
    if (parent) return parent->AddChild(std::move(o));
    return AddRoot(std::move(o));
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> root, int index) {
    SceneObject& ref = *root;
    // A negative index appends and one past the end is clamped: with three roots, -1 and 7 both
    // give 3, while 1 goes before the second root.
    const size_t at = index < 0 ? _roots.size() : std::min(static_cast<size_t>(index), _roots.size());
    _roots.insert(_roots.begin() + static_cast<long>(at), std::move(root));
    MarkDrawOrderChanged();
    ref._parent = nullptr;
    // Must come before the activation, since UpdateComponent skips a component whose owner is not
    // in this scene.
    ref.SetSceneRecursive(this);
    UpdateActivation(ref, true);
    return ref;
}

void Scene::Register(Component& c) {
    // An index of 0 or more means the component is already listed, so registering twice does
    // nothing.
    if (dynamic_cast<Transform*>(&c) || c._sceneIndex >= 0) return;  // transforms have no hooks
    c._sceneIndex = static_cast<int>(_components.size());
    _components.push_back(&c);
    ++_componentCount;
}

void Scene::Unregister(Component& c) {
    if (c._sceneIndex < 0) return;
    // Nulled, not erased: erasing would shift the later components away from their stored
    // _sceneIndex.
    _components[static_cast<size_t>(c._sceneIndex)] = nullptr;
    c._sceneIndex = -1;
    for (size_t list = 0; list < kRunListCount; ++list) {
        int& index = c._runIndex[list];
        if (index >= 0) _running[list][static_cast<size_t>(index)] = nullptr;
        index = -1;
    }
    _runningDirty = true;
    --_componentCount;
    _dirtyList = true;
}

// Closes the gaps and keeps the order: [A, null, C] becomes [A, C], and C's index goes from 2 to
// 1.
void Scene::Compact() {
    if (!_dirtyList) return;
    size_t w = 0;
    for (Component* c : _components) {
        if (!c) continue;
        c->_sceneIndex = static_cast<int>(w);
        _components[w++] = c;
    }
    _components.resize(w);
    _dirtyList = false;
}

void Scene::UpdateActivation(SceneObject& o) {
    UpdateActivation(o, o._parent ? o._parent->IsActiveInHierarchy() : true);
}

void Scene::UpdateActivation(SceneObject& o, bool parentActive) {
    const bool active = parentActive && o._activeSelf && !o._dying;
    // Index loop: hooks may add components.
    for (size_t i = 1; i < o._components.size(); ++i)
        UpdateComponent(*o._components[i]);
    // The children as they are now: a hook may move its own object to the roots or destroy it,
    // which shifts the list; children added meanwhile ran their own activation.
    if (o._children.empty()) return;
    std::vector<Ref<SceneObject>> children;
    children.reserve(o._children.size());
    for (const auto& child : o._children)
        children.emplace_back(child.get());
    for (const Ref<SceneObject>& child : children)
        if (SceneObject* c = child.Get(); c && c->_parent == &o) UpdateActivation(*c, active);
}

// Compares the wanted state with _live and calls a hook only where they differ, so repeated calls
// are harmless. A switched-off component on an active object still gets OnCreate, but not
// OnEnable.
void Scene::UpdateComponent(Component& c) {
    if (c._destroyed || c._owner->_scene != this || dynamic_cast<Transform*>(&c)) return;
    SceneObject& o = *c._owner;
    if (!c._created && o.IsActiveInHierarchy()) {
        // Set before the hook, so a hook that triggers another activation pass does not run
        // OnCreate twice.
        c._created = true;
        Guarded(c, "OnCreate", [&] { c.OnCreate(); });
    }
    // Read afresh, because OnCreate may have deactivated the object or switched the component off.
    const bool objectActive = o.IsActiveInHierarchy();
    const bool want = objectActive && c._enabled && !c._destroyed;
    if (want && !c._live) {
        c._live = true;
        _runningDirty = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        // Switching off and on again before the first frame must not queue the component twice,
        // and one already started is not queued again.
        if (!c._started && !c._startQueued) {
            c._startQueued = true;
            _startQueue.emplace_back(&c);
        }
    } else if (!want && c._live) {
        c._live = false;
        _runningDirty = true;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
        // Tasks end with their object's activity, not with the component's enabled switch.
        if (!o.IsActiveInHierarchy()) Retire(c);
    }
}

// Queues ids, not pointers, so a target that is gone by then is simply not found. With a delay of
// 2 at game time 10 it falls due at 12; zero or a negative delay goes straight to the queue.
void Scene::Destroy(Object& target, float delaySeconds) {
    if (auto* o = dynamic_cast<SceneObject*>(&target)) o->_destroyPending = true;
    if (delaySeconds > 0)
        _delayed.push_back(Delayed{target.GetId(), _engine.GetTime().GameTime + delaySeconds});
    else
        _destroyQueue.push_back(target.GetId());
}

void Scene::DestroyImmediate(Object& target) {
    if (auto* o = dynamic_cast<SceneObject*>(&target))
        DestroyObjectNow(*o);
    else if (auto* c = dynamic_cast<Component*>(&target))
        DestroyComponentNow(*c);
}

// Children go before their parent's own components. DestroyObjectNow updates the activation first,
// so OnDisable comes ahead of OnDestroy.
void Scene::RunDestroyHooks(SceneObject& o) {
    for (size_t i = 0; i < o._children.size(); ++i)
        RunDestroyHooks(*o._children[i]);
    for (size_t i = 1; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c._destroyed) continue;
        c._destroyed = true;
        // OnDestroy pairs with OnCreate: a component whose object was never active gets neither.
        if (c._created) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        Retire(c);
        Unregister(c);
    }
}

void Scene::DestroyObjectNow(SceneObject& o) {
    if (o._dying) return;
    // The whole tree is marked before any hook runs, so a hook that destroys an object inside it
    // returns at once.
    o.ForEachInTree([](SceneObject& x) { x._dying = true; });
    UpdateActivation(o, false);
    RunDestroyHooks(o);
    auto owned = o.TakeFromParent();  // frees the tree as it goes out of scope
}

void Scene::DestroyComponentNow(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("a transform cannot be destroyed without its object: " + c.GetSceneObject().GetPath());
        return;
    }
    if (c._destroyed) return;
    if (c._live) {
        c._live = false;
        _runningDirty = true;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    c._destroyed = true;
    if (c._created) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    Retire(c);
    Unregister(c);
    // Last, so no list of the scene still points at the component when its owner lets go of it.
    c._owner->RemoveComponentNow(&c);
}

void Scene::KeepAcrossLoads(SceneObject& object) {
    if (object._parent) {
        Log::Error("only root objects can be kept across scene loads: " + object.GetPath());
        return;
    }
    object._keepAcrossLoads = true;
}

void Scene::UnloadAll() {
    // Collected first, because each destruction changes _roots, and a hook may destroy another
    // root on the list, whose Ref then tests false.
    std::vector<Ref<SceneObject>> doomed;
    for (auto& r : _roots)
        if (!r->_keepAcrossLoads) doomed.emplace_back(r.get());
    for (auto& r : doomed)
        if (r) DestroyObjectNow(*r);
    Compact();
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            // The callback cannot stop the walk, so the test on found keeps the first match.
            if (!found && o._tag == tag) found = &o;
        },
        false);
    return found;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    ForEachObject(
        [&](SceneObject& o) {
            if (o._tag == tag) out.push_back(&o);
        },
        false);
    return out;
}

// "Root/A/B" splits into the root name "Root" and "A/B", which FindChild resolves. If several
// roots share the name, the next is tried when one lacks the rest.
SceneObject* Scene::FindByPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& r : _roots) {
        if (r->_name != rootName) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void Scene::RebuildRunning() {
    static_assert(sizeof(Component::_runIndex) / sizeof(int) == kRunListCount, "a slot per list");
    static constexpr uint8_t kListPhase[kRunListCount] = {Component::kAllPhases, Component::kPhysicsStepPhase,
                                                          Component::kFramePhase,
                                                          Component::kAfterFramePhase};
    for (size_t list = 0; list < kRunListCount; ++list) {
        // Clears old indices first; a component that stopped would otherwise keep one, and
        // Unregister would later null another component's slot.
        for (Component* c : _running[list])
            if (c) c->_runIndex[list] = -1;
        _running[list].clear();
    }
    for (Component* c : _components) {
        if (!c || !c->_live || !c->_started) continue;
        for (size_t list = 0; list < kRunListCount; ++list) {
            // A component with the frame and after-frame bits lands in three lists: those two and
            // kAllRunning, which ignores the bits.
            if (list != kAllRunning && !(c->_phases & kListPhase[list])) continue;
            c->_runIndex[list] = static_cast<int>(_running[list].size());
            _running[list].push_back(c);
        }
    }
    _runningDirty = false;
}

template <class F>
void Scene::ForEachLive(RunList list, const char* hook, F&& f) {
    // Components that start or come back during the walk wait for the next phase; destroyed ones
    // leave null slots, stopped ones are skipped.
    if (_runningDirty) RebuildRunning();
    // Held by reference, so the walk sees the slots Unregister nulls when a hook destroys a later
    // component.
    const std::vector<Component*>& running = _running[list];
    const size_t n = running.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = running[i];
        if (c && c->_live && c->_started) Guarded(*c, hook, [&] { f(*c); });
    }
}

void Scene::RunFirstFrame() {
    std::vector<Ref<Component>> queue;
    // Swapped out, so components enabled by these hooks go to a fresh queue and get their first
    // frame on the next call.
    queue.swap(_startQueue);
    for (auto& r : queue) {
        Component* c = r.Get();
        if (!c) continue;
        c->_startQueued = false;
        if (c->_started || !c->_live) continue;  // disabled meanwhile: queued again on enable
        c->_started = true;
        // RebuildRunning leaves out components not yet started, so the lists must be remade now.
        _runningDirty = true;
        Guarded(*c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
    }
}

void Scene::RunPhysicsStep() {
    ForEachLive(kPhysicsRunning, "OnPhysicsStep", [](Component& c) { c.OnPhysicsStep(); });
}
void Scene::RunFrame() {
    ForEachLive(kFrameRunning, "OnFrame", [](Component& c) { c.OnFrame(); });
}
void Scene::RunAfterFrame() {
    ForEachLive(kAfterFrameRunning, "OnAfterFrame", [](Component& c) { c.OnAfterFrame(); });
}
// Uses the full list, so it also reaches running components that have no frame phase hook.
void Scene::BroadcastAppPause(bool paused) {
    ForEachLive(kAllRunning, "OnAppPause", [&](Component& c) { c.OnAppPause(paused); });
}
void Scene::BroadcastAppQuit() {
    ForEachLive(kAllRunning, "OnAppQuit", [](Component& c) { c.OnAppQuit(); });
}

void Scene::RunDestroyQueue(double gameTime) {
    if (!_delayed.empty()) {
        // Moves the due entries to the back, both groups keeping their order: due times 5, 12, 7
        // at game time 8 become 12, then 5 and 7.
        auto due = std::stable_partition(_delayed.begin(), _delayed.end(),
                                         [&](const Delayed& d) { return d.DueTime > gameTime; });
        for (auto it = due; it != _delayed.end(); ++it)
            _destroyQueue.push_back(it->Target);
        _delayed.erase(due, _delayed.end());
    }
    // Destruction hooks may destroy more; those go in the same sweep.
    for (int pass = 0; pass < 16 && !_destroyQueue.empty(); ++pass) {
        // What is still queued after 16 passes waits for the next call, so hooks that keep
        // destroying cannot hold up the frame forever.
        std::vector<ObjectId> batch;
        batch.swap(_destroyQueue);
        for (ObjectId id : batch)
            if (Object* o = Object::Find(id)) DestroyImmediate(*o);
    }
    Compact();
}

}  // namespace engine
