#pragma once
// A camera: which part of the world is drawn, into which part of which target.
//
// Spaces:
//   world     the scene's units; the camera looks along its object's +Z (forward), +Y is up.
//   viewport  0..1 across the camera's own viewport rect, origin at its bottom-left corner.
//   screen    pixels of the target (the screen, or the target texture), origin at the
//             bottom-left corner, y up. Pointer positions use the same convention.
// The z of a screen or viewport point is the distance in front of the camera along its forward
// axis, in world units; the z of a world point turned into a screen point is that distance.
//
// Matrices follow the usual GL conventions: the view matrix maps world to a right-handed eye
// space looking down -Z (the camera's scale is ignored), the projection maps eye space to clip
// space with depth -1..1.
//
// The main camera is the first enabled camera of the scene (in the order cameras were enabled)
// that is tagged "MainCamera" or marked main with SetMain.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class FieldTable;

class Camera final : public Component {
public:
    enum class ClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };
    static constexpr std::string_view MainCameraTag = "MainCamera";

    ~Camera() override;

    static Camera* GetMain(const Scene& scene);
    // Enabled cameras of the scene in draw order: cameras that draw into textures first (their
    // pictures may be shown by later ones), then by depth, then in the order they were enabled.
    static void GetAllCameras(const Scene& scene, std::vector<Camera*>& out);

    bool IsOrthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the visible height in world units (orthographic).
    float GetOrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // Vertical field of view in degrees (perspective).
    float GetFieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float GetNearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float d) { _nearClipPlane = d; }
    float GetFarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float d) { _farClipPlane = d; }
    // Cameras with a lower depth draw first.
    float GetDepth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    Color GetBackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& c) { _backgroundColor = c; }
    ClearFlags GetClearFlags() const { return _clearFlags; }
    void SetClearFlags(ClearFlags flags) { _clearFlags = flags; }
    // Bit n set: objects on render layer n are drawn.
    unsigned GetCullingMask() const { return _cullingMask; }
    void SetCullingMask(unsigned mask) { _cullingMask = mask; }
    bool IsMain() const;
    void SetMain(bool main) { _main = main; }

    // Null: the camera draws to the screen.
    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { _targetTexture = std::move(texture); }
    // Normalised part of the target drawn into; (0, 0, 1, 1) is all of it.
    Rect GetViewportRect() const { return _viewportRect; }
    void SetViewportRect(const Rect& r) { _viewportRect = r; }

    // Size of what the camera draws into: the target texture, else the engine's screen.
    glm::ivec2 GetTargetSize() const;
    // The viewport rect in pixels of a target of `targetSize` (default: GetTargetSize()).
    Rect GetPixelRect() const { return GetPixelRect(GetTargetSize()); }
    Rect GetPixelRect(glm::ivec2 targetSize) const;
    int GetPixelWidth() const { return static_cast<int>(GetPixelRect().Width); }
    int GetPixelHeight() const { return static_cast<int>(GetPixelRect().Height); }
    // Width over height of the pixel rect.
    float GetAspect() const { return GetAspect(GetTargetSize()); }
    float GetAspect(glm::ivec2 targetSize) const;

    glm::mat4 GetViewMatrix() const;
    glm::mat4 GetProjectionMatrix() const { return GetProjectionMatrix(GetAspect()); }
    glm::mat4 GetProjectionMatrix(float aspect) const;
    // World point to target pixels (x, y) and depth (z), for a target of `targetSize`.
    glm::mat4 GetWorldToScreenMatrix(glm::ivec2 targetSize) const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // The ray from the near plane through a screen point (z ignored); direction unit length.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    static void DeclareFields(FieldTable<Camera>& f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 ViewportToWorld(const glm::vec3& viewport, float aspect) const;

    bool _orthographic = true;
    float _orthographicSize = 5;
    float _fieldOfView = 60;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000;
    float _depth = 0;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1};
    ClearFlags _clearFlags = ClearFlags::SolidColor;
    unsigned _cullingMask = 0xffffffffu;
    bool _main = false;
    Rect _viewportRect{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> _targetTexture;
};

}  // namespace engine
