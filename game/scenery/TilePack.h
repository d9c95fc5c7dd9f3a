#pragma once
// One style's ground tiles, on the root of a "Game/Prefabs/Tile/Tile" + n template: in the
// same order as the tiles the scene's ground was painted with, and at least as many.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/tilemap/TileAsset.h"

namespace roomhop {

class TilePack final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "TilePack";
    using TileRef = std::shared_ptr<const engine::TileAsset>;

    static void DeclareFields(engine::FieldTable<TilePack>& f) { f.Field("Tiles", &TilePack::Tiles); }

    std::vector<TileRef> Tiles;
};

}  // namespace roomhop
