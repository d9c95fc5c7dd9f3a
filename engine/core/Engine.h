#pragma once
// The engine: one scene, the frame loop and the services every component reaches through
// Component::GetEngine(). One frame is one call to Frame(); the platform (a window or the
// headless runner) decides when to call it, so the engine never blocks or owns the loop.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

class Scene;
class TaskScheduler;
class TweenManager;
class Resources;
class PhysicsWorld;
class Input;
class AudioSystem;
class Preferences;
class ComponentRegistry;

// Drawing is the platform's business; the engine only says when (see Frame).
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Render(class Engine& engine) = 0;
};

struct EngineSettings {
    uint32_t Seed = 1;
    // Persistent data folder (saves, preferences, logs). Created on first use.
    std::filesystem::path DataFolder = "data";
    // Built-in assets first, then overlays; a later root wins for the same path.
    std::vector<std::filesystem::path> AssetRoots;
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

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

    Scene& GetScene() { return *_scene; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    void SetTimeScale(float scale);
    Random& GetRandom() { return _random; }
    Screen& GetScreen() { return _screen; }
    TaskScheduler& GetTasks() { return *_tasks; }
    TweenManager& GetTweens() { return *_tweens; }
    Resources& GetResources() { return *_resources; }
    PhysicsWorld& GetPhysics() { return *_physics; }
    Input& GetInput() { return *_input; }
    AudioSystem& GetAudio() { return *_audio; }
    Preferences& GetPreferences() { return *_preferences; }
    ComponentRegistry& GetRegistry() { return *_registry; }
    const EngineSettings& GetSettings() const { return _settings; }
    // The persistent data folder, created if missing.
    const std::filesystem::path& GetDataFolder();

    void SetRenderBackend(IRenderBackend* backend) { _renderBackend = backend; }

    // App notifications from the platform, broadcast to active components.
    void NotifyAppPause(bool paused);
    void NotifyAppQuit();
    bool IsQuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

private:
    EngineSettings _settings;
    Engine* _previous = nullptr;
    Time _time;
    Random _random;
    Screen _screen;
    double _physicsAccumulator = 0;
    bool _quitRequested = false;
    IRenderBackend* _renderBackend = nullptr;
    std::unique_ptr<ComponentRegistry> _registry;
    std::unique_ptr<Resources> _resources;
    std::unique_ptr<Preferences> _preferences;
    std::unique_ptr<AudioSystem> _audio;
    std::unique_ptr<Input> _input;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<TaskScheduler> _tasks;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<Scene> _scene;  // last member: destroyed first, while the services exist
};

}  // namespace engine
