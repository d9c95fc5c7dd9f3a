/*
 * Gives the component registry the window and interface components under the names that template
 * data uses, as in "type": "TweenerUi". Expose adds methods that can be called by name, such as a
 * button's operation. The names are plain strings, so renaming a class or method in C++ leaves
 * them as they are, and changing a string breaks the templates that use it.
 */
#include "game/ui/WindowComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/AttachScreenPivot.h"
#include "game/ui/ButtonAdsChecker.h"
#include "game/ui/CanvasCameraFinder.h"
#include "game/ui/CanvasCameraMain.h"
#include "game/ui/ClickTweenerPlayUi.h"
#include "game/ui/CustomToggleUi.h"
#include "game/ui/GameUi.h"
#include "game/ui/ParticleSetToUpperCanvasLayer.h"
#include "game/ui/ScreenScratchSpriteRender.h"
#include "game/ui/ScreenStreach.h"
#include "game/ui/SortingGroupSetToUpperCanvasLayer.h"
#include "game/ui/TweenerUi.h"
#include "game/ui/UiCamera.h"
#include "game/ui/WindowBase.h"
#include "game/ui/WindowLevelFailed.h"
#include "game/ui/WindowLevelStageResult.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowSettings.h"

namespace roomhop {

// The TweenerData kinds are assets and not components: TweenerData::LoadFromFile chooses among
// them, so a new kind is added there.
void RegisterWindowComponents(engine::ComponentRegistry& registry) {
    registry.Register<WindowManager>("WindowManager");
    // Close is virtual, so a call through this member pointer runs the override of the window's
    // actual class.
    registry.Register<WindowBase>("WindowBase").Expose("Close", &WindowBase::Close);
    registry.Register<WindowLevelFailed>("WindowLevelFailed")
        .Expose("OnClickNext", &WindowLevelFailed::OnClickNext);
    registry.Register<WindowLevelStageResult>("WindowLevelStageResult")
        .Expose("OnClickNext", &WindowLevelStageResult::OnClickNext);
    // This is the component class; WindowManager::WindowSettings, which WindowBase::OnShow takes,
    // is a separate type.
    registry.Register<WindowSettings>("WindowSettings")
        .Expose("OnClickSound", &WindowSettings::OnClickSound)
        .Expose("OnClickVibro", &WindowSettings::OnClickVibro)
        .Expose("OnClickToggleControl", &WindowSettings::OnClickToggleControl)
        .Expose("OnClickClose", &WindowSettings::OnClickClose)
        .Expose("OnClickVersion", &WindowSettings::OnClickVersion);
    registry.Register<GameUi>("GameUi")
        .Expose("OnClickSettings", &GameUi::OnClickSettings)
        .Expose("OnClickCollection", &GameUi::OnClickCollection);

    // Interface tweens and controls.
    registry.Register<ClickTweenerPlayUi>("ClickTweenerPlayUi")
        .Expose("ForceClick", &ClickTweenerPlayUi::ForceClick)
        .Expose("SetDisable", &ClickTweenerPlayUi::SetDisable);
    // Activate is needed only for replays, as the component plays by itself at its first frame.
    registry.Register<TweenerUi>("TweenerUi").Expose("Activate", &TweenerUi::Activate);
    registry.Register<CustomToggleUi>("CustomToggleUi");
    registry.Register<ButtonAdsChecker>("ButtonAdsChecker");

    // Canvas and camera helpers.
    registry.Register<UiCamera>("UiCamera");
    registry.Register<CanvasCameraFinder>("CanvasCameraFinder");
    registry.Register<CanvasCameraMain>("CanvasCameraMain");
    // The spelling matches the class's TypeName and has to stay in step with it.
    registry.Register<ScreenStreach>("ScreenStreach");
    registry.Register<ScreenScratchSpriteRender>("ScreenScratchSpriteRender");
    registry.Register<AttachScreenPivot>("AttachScreenPivot");
    registry.Register<ParticleSetToUpperCanvasLayer>("ParticleSetToUpperCanvasLayer");
    // Uses only the static OrderAbove of ParticleSetToUpperCanvasLayer, so its object does not
    // need that component.
    registry.Register<SortingGroupSetToUpperCanvasLayer>("SortingGroupSetToUpperCanvasLayer");
}

}  // namespace roomhop
