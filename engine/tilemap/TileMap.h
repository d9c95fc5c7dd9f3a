#pragma once
// A grid of tiles on a scene object: the ground of a level. Cell (x, y) covers the local
// rectangle from Origin + (x, y) * CellSize to one cell size further (x to the right, y up);
// coordinates may be negative and the map grows to hold any cell that is set.
//
// A cell holds a tile asset or nothing. Tiles are compared by identity (the same asset), which
// is what SwapTile relies on to restyle a painted map without touching its layout.
//
// In a template the cells are written as a palette and a grid of palette indices, rows from the
// bottom up, -1 for an empty cell:
//     {"type": "TileMap", "cellSize": [1, 1], "origin": [0, 0, 0],
//      "cells": {"minX": -2, "minY": 0, "width": 4, "height": 1,
//                "palette": [{"asset": "Game/Tiles/grass"}], "tiles": [0, 0, -1, 0]}}
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Bounds.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/tilemap/TileAsset.h"

namespace engine {

class TileMap final : public Component {
public:
    using TileRef = std::shared_ptr<const TileAsset>;

    // The cells the map holds, as stored (empty ones included).
    struct CellArea {
        int MinX = 0, MinY = 0, Width = 0, Height = 0;
        int MaxX() const { return MinX + Width; }  // exclusive
        int MaxY() const { return MinY + Height; }
        bool Contains(int x, int y) const { return x >= MinX && x < MaxX() && y >= MinY && y < MaxY(); }
        bool operator==(const CellArea&) const = default;
    };

    // How the cells are written in a template (see above).
    struct CellData {
        int MinX = 0, MinY = 0, Width = 0, Height = 0;
        std::vector<TileRef> Palette;
        std::vector<int> Tiles;
        static void DeclareFields(FieldTable<CellData>& f);
    };

    // Null for an empty cell or one outside the map.
    TileRef GetTile(int x, int y) const;
    bool HasTile(int x, int y) const { return GetTile(x, y) != nullptr; }
    // A null tile empties the cell.
    void SetTile(int x, int y, TileRef tile);
    // Puts `newTile` in every cell that holds `oldTile`; returns how many changed. Swapping a tile
    // for itself or swapping nothing (a null old tile) changes nothing.
    int SwapTile(const TileRef& oldTile, const TileRef& newTile);
    void ClearAllTiles();
    // Cells that hold a tile.
    int GetTileCount() const { return _tileCount; }
    // Each distinct tile in use, in the order first met (rows from the bottom up).
    std::vector<TileRef> GetUsedTiles() const;

    // Smallest area holding every non-empty cell (empty for an empty map).
    CellArea GetCellBounds() const;
    // Drops empty border rows and columns from storage.
    void CompressBounds();

    glm::vec2 GetCellSize() const { return _cellSize; }
    void SetCellSize(const glm::vec2& size) { _cellSize = size; }
    // Local position of the corner of cell (0, 0).
    glm::vec3 GetOrigin() const { return _origin; }
    void SetOrigin(const glm::vec3& origin) { _origin = origin; }
    // Tints every tile (multiplied with the tile's own colour).
    Color GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }

    // Local rectangle of a cell, and its centre in local and world space.
    Rect GetCellLocalRect(int x, int y) const;
    glm::vec3 GetCellCenterLocal(int x, int y) const;
    glm::vec3 GetCellCenterWorld(int x, int y) const;
    // The cell under a world point (projected onto the map's plane along its local Z).
    glm::ivec2 WorldToCell(const glm::vec3& world) const;
    // World-space box around every non-empty cell (at the object's position with size 0 when empty).
    Bounds GetWorldBounds() const;

    // Visits every non-empty cell, rows from the bottom up: f(x, y, const TileAsset&).
    template <class F>
    void ForEachTile(F&& f) const;

    CellData GetCellData() const;
    // Replaces every cell. Mismatched sizes or bad indices are logged with the object's path;
    // the cells that can be read are kept.
    void SetCellData(const CellData& data);

    static void DeclareFields(FieldTable<TileMap>& f);

private:
    int IndexOf(int x, int y) const { return (y - _area.MinY) * _area.Width + (x - _area.MinX); }
    // Grows storage so (x, y) is inside.
    void Include(int x, int y);

    CellArea _area;
    std::vector<TileRef> _cells;  // _area.Width * _area.Height, rows from the bottom up
    int _tileCount = 0;
    glm::vec2 _cellSize{1, 1};
    glm::vec3 _origin{0};
    Color _color = Color::White();
};

template <class F>
void TileMap::ForEachTile(F&& f) const {
    for (int y = _area.MinY; y < _area.MaxY(); ++y)
        for (int x = _area.MinX; x < _area.MaxX(); ++x)
            if (const TileRef& t = _cells[static_cast<size_t>(IndexOf(x, y))]) f(x, y, *t);
}

}  // namespace engine
