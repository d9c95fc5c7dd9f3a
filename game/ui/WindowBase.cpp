#include "game/ui/WindowBase.h"

#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/TweenerUi.h"
#include "game/util/Utils.h"

namespace roomhop {

void WindowBase::OnCreate() {
    _canvases.clear();
    _canvasLayers.clear();
    for (engine::Canvas* canvas : GetSceneObject().GetComponentsInChildren<engine::Canvas>(true)) {
        _canvases.emplace_back(canvas);
        _canvasLayers.push_back(canvas->GetSortingOrder());
    }
}

void WindowBase::Close() {
    if (WindowManager* manager = WindowManager::Instance()) manager->Close(this, false, true);
}

void WindowBase::OnShow(const WindowManager::WindowSettings& settings) {
    _settings = settings;
    RefreshCamera();
    _isClosing = false;
    PopAgain(GetSceneObject());
    Ready();
}

void WindowBase::PopAgain(engine::SceneObject& root) {
    engine::TweenManager& tweens = GetEngine().GetTweens();
    for (TweenerUi* pop : root.GetComponentsInChildren<TweenerUi>()) {
        // One not started yet pops at its first frame anyway.
        if (!pop->HasStarted()) continue;
        // A pop still running (closed and shown again at once) is played out first, or the new
        // one would start from its in-between scale and settle there. Each completed step may
        // start the next, hence the loop; a few rounds cover every two-step animation.
        engine::Transform& animated = pop->Animated();
        for (int round = 0; round < 4 && tweens.IsTweening(animated); ++round)
            tweens.Kill(animated, true);
        pop->Activate();
    }
}

void WindowBase::Ready() {
    _isReady = true;
    OnReady();
}

void WindowBase::OnClose() {
    _isClosing = true;
}

void WindowBase::RefreshCamera() {
    bool missing = false;
    for (const auto& canvas : _canvases)
        if (canvas && !canvas->GetWorldCamera()) missing = true;
    if (!missing) return;
    engine::Scene& scene = *GetScene();
    engine::Camera* camera = nullptr;
    if (engine::SceneObject* tagged = scene.FindWithTag(UiCameraTag))
        camera = tagged->GetComponent<engine::Camera>();
    if (!camera) camera = engine::Camera::GetMain(scene);
    for (const auto& canvas : _canvases)
        if (canvas) canvas->SetWorldCamera(camera);
}

glm::vec3 WindowBase::GetWorldToUi(const glm::vec3& pos) const {
    if (_canvases.empty() || !_canvases.front()) return glm::vec3(0);
    return Utils::WorldToUISpace(*_canvases.front(), pos);
}

void WindowBase::SetSortingOrder(int32_t sortingOrder) {
    _sortingOrder = sortingOrder;
    for (size_t i = 0; i < _canvases.size(); ++i)
        if (engine::Canvas* canvas = _canvases[i].Get())
            canvas->SetSortingOrder(_canvasLayers[i] + sortingOrder);
}

bool WindowBase::IsCurrent() const {
    const WindowManager* manager = WindowManager::Instance();
    return manager && manager->IsCurrent(*this);
}

}  // namespace roomhop
