#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::DeclareFields(FieldTable<Canvas>& f) {
    f.Field("sortingOrder", &Canvas::_sortingOrder);
    f.Field("overrideSorting", &Canvas::_overrideSorting);
    f.Field("renderMode", &Canvas::_renderMode);
    f.Field("worldCamera", &Canvas::_worldCamera);
    f.Field("planeDistance", &Canvas::_planeDistance);
    f.Field("scaleMode", &Canvas::_scaleMode);
    f.Field("referenceResolution", &Canvas::_referenceResolution);
    f.Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight);
    f.Field("scaleFactor", &Canvas::_constantScaleFactor);
}

void Canvas::OnCreate() {
    // Every canvas is a rectangle its children lay out in.
    if (!GetComponent<RectTransform>()) GetSceneObject().AddComponent<RectTransform>();
}

namespace {
// Canvases that are active and enabled, in the order they were enabled: layout walks only their
// subtrees instead of the whole scene.
std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> live;
    return live;
}
}  // namespace

void Canvas::OnEnable() {
    LiveCanvases().push_back(this);
    NoteInterfaceChanged();
    UpdateLayout();
}

void Canvas::OnDisable() {
    auto& live = LiveCanvases();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    NoteInterfaceChanged();
}

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    if (GetScene()) UpdateLayout();
}

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
    if (GetScene()) UpdateLayout();
}

bool Canvas::IsRootCanvas() const {
    const SceneObject* parent = GetSceneObject().GetParent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

Canvas* Canvas::GetRootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const SceneObject* o = GetSceneObject().GetParent(); o; o = o->GetParent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::GetEffectiveSortingOrder() const {
    for (const Canvas* c = this; c;) {
        if (c->IsRootCanvas() || c->_overrideSorting) return c->_sortingOrder;
        c = c->GetSceneObject().GetParent()->GetComponentInParent<Canvas>();
    }
    return _sortingOrder;
}

Camera* Canvas::GetEventCamera() const {
    const Canvas* root = GetRootCanvas();
    if (root->_renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    return root->_worldCamera.Get();
}

glm::vec2 Canvas::GetPixelSize() const {
    if (const Camera* cam = GetEventCamera()) return cam->GetPixelRect().Size();
    const Screen& s = GetEngine().GetScreen();
    return {static_cast<float>(s.Width), static_cast<float>(s.Height)};
}

float Canvas::GetScaleFactor() const {
    const Canvas* root = GetRootCanvas();
    if (root != this) return root->GetScaleFactor();
    if (_scaleMode == ScaleMode::ConstantPixelSize)
        return _constantScaleFactor > 0 ? _constantScaleFactor : 1;
    const glm::vec2 size = GetPixelSize();
    if (size.x <= 0 || size.y <= 0 || _referenceResolution.x <= 0 || _referenceResolution.y <= 0) return 1;
    const float logW = std::log2(size.x / _referenceResolution.x);
    const float logH = std::log2(size.y / _referenceResolution.y);
    const float m = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

glm::vec2 Canvas::WorldToScreen(const glm::vec3& world) const {
    if (const Camera* cam = GetEventCamera()) return glm::vec2(cam->WorldToScreenPoint(world));
    return glm::vec2(world);
}

Ray Canvas::ScreenPointToRay(glm::vec2 screen) const {
    if (const Camera* cam = GetEventCamera()) return cam->ScreenPointToRay({screen, 0});
    return Ray{{screen.x, screen.y, 0}, {0, 0, 1}};
}

void Canvas::PlaceRoot() {
    if (!IsRootCanvas()) return;
    Transform& t = GetTransform();
    const float scale = GetScaleFactor();
    glm::vec3 position;
    glm::quat rotation{1, 0, 0, 0};
    float worldPerUnit = scale;  // world units per canvas unit
    if (const Camera* cam = GetEventCamera()) {
        const Rect pixels = cam->GetPixelRect();
        const glm::vec2 c = pixels.Center();
        position = cam->ScreenToWorldPoint({c.x, c.y, _planeDistance});
        rotation = cam->GetTransform().GetRotation();
        float viewHeight = 2 * cam->GetOrthographicSize();
        if (!cam->IsOrthographic())
            viewHeight = 2 * _planeDistance * std::tan(glm::radians(cam->GetFieldOfView()) * 0.5f);
        worldPerUnit = pixels.Height > 0 ? scale * viewHeight / pixels.Height : scale;
    } else {
        const glm::vec2 size = GetPixelSize();
        position = {size.x * 0.5f, size.y * 0.5f, 0};
    }
    if (t.GetPosition() != position) t.SetPosition(position);
    if (t.GetRotation() != rotation) t.SetRotation(rotation);
    glm::vec3 local(worldPerUnit);
    if (const Transform* parent = t.GetParent()) {
        const glm::vec3 p = parent->GetLossyScale();
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i]) > 1e-12f) local[i] /= p[i];
    }
    if (t.GetLocalScale() != local) t.SetLocalScale(local);
}

void Canvas::UpdateLayout() {
    PlaceRoot();
    if (auto* r = GetComponent<RectTransform>()) r->ApplyLayoutTree();
}

namespace {
uint64_t layoutPasses = 0;
uint64_t interfaceGeneration = 0;
}  // namespace

uint64_t Canvas::GetInterfaceGeneration() {
    return interfaceGeneration;
}

void Canvas::NoteInterfaceChanged() {
    ++interfaceGeneration;
}

uint64_t Canvas::GetLayoutPassCount() {
    return layoutPasses;
}

void Canvas::GetLiveCanvases(const Scene& scene, std::vector<const Canvas*>& out) {
    for (const Canvas* c : LiveCanvases())
        if (c->GetScene() == &scene) out.push_back(c);
}

void Canvas::UpdateAllLayouts(const Scene& scene) {
    ++layoutPasses;
    // One walk per root canvas, parents before children: a canvas is placed before its elements
    // lay out in it, and nested canvases are reached through their root's walk.
    auto& live = LiveCanvases();
    for (size_t i = 0; i < live.size(); ++i) {
        Canvas* root = live[i];
        if (root->GetScene() != &scene || !root->IsRootCanvas()) continue;
        root->GetSceneObject().ForEachInTree(
            [](SceneObject& o) {
                if (auto* c = o.GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) c->PlaceRoot();
                if (auto* r = o.GetComponent<RectTransform>()) r->ApplyLayout();
                if (auto* g = o.GetComponent<GridLayout>(); g && g->IsEnabled()) g->Arrange();
            },
            false);
    }
}

}  // namespace engine
