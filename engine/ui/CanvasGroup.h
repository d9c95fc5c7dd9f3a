#pragma once
// Transparency and pointer switches for a whole subtree of interface elements. Groups nest: the
// alpha of every enabled group from an element up to the first group that ignores its parents
// multiplies; interactable and blocks-raycasts hold only when every such group allows them.
// A subtree that does not block raycasts is invisible to pointer routing (taps fall through to
// what lies below); one that is not interactable still blocks, but its buttons and toggles do not
// react.
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    float GetAlpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool i) { _interactable = i; }
    bool IsBlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool b) { _blocksRaycasts = b; }
    bool IsIgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool i) { _ignoreParentGroups = i; }

    // The combined effect of the groups on `object` and above it.
    struct State {
        float Alpha = 1;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    static State GetStateAt(const SceneObject& object);

    static void DeclareFields(FieldTable<CanvasGroup>& f);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
