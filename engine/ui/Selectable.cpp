/*
 * Decides whether a control can be pressed now, testing its own switch and enabled state before
 * looking up the canvas groups.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::DeclareFields(FieldTable<Selectable>& f) {
    f.Field("interactable", &Selectable::_interactable);
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::GetStateAt(GetSceneObject()).Interactable;
}

}  // namespace engine
