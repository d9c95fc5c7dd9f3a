#pragma once
// The room colours that go with one sky: every sky template's root carries one, and the rooms
// tint their roof, centre and boards with it once the sky is loaded.
#include <string_view>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class SkyPreset final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "SkyPreset";

    static void DeclareFields(engine::FieldTable<SkyPreset>& f) {
        f.Field("_colorRoof1", &SkyPreset::_colorRoof1)
            .Field("_colorRoof2", &SkyPreset::_colorRoof2)
            .Field("_colorCenter", &SkyPreset::_colorCenter)
            .Field("_colorBoarders", &SkyPreset::_colorBoarders);
    }

    const engine::Color& ColorRoof1() const { return _colorRoof1; }
    const engine::Color& ColorRoof2() const { return _colorRoof2; }
    const engine::Color& ColorCenter() const { return _colorCenter; }
    const engine::Color& ColorBoarders() const { return _colorBoarders; }

private:
    engine::Color _colorRoof1 = engine::Color::White();
    engine::Color _colorRoof2 = engine::Color::White();
    engine::Color _colorCenter = engine::Color::White();
    engine::Color _colorBoarders = engine::Color::White();
};

}  // namespace roomhop
