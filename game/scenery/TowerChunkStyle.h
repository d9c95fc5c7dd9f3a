#pragma once
// Tints one room with the colours of the level's sky: at its first frame (a room built after
// the level loaded) and on every level-loaded event (a new sky under rooms already standing).
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class LevelMaster;

class TowerChunkStyle final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "TowerChunkStyle";

    static void DeclareFields(engine::FieldTable<TowerChunkStyle>& f) {
        f.Field("_roof1", &TowerChunkStyle::_roof1)
            .Field("_roof2", &TowerChunkStyle::_roof2)
            .Field("_center", &TowerChunkStyle::_center)
            .Field("_boards", &TowerChunkStyle::_boards);
    }

    // Nothing without a sky in the scene or before it has loaded one.
    void ApplyColors();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::SpriteRenderer> _roof1;
    engine::Ref<engine::SpriteRenderer> _roof2;
    engine::Ref<engine::SpriteRenderer> _center;
    std::vector<engine::Ref<engine::SpriteRenderer>> _boards;
    engine::Ref<LevelMaster> _levelMaster;
};

}  // namespace roomhop
