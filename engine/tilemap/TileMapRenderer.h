#pragma once
// Draws the TileMap of its object in the world pass: one quad per non-empty cell, the tile's
// sprite stretched over the cell, tinted by the tile's colour times the map's colour. It takes
// part in the world draw order like any other renderer (sorting layer, order, groups).
#include "engine/render/Renderer.h"

namespace engine {

class TileMap;

class TileMapRenderer final : public Renderer {
public:
    Bounds GetBounds() const override;
    void AppendDrawItems(WorldPass& pass) const override;

    static void DeclareFields(FieldTable<TileMapRenderer>& f);

private:
    const TileMap* GetMap() const;
};

}  // namespace engine
