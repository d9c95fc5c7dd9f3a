#include "game/ui/WindowComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/GameUi.h"
#include "game/ui/WindowBase.h"
#include "game/ui/WindowLevelFailed.h"
#include "game/ui/WindowLevelStageResult.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowSettings.h"

namespace roomhop {

void RegisterWindowComponents(engine::ComponentRegistry& registry) {
    registry.Register<WindowManager>("WindowManager");
    registry.Register<WindowBase>("WindowBase").Expose("Close", &WindowBase::Close);
    registry.Register<WindowLevelFailed>("WindowLevelFailed")
        .Expose("OnClickNext", &WindowLevelFailed::OnClickNext);
    registry.Register<WindowLevelStageResult>("WindowLevelStageResult")
        .Expose("OnClickNext", &WindowLevelStageResult::OnClickNext);
    registry.Register<WindowSettings>("WindowSettings")
        .Expose("OnClickSound", &WindowSettings::OnClickSound)
        .Expose("OnClickVibro", &WindowSettings::OnClickVibro)
        .Expose("OnClickToggleControl", &WindowSettings::OnClickToggleControl)
        .Expose("OnClickClose", &WindowSettings::OnClickClose)
        .Expose("OnClickVersion", &WindowSettings::OnClickVersion);
    registry.Register<GameUi>("GameUi")
        .Expose("OnClickSettings", &GameUi::OnClickSettings)
        .Expose("OnClickCollection", &GameUi::OnClickCollection);
}

}  // namespace roomhop
