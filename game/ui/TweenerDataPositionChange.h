#pragma once
// Moves an element by a local offset and back: from its local position P to P + _startPlace in
// _startDuration seconds, then to P + _endPlace in _endDuration seconds (for Loop, that second
// move repeats from P + _startPlace for ever). Real time; speed and delay play no part.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/FieldTable.h"
#include "game/ui/TweenerData.h"

namespace roomhop {

class TweenerDataPositionChange : public TweenerData {
public:
    static constexpr std::string_view Kind = "TweenerDataPositionChange";

    void Do(engine::Transform& tr, std::function<void()> onEnd) const override;

    static void DeclareFields(engine::FieldTable<TweenerDataPositionChange>& f);

private:
    glm::vec3 _startPlace{0, 2, 0};
    glm::vec3 _endPlace{0, 0, 0};
    float _startDuration = 0.2f;
    float _endDuration = 0.2f;
};

}  // namespace roomhop
