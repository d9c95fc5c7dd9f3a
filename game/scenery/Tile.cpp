#include "game/scenery/Tile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Template.h"
#include "game/scenery/TilePack.h"

namespace roomhop {

void Tile::OnCreate() {
    _current = _tilesOrigin;
}

void Tile::LoadStyle(int style) {
    const std::string number = std::to_string(style + 1);
    auto pack = GetEngine().GetResources().Load<engine::Template>(std::string(TemplatePrefix) + number);
    const TilePack* tiles = pack ? pack->GetRoot().GetComponent<TilePack>() : nullptr;
    if (!tiles) {
        engine::Log::Error("Style not exist " + number);
        return;
    }
    const std::vector<TileRef> previous = _current;
    _current = tiles->Tiles;
    engine::TileMap* map = _tileMap.Get();
    if (!map) return;
    // Every cell is mapped from the tile it held before the call, so packs that share tiles at
    // other places (A->B next to B->C) never chain two swaps on one cell.
    struct Change {
        int X, Y;
        TileRef To;
    };
    std::vector<Change> changes;
    const size_t count = std::min({_tilesOrigin.size(), previous.size(), _current.size()});
    map->ForEachTile([&](int x, int y, const engine::TileAsset& held) {
        for (size_t i = 0; i < count; ++i) {
            if (previous[i].get() != &held) continue;
            if (previous[i] != _current[i]) changes.push_back({x, y, _current[i]});
            return;
        }
    });
    for (Change& change : changes)
        map->SetTile(change.X, change.Y, std::move(change.To));
}

}  // namespace roomhop
