#pragma once
// Slow sideways drift for clouds and stars. The object moves `_speed` units a second along x
// and, once it has left the main camera's view by `_margin` on one side, comes back in on the
// other, so a few clouds keep crossing whatever part of the level is shown. `_bobHeight`
// adds a gentle rise and fall with period `_bobPeriod` seconds (0: none).
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class SceneryDrift final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "SceneryDrift";

    static void DeclareFields(engine::FieldTable<SceneryDrift>& f) {
        f.Field("_speed", &SceneryDrift::_speed)
            .Field("_margin", &SceneryDrift::_margin)
            .Field("_bobHeight", &SceneryDrift::_bobHeight)
            .Field("_bobPeriod", &SceneryDrift::_bobPeriod);
    }

protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    float _speed = 0.3f;
    float _margin = 2;
    float _bobHeight = 0;
    float _bobPeriod = 6;
    float _baseY = 0;
    float _age = 0;
};

}  // namespace roomhop
