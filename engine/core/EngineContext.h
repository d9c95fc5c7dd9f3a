#pragma once
// What every part of the engine reaches while it runs: the clock, the shared generator, the
// screen, the settings, and each system by reference. The systems are only declared here; each
// lives in its own folder, and a folder may use only the systems of the folders below it (the
// include check says which). The owner of all of them is `Engine` (engine/runtime), the one class
// that sees every folder.
#include <cstdint>
#include <filesystem>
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
class AnimationSystem;

struct EngineSettings {
    uint32_t Seed = 1;
    // Persistent data folder (saves, preferences, logs). Created on first use.
    std::filesystem::path DataFolder = "data";
    // Built-in assets first, then overlays; a later root wins for the same path.
    std::vector<std::filesystem::path> AssetRoots = {};
};

class EngineContext {
public:
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The context made most recently and still alive, for the few static helpers that have no
    // component at hand; null when there is none.
    static EngineContext* CurrentOrNull();

    // A number no other context of this process had: state kept per running engine (the game's
    // singletons) tells a fresh engine from an old one made at the same address.
    uint64_t GetSerial() const { return _serial; }

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    void SetTimeScale(float scale);
    Random& GetRandom() { return _random; }
    Screen& GetScreen() { return _screen; }
    const EngineSettings& GetSettings() const { return _settings; }
    // The persistent data folder, created if missing.
    const std::filesystem::path& GetDataFolder();

    Scene& GetScene() { return *_scene; }
    TaskScheduler& GetTasks() { return *_tasks; }
    TweenManager& GetTweens() { return *_tweens; }
    Resources& GetResources() { return *_resources; }
    PhysicsWorld& GetPhysics() { return *_physics; }
    Input& GetInput() { return *_input; }
    AudioSystem& GetAudio() { return *_audio; }
    Preferences& GetPreferences() { return *_preferences; }
    ComponentRegistry& GetRegistry() { return *_registry; }
    AnimationSystem& GetAnimation() { return *_animation; }

    bool IsQuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

protected:
    // Only the owner makes one, and fills the system references before anything runs.
    explicit EngineContext(EngineSettings settings);
    ~EngineContext();

    EngineSettings _settings;
    Time _time;
    Random _random;
    Screen _screen;
    bool _quitRequested = false;

    Scene* _scene = nullptr;
    TaskScheduler* _tasks = nullptr;
    TweenManager* _tweens = nullptr;
    Resources* _resources = nullptr;
    PhysicsWorld* _physics = nullptr;
    Input* _input = nullptr;
    AudioSystem* _audio = nullptr;
    Preferences* _preferences = nullptr;
    ComponentRegistry* _registry = nullptr;
    AnimationSystem* _animation = nullptr;

private:
    EngineContext* _previous = nullptr;
    uint64_t _serial = 0;
};

}  // namespace engine
