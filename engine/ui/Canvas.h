#pragma once
// The root of an interface tree: where it is drawn, in which order, and at which scale.
//
// A root canvas (no canvas above it) places itself: as a screen overlay its world units are
// screen pixels (its centre sits at the screen's centre, its scale is the scale factor), so
// interface elements have world positions like any object; with render mode Camera it stands
// PlaneDistance in front of its world camera, facing it, sized to fill the camera's view. A
// Camera canvas without a camera behaves as an overlay. Its rectangle is the screen (or the
// camera's pixel rectangle) divided by the scale factor, so it is the reference resolution when
// the screen has the reference shape.
//
// Scale with screen size: factor = 2^lerp(log2(w / refW), log2(h / refH), MatchWidthOrHeight),
// so match 0 fits the width, 1 the height. Constant pixel size uses the fixed ScaleFactor.
//
// Drawing and pointer order: root canvases by sorting order (equal orders in scene order, the
// later on top), each drawn after the world, elements parents first, later siblings on top. A
// nested canvas is part of its parent's drawing unless it overrides the sorting, in which case
// it draws as a block of its own at its own order, with the scale and placement of its root.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class Camera;
class Scene;
struct Ray;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool IsOverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool o) { _overrideSorting = o; }
    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    Camera* GetWorldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    float GetPlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }
    ScaleMode GetScaleMode() const { return _scaleMode; }
    void SetScaleMode(ScaleMode mode) { _scaleMode = mode; }
    glm::vec2 GetReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 r) { _referenceResolution = r; }
    float GetMatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = m; }
    // Fixed factor for ConstantPixelSize.
    void SetConstantScaleFactor(float s) { _constantScaleFactor = s; }

    bool IsRootCanvas() const;
    Canvas* GetRootCanvas() const;
    // The sorting order this canvas draws at: its own for a root or an overriding nested canvas,
    // else that of the canvas it draws with.
    int GetEffectiveSortingOrder() const;
    // Canvas units to pixels (of the root).
    float GetScaleFactor() const;
    // The camera that sees the root canvas in Camera mode; null for an overlay.
    Camera* GetEventCamera() const;
    // The root's pixel area: the screen, or its camera's pixel rectangle (bottom-left origin).
    glm::vec2 GetPixelSize() const;

    // World point to pixels of the root's target, and a pixel to a ray through the canvas.
    glm::vec2 WorldToScreen(const glm::vec3& world) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;

    // Places a root canvas and lays out its elements.
    void UpdateLayout();
    // UpdateLayout for every active root canvas of the scene.
    static void UpdateAllLayouts(const Scene& scene);
    // How many times UpdateAllLayouts has run in this process, so tests can see that a frame
    // lays the interface out once.
    static uint64_t GetLayoutPassCount();
    // Counts interface elements and canvases that came into the active hierarchy (made,
    // activated, enabled): a tree built before a change is missing them.
    static uint64_t GetInterfaceGeneration();
    static void NoteInterfaceChanged();
    // Appends the active and enabled canvases of the scene (roots and nested), in enable order.
    static void GetLiveCanvases(const Scene& scene, std::vector<const Canvas*>& out);

    static void DeclareFields(FieldTable<Canvas>& f);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaceRoot();

    int _sortingOrder = 0;
    bool _overrideSorting = false;
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100;
    ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 _referenceResolution{1080, 1920};
    float _matchWidthOrHeight = 0;
    float _constantScaleFactor = 1;
};

template <>
struct EnumNames<Canvas::RenderMode> {
    static constexpr std::array<EnumName<Canvas::RenderMode>, 2> Values{{
        {"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
        {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera},
    }};
};

template <>
struct EnumNames<Canvas::ScaleMode> {
    static constexpr std::array<EnumName<Canvas::ScaleMode>, 2> Values{{
        {"ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", Canvas::ScaleMode::ScaleWithScreenSize},
    }};
};

}  // namespace engine
