#pragma once
// One kind of tile a tile map is painted with: a sprite and a colour that tints it. Tile maps hold
// tiles by shared reference, so "the same tile" means the same asset (Resources caches one per
// path) and restyling a map swaps one tile asset for another (TileMap::SwapTile).
//
// File ".tile.json": {"sprite": "Game/Sprites/Tiles/grass", "color": [1, 1, 1, 1]}; both keys
// optional. Without a sprite the tile is a plain quad of its colour. The colour may also be
// written "#RRGGBB" or "#RRGGBBAA".
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {

class Resources;
class Sprite;

class TileAsset {
public:
    static constexpr std::array<std::string_view, 1> Extensions{".tile.json"};

    // Null, with one error line naming the file and what is wrong, for a file it cannot use.
    static std::shared_ptr<TileAsset> LoadFromFile(const std::filesystem::path& file, Resources& resources);
    static std::shared_ptr<TileAsset> Create(std::string name, std::shared_ptr<const Sprite> sprite,
                                             const Color& color = Color::White());

    // The file name without its extension.
    const std::string& GetName() const { return _name; }
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    const Color& GetColor() const { return _color; }

private:
    TileAsset() = default;

    std::string _name;
    std::shared_ptr<const Sprite> _sprite;
    Color _color = Color::White();
};

}  // namespace engine
