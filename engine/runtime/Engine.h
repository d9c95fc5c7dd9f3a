#pragma once
// The engine: owns every system, registers the engine's own components and runs the frame. It is
// the one class that sees every folder of the engine; the parts below reach each other through
// its EngineContext (Component::GetEngine()). One frame is one call to Frame(); the platform (a
// window or the headless runner) decides when to call it, so the engine never blocks or owns the
// loop.
#include <memory>

#include "engine/core/EngineContext.h"

namespace engine {

class PointerRouter;

// Drawing is the platform's business; the engine only says when (see Frame).
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Render(class Engine& engine) = 0;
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
    //   1. input events         pointer and key events are routed, so this frame sees them
    //   2. first-frame hooks    components enabled since the last frame start before they update
    //   3. physics steps        fixed steps of scaled time: OnPhysicsStep, then the 2D world
    //   4. per-frame hooks      OnFrame
    //   5. frame tasks          resumed after the hooks, so a task sees this frame's state
    //   6. tweens               advanced after game code moved things, so tweens win
    //   7. after-frame hooks    OnAfterFrame (cameras, joint chains follow final positions)
    //   8. render               the platform draws the settled frame
    //   9. deferred destruction last, so nothing of this frame meets a freed object
    void Frame(float realDeltaSeconds);

    void SetRenderBackend(IRenderBackend* backend) { _renderBackend = backend; }

    // App notifications from the platform, broadcast to active components.
    void NotifyAppPause(bool paused);
    void NotifyAppQuit();

private:
    double _physicsAccumulator = 0;
    IRenderBackend* _renderBackend = nullptr;
    std::unique_ptr<ComponentRegistry> _registryOwned;
    std::unique_ptr<Resources> _resourcesOwned;
    std::unique_ptr<Preferences> _preferencesOwned;
    std::unique_ptr<AudioSystem> _audioOwned;
    std::unique_ptr<Input> _inputOwned;
    std::unique_ptr<PointerRouter> _pointerRouter;
    std::unique_ptr<PhysicsWorld> _physicsOwned;
    std::unique_ptr<TaskScheduler> _tasksOwned;
    std::unique_ptr<TweenManager> _tweensOwned;
    std::unique_ptr<Scene> _sceneOwned;  // last member: destroyed first, while the services exist
};

}  // namespace engine
