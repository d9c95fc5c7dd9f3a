#pragma once
// The level's ground. The tile map is painted once (in the scene) with `_tilesOrigin`; a style
// change swaps tile kinds index by index from the tiles shown now to the style's pack, so the
// layout never changes and no cell is repainted on its own.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/tilemap/TileAsset.h"
#include "engine/tilemap/TileMap.h"

namespace roomhop {

class Tile final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Tile";
    static constexpr std::string_view TemplatePrefix = "Game/Prefabs/Tile/Tile";
    using TileRef = std::shared_ptr<const engine::TileAsset>;

    static void DeclareFields(engine::FieldTable<Tile>& f) {
        f.Field("_tilesOrigin", &Tile::_tilesOrigin)
            .Field("_tileMap", &Tile::_tileMap)
            .Field("_style", &Tile::_style)
            .Field("_current", &Tile::_current);
    }

    // Logs "Style not exist " + (style + 1) and changes nothing when the style has no pack.
    void LoadStyle(int style);
    const std::vector<TileRef>& Current() const { return _current; }

protected:
    void OnCreate() override;

private:
    std::vector<TileRef> _tilesOrigin;
    engine::Ref<engine::TileMap> _tileMap;
    int32_t _style = 0;
    std::vector<TileRef> _current;
};

}  // namespace roomhop
