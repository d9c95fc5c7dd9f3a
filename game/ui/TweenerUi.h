#pragma once
// Plays `_data` on `_transform` (the element's own when unset) at the element's first frame, and
// again on Activate (an operation for buttons and animations). Destroying it stops every tween
// on that transform where it stands. `_event` is there for templates to fill; nothing runs it.
//
//     { "type": "TweenerUi", "_data": {"asset": "Game/Tweeners/PanelPop"} }
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiBinding.h"
#include "game/ui/TweenerData.h"

namespace roomhop {

class TweenerUi : public engine::Component {
public:
    void Activate();
    // The transform the animation plays on.
    engine::Transform& Animated() const { return _transform ? *_transform : GetTransform(); }

    static void DeclareFields(engine::FieldTable<TweenerUi>& f);

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const TweenerData> _data;
    engine::Ref<engine::Transform> _transform;
    std::vector<engine::UiBinding> _event;
};

}  // namespace roomhop
