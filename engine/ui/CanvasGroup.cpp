/*
 * Folds the enabled groups from an object up to the root into one state, walking the parent chain
 * afresh on each query.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace engine {

void CanvasGroup::DeclareFields(FieldTable<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::_alpha);
    f.Field("interactable", &CanvasGroup::_interactable);
    f.Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts);
    f.Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

CanvasGroup::State CanvasGroup::GetStateAt(const SceneObject& object) {
    State s;
    for (const SceneObject* o = &object; o; o = o->GetParent()) {
        bool stop = false;
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            // SetAlpha stores its argument unchanged, so the range is enforced here: 1.5 counts as
            // 1.
            s.Alpha *= std::clamp(g->_alpha, 0.0f, 1.0f);
            s.Interactable = s.Interactable && g->_interactable;
            s.BlocksRaycasts = s.BlocksRaycasts && g->_blocksRaycasts;
            // Only noted here, so other groups on the same object still count before the walk
            // ends.
            stop = stop || g->_ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace engine
