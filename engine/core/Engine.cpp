/*
 * Builds the services and the scene, runs them one frame at a time, and tears them down starting
 * with the scene. Frame updates the clock before anything else, so the later phases read this
 * frame's delta, and physics takes fixed steps out of scaled time carried from frame to frame.
 * Engines nest: each remembers the one that was current before it and, if still current itself,
 * puts it back on destruction.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <system_error>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

// _settings is declared before _random, so the seed is read from the stored settings after the
// move.
Engine::Engine(EngineSettings settings) : _settings(std::move(settings)), _random(_settings.Seed) {
    _previous = g_current;
    // Set before the services are built, so Current() already gives this engine while their
    // constructors run.
    g_current = this;
    _registry = std::make_unique<ComponentRegistry>();
    _resources = std::make_unique<Resources>(*this, _settings.AssetRoots);
    _preferences = std::make_unique<Preferences>(_settings.DataFolder / "preferences.json");
    _audio = std::make_unique<AudioSystem>(*this);
    _input = std::make_unique<Input>(*this);
    _physics = std::make_unique<PhysicsWorld>(*this);
    _tasks = std::make_unique<TaskScheduler>(*this);
    _tweens = std::make_unique<TweenManager>(*this);
    _scene = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    _scene.reset();  // destruction hooks may still use every service
    _tweens.reset();
    _tasks.reset();
    _physics.reset();
    _input.reset();
    _audio.reset();
    _resources.reset();
    _preferences.reset();
    _registry.reset();
    if (g_current == this) g_current = _previous;
}

Engine& Engine::Current() {
    return *g_current;
}
Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::SetTimeScale(float scale) {
    _time.TimeScale = std::max(0.0f, scale);
}

const std::filesystem::path& Engine::GetDataFolder() {
    std::error_code ec;
    if (!std::filesystem::exists(_settings.DataFolder, ec)) {
        std::filesystem::create_directories(_settings.DataFolder, ec);
        if (ec)
            Log::Error("cannot create the data folder " + _settings.DataFolder.string() + ": " +
                       ec.message());
    }
    return _settings.DataFolder;
}

void Engine::Frame(float realDeltaSeconds) {
    realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
    _time.UnscaledDeltaTime = realDeltaSeconds;
    // The cap comes before the scale: with the default maximum, a 1 s hitch at TimeScale 2 gives
    // 1/3 * 2, about 0.67 s of game time, while RealTime still gains the full second.
    _time.DeltaTime = std::min(realDeltaSeconds, _time.MaximumDeltaTime) * _time.TimeScale;
    _time.GameTime += _time.DeltaTime;
    _time.RealTime += realDeltaSeconds;
    ++_time.FrameCount;

    _input->ProcessEvents();
    _scene->RunFirstFrame();

    _physicsAccumulator += _time.DeltaTime;
    // With 0.02 s steps, 0.05 s runs two and carries about 0.01 s into the next frame. A zero step
    // length would never drain the accumulator, hence the second test.
    for (int steps = 0; _physicsAccumulator >= _time.FixedDeltaTime && _time.FixedDeltaTime > 0; ++steps) {
        // Reached only when a ninth step is still due.
        if (steps == kMaxPhysicsStepsPerFrame) {  // after a hitch, drop the backlog instead of spiralling
            _physicsAccumulator = 0;
            break;
        }
        _scene->RunPhysicsStep();
        _physics->Step(_time.FixedDeltaTime);
        _physicsAccumulator -= _time.FixedDeltaTime;
    }

    _scene->RunFrame();
    _tasks->Resume();
    _tweens->Advance();
    _scene->RunAfterFrame();
    if (_renderBackend) _renderBackend->Render(*this);
    _scene->RunDestroyQueue(_time.GameTime);
    _input->EndFrame();
}

void Engine::NotifyAppPause(bool paused) {
    _scene->BroadcastAppPause(paused);
}

void Engine::NotifyAppQuit() {
    // Broadcast first, so preferences changed by quit handlers are part of the save.
    _scene->BroadcastAppQuit();
    _preferences->Save();
}

}  // namespace engine
