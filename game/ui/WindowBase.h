#pragma once
// The base of every window: the component on the root of a window template. At creation it
// collects every canvas below it (inactive ones too) with the sorting order each had in the
// template; SetSortingOrder puts each canvas at that order plus the window's, so canvases keep
// their order inside the window and later windows draw over earlier ones.
//
// The manager drives it: OnShow (settings kept, canvases given a camera, closing over, the
// window's pops played again, Ready, OnReady) whenever it becomes visible, OnBecameCurrent when it is on top
// again, OnClose at the start of closing. Windows of the game override OnShow and call this one first.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "game/ui/WindowManager.h"

namespace roomhop {

class WindowBase : public engine::Component {
public:
    static constexpr std::string_view TypeName = "WindowBase";
    // The tag of the scene object whose camera draws the interface.
    static constexpr std::string_view UiCameraTag = "UiCamera";

    const std::vector<engine::Ref<engine::Canvas>>& GetCanvases() const { return _canvases; }
    bool IsClosing() const { return _isClosing; }
    int32_t GetSortingOrder() const { return _sortingOrder; }
    // Shown at least once; never set back.
    bool IsReady() const { return _isReady; }
    // Those of the last OnShow; both false before the first.
    const WindowManager::WindowSettings& GetSettings() const { return _settings; }

    // Asks the manager to hide this window, with the "close" sound (a button's operation).
    virtual void Close();
    virtual void RefreshLanguage() {}
    virtual void OnShow(const WindowManager::WindowSettings& settings);
    virtual void OnBecameCurrent() {}
    // Marks the start of closing.
    virtual void OnClose();

    // Every canvas without a camera (or all, when one lacks it) gets the "UiCamera" object's
    // camera, else the scene's main camera.
    void RefreshCamera();
    // The point on the first canvas over a world point; zero without canvases.
    glm::vec3 GetWorldToUi(const glm::vec3& pos) const;
    void SetSortingOrder(int32_t sortingOrder);
    // The manager's IsCurrent for this window.
    bool IsCurrent() const;

protected:
    // The creation step: records the canvases and their template orders.
    void OnCreate() override;
    virtual void Ready();
    virtual void OnReady() {}
    // A hidden window (or a part of it switched off and on) is shown again without a new first
    // frame, so the `TweenerUi` pops under `root` that already ran are played again here; one not
    // started yet is left to its first frame.
    void PopAgain(engine::SceneObject& root);

private:
    std::vector<engine::Ref<engine::Canvas>> _canvases;
    std::vector<int32_t> _canvasLayers;
    bool _isClosing = false;
    int32_t _sortingOrder = 0;
    bool _isReady = false;
    WindowManager::WindowSettings _settings;
};

}  // namespace roomhop
