#pragma once
// The level's cloud layer: LoadStyle(s) replaces its children with the template
// "Game/Prefabs/Cloud/Cloud" + (s + 1), or "Cloud1" when that style has none; with neither it
// keeps the clouds it has.
#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"

namespace roomhop {

class Cloud final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Cloud";
    static constexpr std::string_view TemplatePrefix = "Game/Prefabs/Cloud/Cloud";

    static void DeclareFields(engine::FieldTable<Cloud>& f) {
        f.Field("_stageCloud", &Cloud::_stageCloud).Field("_style", &Cloud::_style);
    }

    void LoadStyle(int style);

private:
    engine::Ref<engine::SceneObject> _stageCloud;
    int32_t _style = 0;
};

}  // namespace roomhop
