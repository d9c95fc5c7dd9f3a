/*
 * Keeps tiles in one dense array, _cells, that covers the rectangle _area row by row from its
 * lowest cell, with null for an empty cell. SetTile grows the rectangle through Include when a
 * tile lands outside it, and only CompressBounds trims it again. Saving and loading go through
 * CellData, which lists each tile once in a palette and stores an index per cell. _area, _cells
 * and _tileCount describe the same state, so whatever changes one must keep the others in step.
 */
#include "engine/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Far more than a level's ground needs; keeps a damaged template or a stray coordinate from
// asking for gigabytes.
constexpr int64_t kMaxCells = 1 << 20;
}  // namespace

void TileMap::CellData::DeclareFields(FieldTable<CellData>& f) {
    f.Field("minX", &CellData::MinX)
        .Field("minY", &CellData::MinY)
        .Field("width", &CellData::Width)
        .Field("height", &CellData::Height)
        .Field("palette", &CellData::Palette)
        .Field("tiles", &CellData::Tiles);
}

void TileMap::DeclareFields(FieldTable<TileMap>& f) {
    f.Property("cellSize", &TileMap::GetCellSize, &TileMap::SetCellSize)
        .Property("origin", &TileMap::GetOrigin, &TileMap::SetOrigin)
        .Property("color", &TileMap::GetColor, &TileMap::SetColor)
        .Property("cells", &TileMap::GetCellData, &TileMap::SetCellData);
}

TileMap::TileRef TileMap::GetTile(int x, int y) const {
    if (!_area.Contains(x, y)) return nullptr;
    return _cells[static_cast<size_t>(IndexOf(x, y))];
}

// Grows the area just enough to hold the cell and moves the old tiles over. A 2 x 2 area at (0, 0)
// that takes in (3, -1) becomes 4 x 3 at (0, -1), and the old cell (1, 1) moves to index 2 * 4 + 1
// = 9. The upper edges are exclusive, so x + 1 and y + 1 must fit in an int; SetTile checks that
// before it calls.
void TileMap::Include(int x, int y) {
    if (_area.Contains(x, y)) return;
    CellArea grown;
    if (_area.Width == 0 || _area.Height == 0) {
        grown = {x, y, 1, 1};
    } else {
        grown.MinX = std::min(_area.MinX, x);
        grown.MinY = std::min(_area.MinY, y);
        grown.Width = std::max(_area.MaxX(), x + 1) - grown.MinX;
        grown.Height = std::max(_area.MaxY(), y + 1) - grown.MinY;
    }
    std::vector<TileRef> cells(static_cast<size_t>(grown.Width) * static_cast<size_t>(grown.Height));
    // IndexOf still has to work with the old layout here, so _area is replaced only after the
    // loop.
    for (int cy = _area.MinY; cy < _area.MaxY(); ++cy)
        for (int cx = _area.MinX; cx < _area.MaxX(); ++cx)
            cells[static_cast<size_t>((cy - grown.MinY) * grown.Width + (cx - grown.MinX))] =
                std::move(_cells[static_cast<size_t>(IndexOf(cx, cy))]);
    _cells = std::move(cells);
    _area = grown;
}

// A null tile erases. That never grows or shrinks the area, and outside it there is nothing to do.
void TileMap::SetTile(int x, int y, TileRef tile) {
    if (!tile) {
        if (!_area.Contains(x, y)) return;
        TileRef& cell = _cells[static_cast<size_t>(IndexOf(x, y))];
        if (cell) --_tileCount;
        cell.reset();
        return;
    }
    if (!_area.Contains(x, y)) {
        const bool empty = _area.Width == 0;
        const int64_t minX = std::min<int64_t>(empty ? x : _area.MinX, x);
        const int64_t minY = std::min<int64_t>(empty ? y : _area.MinY, y);
        const int64_t maxX = std::max<int64_t>(empty ? x : _area.MaxX() - 1, x);
        const int64_t maxY = std::max<int64_t>(empty ? y : _area.MaxY() - 1, y);
        // Tested before anything is allocated. With a single tile at (0, 0), a tile at (2000000,
        // 0) would need 2000001 cells against a limit of 1048576, so it is refused and the map
        // stays as it was.
        if ((maxX - minX + 1) * (maxY - minY + 1) > kMaxCells || x == INT32_MAX || y == INT32_MAX) {
            Log::Error("tile map " + GetSceneObject().GetPath() + ": cell (" + std::to_string(x) + ", " +
                       std::to_string(y) + ") would make the map larger than " + std::to_string(kMaxCells) +
                       " cells");
            return;
        }
        Include(x, y);
    }
    // Looked up only now, because Include replaces the array and would leave an earlier reference
    // dangling.
    TileRef& cell = _cells[static_cast<size_t>(IndexOf(x, y))];
    if (!cell) ++_tileCount;
    cell = std::move(tile);
}

// A null oldTile changes nothing, so this cannot fill empty cells. A null newTile erases each
// match, which is why the count drops only then.
int TileMap::SwapTile(const TileRef& oldTile, const TileRef& newTile) {
    if (!oldTile || oldTile == newTile) return 0;
    int changed = 0;
    for (TileRef& cell : _cells) {
        if (cell != oldTile) continue;
        cell = newTile;
        ++changed;
    }
    if (!newTile) _tileCount -= changed;
    return changed;
}

void TileMap::ClearAllTiles() {
    _cells.clear();
    _area = {};
    _tileCount = 0;
}

// The tiles come in the order in which they first appear in the array. GetCellData uses this list
// as its palette, so the order decides the saved indices.
std::vector<TileMap::TileRef> TileMap::GetUsedTiles() const {
    std::vector<TileRef> used;
    for (const TileRef& cell : _cells)
        if (cell && std::find(used.begin(), used.end(), cell) == used.end()) used.push_back(cell);
    return used;
}

// The tight rectangle around the filled cells, which may be smaller than _area. Tiles at (2, 1)
// and (4, 1) give {2, 1, 3, 1}.
TileMap::CellArea TileMap::GetCellBounds() const {
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    ForEachTile([&](int x, int y, const TileAsset&) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    });
    // The start values are still in place when no tile was visited, so the minimum lies above the
    // maximum.
    if (minX > maxX) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Drops only empty rows and columns at the edges, so _tileCount stays right. A map without tiles
// ends up with no cells at all.
void TileMap::CompressBounds() {
    const CellArea used = GetCellBounds();
    if (used == _area) return;
    std::vector<TileRef> cells(static_cast<size_t>(used.Width) * static_cast<size_t>(used.Height));
    for (int y = used.MinY; y < used.MaxY(); ++y)
        for (int x = used.MinX; x < used.MaxX(); ++x)
            cells[static_cast<size_t>((y - used.MinY) * used.Width + (x - used.MinX))] =
                std::move(_cells[static_cast<size_t>(IndexOf(x, y))]);
    _cells = std::move(cells);
    _area = used;
}

Rect TileMap::GetCellLocalRect(int x, int y) const {
    return {_origin.x + static_cast<float>(x) * _cellSize.x, _origin.y + static_cast<float>(y) * _cellSize.y,
            _cellSize.x, _cellSize.y};
}

glm::vec3 TileMap::GetCellCenterLocal(int x, int y) const {
    const glm::vec2 c = GetCellLocalRect(x, y).Center();
    return {c.x, c.y, _origin.z};
}

glm::vec3 TileMap::GetCellCenterWorld(int x, int y) const {
    return GetTransform().TransformPoint(GetCellCenterLocal(x, y));
}

glm::ivec2 TileMap::WorldToCell(const glm::vec3& world) const {
    const glm::vec3 local = GetTransform().InverseTransformPoint(world);
    // Floor, not a plain cast, which rounds towards zero: with origin 0 and size 1, -0.5 belongs
    // to cell -1, not 0. A cell size of zero gives cell 0 instead of a division by zero.
    const auto cell = [](float p, float origin, float size) {
        return size != 0 ? static_cast<int>(std::floor((p - origin) / size)) : 0;
    };
    return {cell(local.x, _origin.x, _cellSize.x), cell(local.y, _origin.y, _cellSize.y)};
}

Bounds TileMap::GetWorldBounds() const {
    const CellArea used = GetCellBounds();
    // A map without tiles gives a box of no size at the object's position.
    if (used.Width == 0) return {GetTransform().GetPosition(), glm::vec3(0)};
    const Rect lo = GetCellLocalRect(used.MinX, used.MinY);
    const Rect hi = GetCellLocalRect(used.MaxX() - 1, used.MaxY() - 1);
    const glm::vec2 a = glm::min(lo.Min(), hi.Max()), b = glm::max(lo.Min(), hi.Max());
    glm::vec3 min(INFINITY), max(-INFINITY);
    // All four corners are transformed, since under a rotation any of them can be the outermost on
    // an axis.
    for (const glm::vec2 corner : {a, glm::vec2(b.x, a.y), b, glm::vec2(a.x, b.y)}) {
        const glm::vec3 w = GetTransform().TransformPoint({corner.x, corner.y, _origin.z});
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
    return Bounds::FromMinMax(min, max);
}

// Saves only the tight rectangle. With grass at (0, 0), nothing at (1, 0) and stone at (2, 0), the
// width is 3, the palette is [grass, stone] and the tiles are [0, -1, 1].
TileMap::CellData TileMap::GetCellData() const {
    CellData d;
    const CellArea used = GetCellBounds();
    d.MinX = used.MinX;
    d.MinY = used.MinY;
    d.Width = used.Width;
    d.Height = used.Height;
    d.Palette = GetUsedTiles();
    d.Tiles.reserve(static_cast<size_t>(used.Width) * static_cast<size_t>(used.Height));
    for (int y = used.MinY; y < used.MaxY(); ++y)
        for (int x = used.MinX; x < used.MaxX(); ++x) {
            const TileRef t = GetTile(x, y);
            const auto it = std::find(d.Palette.begin(), d.Palette.end(), t);
            d.Tiles.push_back(t ? static_cast<int>(it - d.Palette.begin()) : -1);
        }
    return d;
}

// Replaces the whole map. The old tiles go first, so an area that is refused leaves the map empty.
void TileMap::SetCellData(const CellData& data) {
    const auto complain = [&](const std::string& what) {
        Log::Error("tile map " + GetSceneObject().GetPath() + ": " + what);
    };
    ClearAllTiles();
    const int64_t area = static_cast<int64_t>(data.Width) * static_cast<int64_t>(data.Height);
    // The signs are tested on their own because two negative sides multiply to a positive area.
    // The exclusive upper edges must fit in an int, as MaxX and MaxY return them.
    if (data.Width < 0 || data.Height < 0 || area > kMaxCells ||
        static_cast<int64_t>(data.MinX) + data.Width > INT32_MAX ||
        static_cast<int64_t>(data.MinY) + data.Height > INT32_MAX) {
        complain("cells " + std::to_string(data.Width) + " x " + std::to_string(data.Height) + " at (" +
                 std::to_string(data.MinX) + ", " + std::to_string(data.MinY) + ") is not a usable area");
        return;
    }
    const auto expected = static_cast<size_t>(area);
    // A wrong number of tiles is reported but not fatal: missing ones leave their cells empty, and
    // surplus ones are ignored.
    if (data.Tiles.size() != expected)
        complain(std::to_string(data.Tiles.size()) + " tiles for " + std::to_string(expected) + " cells");
    // Returns before _area is set, so data such as 5 x 0 cannot leave a width behind; SetTile
    // takes a width of 0 as the sign of an empty map.
    if (expected == 0) return;
    _area = {data.MinX, data.MinY, data.Width, data.Height};
    _cells.assign(expected, nullptr);
    int badIndices = 0;
    const size_t n = std::min(expected, data.Tiles.size());
    for (size_t i = 0; i < n; ++i) {
        const int index = data.Tiles[i];
        if (index < 0) continue;
        // An index past the palette or one naming a null entry leaves the cell empty. These are
        // counted so that a damaged map gives one line, not one per cell.
        if (static_cast<size_t>(index) >= data.Palette.size() || !data.Palette[static_cast<size_t>(index)]) {
            ++badIndices;
            continue;
        }
        _cells[i] = data.Palette[static_cast<size_t>(index)];
        ++_tileCount;
    }
    if (badIndices) complain(std::to_string(badIndices) + " cells name no tile of the palette");
}

}  // namespace engine
