#include "engine/runtime/Engine.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/EngineComponents.h"
#include "engine/runtime/PointerRouter.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

Engine::Engine(EngineSettings settings) : EngineContext(std::move(settings)) {
    _registryOwned = std::make_unique<ComponentRegistry>();
    _registry = _registryOwned.get();
    RegisterEngineComponents(*_registry);
    _resourcesOwned = std::make_unique<Resources>(*this, _settings.AssetRoots);
    _resources = _resourcesOwned.get();
    _preferencesOwned = std::make_unique<Preferences>(_settings.DataFolder / "preferences.json");
    _preferences = _preferencesOwned.get();
    _audioOwned = std::make_unique<AudioSystem>(*this);
    _audio = _audioOwned.get();
    _inputOwned = std::make_unique<Input>();
    _input = _inputOwned.get();
    _pointerRouter = std::make_unique<PointerRouter>(*this);
    _input->SetRouter(_pointerRouter.get());
    _physicsOwned = std::make_unique<PhysicsWorld>(*this);
    _physics = _physicsOwned.get();
    _tasksOwned = std::make_unique<TaskScheduler>(*this);
    _tasks = _tasksOwned.get();
    _tweensOwned = std::make_unique<TweenManager>(*this);
    _tweens = _tweensOwned.get();
    _sceneOwned = std::make_unique<Scene>(*this);
    _scene = _sceneOwned.get();
    // The scene knows nothing of frame tasks; the tasks end with their component's activity.
    _scene->SetComponentRetiredHandler([tasks = _tasks](ObjectId component) { tasks->StopAllOf(component); });
}

Engine::~Engine() {
    _sceneOwned.reset();  // destruction hooks may still use every service
    _scene = nullptr;
    _tweensOwned.reset();
    _tasksOwned.reset();
    _physicsOwned.reset();
    _input->SetRouter(nullptr);
    _pointerRouter.reset();
    _inputOwned.reset();
    _audioOwned.reset();
    _resourcesOwned.reset();
    _preferencesOwned.reset();
    _registryOwned.reset();
}

Engine& Engine::Current() {
    return *CurrentOrNull();
}

Engine* Engine::CurrentOrNull() {
    // Every context is an Engine: only Engine makes one.
    return static_cast<Engine*>(EngineContext::CurrentOrNull());
}

void Engine::Frame(float realDeltaSeconds) {
    realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
    _time.UnscaledDeltaTime = realDeltaSeconds;
    _time.DeltaTime = std::min(realDeltaSeconds, _time.MaximumDeltaTime) * _time.TimeScale;
    _time.GameTime += _time.DeltaTime;
    _time.RealTime += realDeltaSeconds;
    ++_time.FrameCount;

    // The interface is laid out for the new frame first (the screen may have changed size), so
    // routing and every hook of the frame see elements where they are drawn.
    Canvas::UpdateAllLayouts(*_scene);
    _input->ProcessEvents();
    _scene->RunFirstFrame();

    _physicsAccumulator += _time.DeltaTime;
    for (int steps = 0; _physicsAccumulator >= _time.FixedDeltaTime && _time.FixedDeltaTime > 0; ++steps) {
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
    _scene->BroadcastAppQuit();
    _preferences->Save();
}

}  // namespace engine
