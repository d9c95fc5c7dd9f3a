#pragma once
// Makes an interface element clickable with a press animation: a click plays `_clickSound`
// (when `_playSound`), plays `_data` on `_transform` and runs the operations bound in `_event`,
// at the click (`_onClickEvent`) or when the animation ends. Clicks are ignored while the
// animation runs and while `_isDisable` is set.
//
// Without `_data` a click logs "<object name>Has no tween data on it!" and still runs `_event`.
// Without `_transform` the element's own transform is animated. When something else stops the
// animation on the transform (another animation started on it), the element stops being busy at
// its next frame, without running `_event`. An animation that loops for ever keeps the element
// busy for good.
//
//     { "type": "ClickTweenerPlayUi", "_clickSound": "ButtonClick", "_onClickEvent": true,
//       "_data": {"asset": "Game/Tweeners/ButtonPress"},
//       "_event": [ { "target": { "ref": "" }, "operation": "OnClick" } ] }
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/PointerReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiBinding.h"
#include "game/ui/TweenerData.h"

namespace roomhop {

class ClickTweenerPlayUi : public engine::Component, public engine::PointerReceiver {
public:
    // A click from code: the same as the player's.
    void ForceClick();
    void SetDisable(bool a) { _isDisable = a; }

    bool IsBusy() const { return _busy; }
    bool IsDisable() const { return _isDisable; }

    void OnPointerClick(const engine::PointerEvent& e) override;

    static void DeclareFields(engine::FieldTable<ClickTweenerPlayUi>& f);

protected:
    void OnFrame() override;

private:
    void Click();
    void FireEvent();
    engine::Transform& Animated() const { return _transform ? *_transform : GetTransform(); }

    std::string _clickSound;
    engine::Ref<engine::Transform> _transform;
    std::shared_ptr<const TweenerData> _data;
    std::vector<engine::UiBinding> _event;
    bool _onClickEvent = false;
    bool _playSound = true;
    bool _busy = false;
    bool _isDisable = false;
};

}  // namespace roomhop
