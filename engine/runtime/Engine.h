#pragma once
// The engine: owns every system, registers the engine's own components and runs the frame. It is
// the one class that sees every folder of the engine; the parts below reach each other through
// its EngineContext (Component::GetEngine()). One frame is one call to Frame(); the platform (a
// window or the headless runner) decides when to call it, so the engine never blocks or owns the
// loop.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/EngineContext.h"

namespace engine {

class PointerRouter;
class UiTree;
class DrawList;
class WorldDrawListBuilder;

// The engine decides what a frame shows and builds its draw list; a back end only rasterises
// it. The list and everything it points at stay valid for the call only.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Draw(const DrawList& list) = 0;
};

class Engine : public EngineContext {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();

    // The engine made most recently and still alive; game code that has no component at hand
    // (static helpers) reaches the shared generator and services through it.
    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one frame of `realDeltaSeconds` real time. Phase order:
    //   1. input events         pointer and key events are routed against the interface tree of
    //                           the last layout (what was drawn), so this frame sees them; the
    //                           interface is laid out first only when that tree is out of date
    //                           (EnsureInterfaceLaidOut)
    //   2. first-frame hooks    components enabled since the last frame start before they update
    //   3. physics steps        fixed steps of scaled time: OnPhysicsStep, then the 2D world
    //   4. per-frame hooks      OnFrame
    //   5. frame tasks          resumed after the hooks, so a task sees this frame's state
    //   6. tweens               advanced after game code moved things, so tweens win
    //   7. animators            posed after the tweens, so a clip has the last word on its parts
    //   8. after-frame hooks    OnAfterFrame (cameras, joint chains follow final positions)
    //   9. layout               the interface is laid out and its tree built, once
    //  10. draw list            built from the settled scene and that tree, handed to the back end
    //  11. deferred destruction last, so nothing of this frame meets a freed object
    void Frame(float realDeltaSeconds);

    // The back end the frame's draw list goes to (null: none).
    void SetRenderBackend(IRenderBackend* backend) { _renderBackend = backend; }
    // The draw list is built when a back end is attached or this is set (a headless run that
    // inspects it); otherwise the frame skips it.
    void SetBuildsDrawList(bool builds) { _buildsDrawList = builds; }
    bool IsBuildingDrawList() const { return _renderBackend || _buildsDrawList; }
    // The draw list of the last frame that built one. Its items point at sprites and fonts the
    // scene held then: read it before the scene changes.
    const DrawList& GetDrawList() const { return *_drawList; }
    // The interface tree of the last layout phase: pointer routing and drawing use it. It is
    // built on first use after each layout (a headless frame that neither draws nor routes a
    // pointer builds none), so at most once a layout.
    const UiTree& GetInterfaceTree();

    // The layout phase: lays the interface out; its tree is built from that layout.
    void LayOutInterface();
    // The layout phase only when the tree is out of date: there is none yet, the screen changed
    // size, or code between frames added components or brought interface elements into the
    // active hierarchy since (tests and tools build an interface and tap it at once).
    void EnsureInterfaceLaidOut();
    // Lays out, builds the draw list and hands it to the back end without running a frame: the
    // settled scene drawn once more (a last screenshot).
    void Redraw();

    // App notifications from the platform, broadcast to active components.
    void NotifyAppPause(bool paused);
    void NotifyAppQuit();

private:
    void BuildAndDrawList();

    double _physicsAccumulator = 0;
    IRenderBackend* _renderBackend = nullptr;
    bool _buildsDrawList = false;
    bool _hasInterfaceTree = false;      // a layout phase ran
    bool _isInterfaceTreeBuilt = false;  // since that layout
    glm::ivec2 _layoutScreenSize{0};
    uint64_t _layoutInterfaceGeneration = 0;
    size_t _layoutComponentCount = 0;
    std::unique_ptr<UiTree> _interfaceTree;
    std::unique_ptr<WorldDrawListBuilder> _worldDrawList;
    std::unique_ptr<DrawList> _drawList;
    std::unique_ptr<ComponentRegistry> _registryOwned;
    std::unique_ptr<Resources> _resourcesOwned;
    std::unique_ptr<Preferences> _preferencesOwned;
    std::unique_ptr<AudioSystem> _audioOwned;
    std::unique_ptr<Input> _inputOwned;
    std::unique_ptr<PointerRouter> _pointerRouter;
    std::unique_ptr<PhysicsWorld> _physicsOwned;
    std::unique_ptr<TaskScheduler> _tasksOwned;
    std::unique_ptr<TweenManager> _tweensOwned;
    std::unique_ptr<AnimationSystem> _animationOwned;
    std::unique_ptr<Scene> _sceneOwned;  // last member: destroyed first, while the services exist
};

}  // namespace engine
