#include "engine/runtime/Engine.h"

#include <algorithm>
#include <typeinfo>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/EngineComponents.h"
#include "engine/runtime/PointerRouter.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceDrawListBuilder.h"
#include "engine/ui/UiTree.h"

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
    _interfaceTree = std::make_unique<UiTree>();
    _worldDrawList = std::make_unique<WorldDrawListBuilder>();
    // A canvas's tree is the interface's to draw, world renderers in it included.
    _worldDrawList->LeaveOut(typeid(Canvas));
    _drawList = std::make_unique<DrawList>();
    _pointerRouter =
        std::make_unique<PointerRouter>(*this, [this]() -> const UiTree& { return GetInterfaceTree(); });
    _input->SetRouter(_pointerRouter.get());
    _physicsOwned = std::make_unique<PhysicsWorld>(*this);
    _physics = _physicsOwned.get();
    _tasksOwned = std::make_unique<TaskScheduler>(*this);
    _tasks = _tasksOwned.get();
    _tweensOwned = std::make_unique<TweenManager>(*this);
    _tweens = _tweensOwned.get();
    _animationOwned = std::make_unique<AnimationSystem>(*this);
    _animation = _animationOwned.get();
    _sceneOwned = std::make_unique<Scene>(*this);
    _scene = _sceneOwned.get();
    // The scene knows nothing of frame tasks; the tasks end with their component's activity.
    _scene->SetComponentRetiredHandler([tasks = _tasks](ObjectId component) { tasks->StopAllOf(component); });
}

Engine::~Engine() {
    _sceneOwned.reset();  // destruction hooks may still use every service
    _scene = nullptr;
    _animationOwned.reset();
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

    // The pointer goes to what was drawn: the tree of the last frame's layout phase. Only a first
    // frame, a new screen size or an interface changed between frames lays out here.
    EnsureInterfaceLaidOut();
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
    // Followers (cameras, equipment holders) run after this and see the animated pose.
    _animation->Advance();
    _scene->RunAfterFrame();
    // Once everything has moved: the one layout of the frame, drawn now and routed against the next
    // frame. A component destroyed below stays in the tree as a dead handle; consumers skip it.
    LayOutInterface();
    if (IsBuildingDrawList()) BuildAndDrawList();
    _scene->RunDestroyQueue(_time.GameTime);
    _layoutComponentCount = _scene->GetComponentCount();  // what was destroyed is no change to lay out
    _input->EndFrame();
}

void Engine::LayOutInterface() {
    Canvas::UpdateAllLayouts(*_scene);
    _hasInterfaceTree = true;
    _isInterfaceTreeBuilt = false;
    _layoutScreenSize = {_screen.Width, _screen.Height};
    _layoutInterfaceGeneration = Canvas::GetInterfaceGeneration();
    _layoutComponentCount = _scene->GetComponentCount();
}

const UiTree& Engine::GetInterfaceTree() {
    if (!_isInterfaceTreeBuilt) {
        _interfaceTree->Build(*_scene);
        _isInterfaceTreeBuilt = true;
    }
    return *_interfaceTree;
}

void Engine::EnsureInterfaceLaidOut() {
    const bool current = _hasInterfaceTree &&
                         _layoutScreenSize == glm::ivec2(_screen.Width, _screen.Height) &&
                         _layoutInterfaceGeneration == Canvas::GetInterfaceGeneration() &&
                         _layoutComponentCount == _scene->GetComponentCount();
    if (!current) LayOutInterface();
}

void Engine::Redraw() {
    LayOutInterface();
    BuildAndDrawList();
}

void Engine::BuildAndDrawList() {
    const glm::ivec2 screen(_screen.Width, _screen.Height);
    _worldDrawList->Build(*_scene, screen, *_drawList);
    InterfaceDrawListBuilder::Append(GetInterfaceTree(), screen, *_drawList);
    if (_renderBackend) _renderBackend->Draw(*_drawList);
}

void Engine::NotifyAppPause(bool paused) {
    _scene->BroadcastAppPause(paused);
}

void Engine::NotifyAppQuit() {
    _scene->BroadcastAppQuit();
    _preferences->Save();
}

}  // namespace engine
