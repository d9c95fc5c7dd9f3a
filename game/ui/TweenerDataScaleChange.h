#pragma once
// Shrinks (or grows) an element and back: after _delay seconds from its local scale S to
// S x _startScale in _startDuration x _speed seconds, then back to S in _endDuration x _speed
// seconds (for Loop, back and forth between the two for ever). Real time.
#include <string_view>

#include "engine/scene/FieldTable.h"
#include "game/ui/TweenerData.h"

namespace roomhop {

class TweenerDataScaleChange : public TweenerData {
public:
    static constexpr std::string_view Kind = "TweenerDataScaleChange";

    void Do(engine::Transform& tr, std::function<void()> onEnd) const override;

    static void DeclareFields(engine::FieldTable<TweenerDataScaleChange>& f);

private:
    float _startScale = 0.8f;
    float _startDuration = 0.2f;
    float _endDuration = 0.2f;
};

}  // namespace roomhop
