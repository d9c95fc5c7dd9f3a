#pragma once
// The level's sky. LoadStyle(s) replaces its children with the template "Game/Prefabs/Sky/Sky" +
// (s + 1) (or "Sky1" when that style has none), takes the template's SkyPreset as the room
// colours, and stretches the first active sprite so it covers exactly the main camera's view.
// Each frame the object follows the main camera in x and y, keeping its own z.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"
#include "game/scenery/SkyPreset.h"

namespace roomhop {

class Sky final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Sky";
    static constexpr std::string_view TemplatePrefix = "Game/Prefabs/Sky/Sky";

    static void DeclareFields(engine::FieldTable<Sky>& f) {
        f.Field("_stageSkies", &Sky::_stageSkies)
            .Field("_style", &Sky::_style)
            .Field("Preset", &Sky::_preset);
    }

    void LoadStyle(int style);
    // Null until a sky has been loaded.
    SkyPreset* Preset() const { return _preset.Get(); }

protected:
    // After the cameras moved this frame, so the sky never lags the view.
    void OnAfterFrame() override;

private:
    void FitToScreen(engine::SceneObject& root);

    engine::Ref<engine::Transform> _stageSkies;
    int32_t _style = 0;
    engine::Ref<SkyPreset> _preset;
};

}  // namespace roomhop
