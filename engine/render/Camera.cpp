/*
 * Keeps one list of enabled cameras for all scenes, filled and emptied by the enable, disable and
 * destroy hooks, and answers the main-camera and draw-order lookups by filtering it. The rest
 * turns a camera's transform, lens and viewport rect into matrices and point conversions. The
 * pixel rect gives the aspect, the aspect gives the projection, and world-screen point conversions
 * pass through viewport space. Matrices are rebuilt on each call, so setters need no invalidation.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/EngineContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Enabled cameras of every live scene, in the order they were enabled. Cameras are few and the
// main-camera lookup runs often, so a list beats a walk of the scene.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Keeps the order of the remaining cameras, which both lookups rely on; a camera not in the list
// is a no-op.
void Forget(Camera* c) {
    auto& list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// A w this close to 0 means the point lies in the camera's own plane (perspective only).
float SafeW(float w) {
    // The sign survives, so a point just behind the camera does not flip to the front; exactly 0
    // counts as positive.
    constexpr float kTiny = 1e-12f;
    if (std::abs(w) >= kTiny) return w;
    return w < 0 ? -kTiny : kTiny;
}

}  // namespace

Camera::~Camera() {
    // A camera destroyed while still listed would leave a dangling pointer for the next lookup.
    Forget(this);
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

bool Camera::IsMain() const {
    return _main || GetSceneObject().CompareTag(MainCameraTag);
}

Camera* Camera::GetMain(const Scene& scene) {
    // The tag and the SetMain mark rank equally, so marking a camera does not put it ahead of one
    // enabled earlier.
    for (Camera* c : EnabledCameras())
        if (c->GetScene() == &scene && c->IsMain()) return c;
    return nullptr;
}

void Camera::GetAllCameras(const Scene& scene, std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : EnabledCameras())
        if (c->GetScene() == &scene) out.push_back(c);
    // Stable insertion sort: cameras are few, and this runs every frame without allocating.
    auto before = [](const Camera* a, const Camera* b) {
        const bool ta = a->_targetTexture != nullptr, tb = b->_targetTexture != nullptr;
        // The target outranks depth: a texture camera at depth 5 still draws before a screen
        // camera at depth -1.
        if (ta != tb) return ta;
        return a->_depth < b->_depth;
    };
    // Only a strict "before" swaps, so ties keep enable order: screen cameras A, B, C with depths
    // 2, 0, 0 end as B, C, A.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j)
            std::swap(out[j], out[j - 1]);
}

glm::ivec2 Camera::GetTargetSize() const {
    if (_targetTexture) return {_targetTexture->GetWidth(), _targetTexture->GetHeight()};
    if (GetScene()) {
        const Screen& s = GetEngine().GetScreen();
        return {s.Width, s.Height};
    }
    if (EngineContext* e = EngineContext::CurrentOrNull())
        return {e->GetScreen().Width, e->GetScreen().Height};
    // With no scene and no current engine, a default Screen supplies the size.
    const Screen s;
    return {s.Width, s.Height};
}

Rect Camera::GetPixelRect(glm::ivec2 targetSize) const {
    // The normalised rect is clipped to the target, as a viewport cannot leave it.
    const Rect r = _viewportRect.Intersect({0, 0, 1, 1});
    // A rect of (0.5, 0, 1, 1) is clipped to width 0.5, so on an 800x600 target it starts at x 400
    // and is 400 wide.
    const float w = float(std::max(targetSize.x, 0)), h = float(std::max(targetSize.y, 0));
    return {r.X * w, r.Y * h, r.Width * w, r.Height * h};
}

float Camera::GetAspect(glm::ivec2 targetSize) const {
    const Rect r = GetPixelRect(targetSize);
    // An empty rect yields 1, which keeps a zero or infinite aspect out of the projection.
    return r.Height > 0 && r.Width > 0 ? r.Width / r.Height : 1.0f;
}

glm::mat4 Camera::GetViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    // Our forward is +Z; GL eye space looks down -Z.
    return glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::GetProjectionMatrix(float aspect) const {
    if (_orthographic) {
        const float h = _orthographicSize, w = _orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, _nearClipPlane, _farClipPlane);
    }
    return glm::perspective(glm::radians(_fieldOfView), aspect, _nearClipPlane, _farClipPlane);
}

glm::mat4 Camera::GetWorldToScreenMatrix(glm::ivec2 targetSize) const {
    const Rect r = GetPixelRect(targetSize);
    // Clip space to pixels: x, y from -1..1 onto the pixel rect; z stays clip depth.
    glm::mat4 toPixels(1);
    // Applied before the divide by w: the offsets in column 3 get multiplied by w, so the caller's
    // divide restores them.
    toPixels[0][0] = r.Width * 0.5f;
    toPixels[1][1] = r.Height * 0.5f;
    toPixels[3][0] = r.X + r.Width * 0.5f;
    toPixels[3][1] = r.Y + r.Height * 0.5f;
    return toPixels * GetProjectionMatrix(GetAspect(targetSize)) * GetViewMatrix();
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    // Depth comes from eye space because clip w is constantly 1 in an orthographic projection.
    const glm::vec4 eye = GetViewMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = GetProjectionMatrix() * eye;
    const float w = SafeW(clip.w);
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -eye.z};
}

glm::vec3 Camera::ViewportToWorld(const glm::vec3& viewport, float aspect) const {
    const float depth = viewport.z;
    float halfHeight = _orthographicSize;
    // Half the visible height grows with distance: 60 degrees at depth 10 gives about 5.77 units.
    // At depth 0 every viewport point collapses onto the camera's position.
    if (!_orthographic) halfHeight = depth * std::tan(glm::radians(_fieldOfView) * 0.5f);
    const glm::vec4 eye((viewport.x * 2 - 1) * halfHeight * aspect, (viewport.y * 2 - 1) * halfHeight, -depth,
                        1);
    return glm::vec3(glm::inverse(GetViewMatrix()) * eye);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    return ViewportToWorld(viewport, GetAspect());
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const Rect r = GetPixelRect();
    return {r.Width != 0 ? (screen.x - r.X) / r.Width : 0, r.Height != 0 ? (screen.y - r.Y) / r.Height : 0,
            screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const Rect r = GetPixelRect();
    return {r.X + viewport.x * r.Width, r.Y + viewport.y * r.Height, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const glm::vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, _nearClipPlane});
    if (_orthographic) return {origin, glm::normalize(GetTransform().Forward())};
    // Needs a nonzero near plane; at 0 both points coincide and leave no direction to normalise.
    return {origin, glm::normalize(origin - GetTransform().GetPosition())};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
