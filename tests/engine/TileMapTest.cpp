/*
 * Checks a tile map at three levels: editing cells in memory, converting between cells and local
 * or world space, and loading tiles and whole grids from files and JSON. Tiles are shared
 * references, so the tests compare them by pointer, and loading a path twice has to give the same
 * object for that to work. The last test writes its own asset folder, runs a second engine on it
 * and passes a grid through the component registry in both directions.
 */
#include <gtest/gtest.h>

#include "tests/engine/AssetFieldContext.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TileAsset.h"
#include "engine/tilemap/TileMap.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Members are built in the order declared, so the engine must come before the map that is created
// in its scene. Each test gets a fresh fixture and so an empty map.
class TileMapTest : public ::testing::Test {
protected:
    TileMap::TileRef Tile(const char* name) { return TileAsset::Create(name, nullptr); }

    Engine engine;
    TileMap& map = engine.GetScene().CreateObject("Ground").AddComponent<TileMap>();
    const TileMap::TileRef grass = Tile("grass"), dirt = Tile("dirt"), snow = Tile("snow");
};

TEST_F(TileMapTest, SwapReplacesEveryCellHoldingTheOldTile) {
    for (int x = -2; x < 2; ++x) {
        map.SetTile(x, 0, grass);
        map.SetTile(x, -1, dirt);
    }
    map.SetTile(5, 3, grass);
    // Four columns, -2 to 1, of grass over dirt make 8, and the cell at (5, 3) makes 9; 5 of them
    // are grass.
    EXPECT_EQ(map.GetTileCount(), 9);

    EXPECT_EQ(map.SwapTile(grass, snow), 5);
    EXPECT_EQ(map.GetTile(-2, 0), snow);
    EXPECT_EQ(map.GetTile(5, 3), snow);
    EXPECT_EQ(map.GetTile(0, -1), dirt);      // other tiles untouched
    EXPECT_EQ(map.SwapTile(grass, dirt), 0);  // none left
    EXPECT_EQ(map.SwapTile(dirt, dirt), 0);
    EXPECT_EQ(map.SwapTile(nullptr, dirt), 0);  // empty cells stay empty
    EXPECT_EQ(map.GetTile(3, 3), nullptr);

    // A tile is known by identity, not by what it looks like.
    EXPECT_EQ(map.SwapTile(Tile("dirt"), grass), 0);
    EXPECT_EQ(map.GetUsedTiles(), (std::vector<TileMap::TileRef>{dirt, snow}));

    EXPECT_EQ(map.SwapTile(dirt, nullptr), 4);  // swapping for nothing empties
    EXPECT_EQ(map.GetTileCount(), 5);
    EXPECT_FALSE(map.HasTile(0, -1));
}

TEST_F(TileMapTest, MapGrowsToHoldCellsAndReportsItsBounds) {
    EXPECT_EQ(map.GetCellBounds(), TileMap::CellArea{});
    map.SetTile(-3, 5, grass);
    map.SetTile(2, -1, dirt);
    // Minimum corner, then size, both ends included: x from -3 to 2 is 6 columns and y from -1 to
    // 5 is 7 rows.
    EXPECT_EQ(map.GetCellBounds(), (TileMap::CellArea{-3, -1, 6, 7}));
    EXPECT_EQ(map.GetTile(-3, 5), grass);
    EXPECT_EQ(map.GetTile(2, -1), dirt);
    EXPECT_EQ(map.GetTile(100, 100), nullptr);

    map.SetTile(-3, 5, nullptr);
    map.SetTile(50, 50, nullptr);  // clearing outside the map grows nothing
    // The bounds cover occupied cells only, so they shrink as soon as the far tile goes, before
    // CompressBounds is called. After it, the remaining tile must still answer to the same
    // coordinates.
    EXPECT_EQ(map.GetCellBounds(), (TileMap::CellArea{2, -1, 1, 1}));
    map.CompressBounds();
    EXPECT_EQ(map.GetTile(2, -1), dirt);
    EXPECT_EQ(map.GetTileCount(), 1);

    LogCapture log;
    map.SetTile(2000000000, 0, grass);  // would need billions of cells
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(map.GetTileCount(), 1);
    EXPECT_EQ(map.GetCellBounds(), (TileMap::CellArea{2, -1, 1, 1}));
}

TEST_F(TileMapTest, CellsMapToLocalAndWorldSpace) {
    map.SetCellSize({0.5f, 2});
    map.SetOrigin({1, 0, 0});
    map.GetTransform().SetPosition({10, 0, 0});
    // x = 1 + (-1) * 0.5 = 0.5 and y = 1 * 2 = 2. The local rectangle includes the origin but not
    // the object's position.
    const Rect r = map.GetCellLocalRect(-1, 1);
    EXPECT_FLOAT_EQ(r.X, 0.5f);
    EXPECT_FLOAT_EQ(r.Y, 2);
    EXPECT_EQ(map.GetCellCenterWorld(0, 0), glm::vec3(11.25f, 1, 0));
    // Negative cells show that WorldToCell rounds down: the centre of column -3 lies at -2.5
    // cells, which cutting towards zero would turn into -2.
    for (const glm::ivec2 cell : {glm::ivec2(0, 0), glm::ivec2(-3, -2), glm::ivec2(4, 7)})
        EXPECT_EQ(map.WorldToCell(map.GetCellCenterWorld(cell.x, cell.y)), cell);

    map.SetTile(-1, 0, grass);
    map.SetTile(2, 1, grass);
    const Bounds b = map.GetWorldBounds();
    // x runs from 10 + 1 - 0.5 to 10 + 1 + 3 * 0.5, and y ends at 2 * 2 = 4, since the far edge of
    // the last cell counts.
    EXPECT_EQ(b.GetMin(), glm::vec3(10.5f, 0, 0));
    EXPECT_EQ(b.GetMax(), glm::vec3(12.5f, 4, 0));
}

TEST_F(TileMapTest, TilesAndCellsLoadFromFilesAndFields) {
    const fs::path root =
        fs::temp_directory_path() / ("roomhop-tiles-" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "Tiles");
    fs::create_directories(root / "Sprites");
    {
        // A PNG header is all the engine reads of a picture.
        const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0,  0, 0,
                                     13,   'I', 'H', 'D', 'R',  0,    0,    0,    32, 0, 0,
                                     0,    16,  8,   6,   0,    0,    0,    0,    0,  0};
        std::ofstream(root / "Sprites/grass.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png), sizeof png);
        std::ofstream(root / "Tiles/grass.tile.json")
            << R"({"sprite": "Sprites/grass", "color": "#ff000080"})";
        std::ofstream(root / "Tiles/dirt.tile.json") << R"({"color": [0.5, 0.25, 0]})";
        std::ofstream(root / "Tiles/broken.tile.json") << R"({"sprite": "Sprites/missing"})";
        std::ofstream(root / "Tiles/unsafe.tile.json") << R"({"sprite": "../outside"})";
        std::ofstream(root / "Tiles/badcolor.tile.json") << R"({"color": "red"})";
        std::ofstream(root / "Tiles/deep.tile.json")
            << R"({"color": )" + std::string(300, '[') + std::string(300, ']') + "}";
    }
    {
        // The inner scope destroys the engine before the folder it works on is removed.
        EngineSettings settings;
        settings.AssetRoots = {root};
        settings.DataFolder = root / "data";
        Engine e(settings);
        Resources& res = e.GetResources();
        const auto g = res.Load<TileAsset>("Tiles/grass");
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetName(), "grass");
        ASSERT_NE(g->GetSprite(), nullptr);
        EXPECT_EQ(g->GetSprite()->GetImageWidth(), 32);
        EXPECT_NEAR(g->GetColor().A, 128 / 255.0f, 1e-6);
        const auto d = res.Load<TileAsset>("Tiles/dirt");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetSprite(), nullptr);
        EXPECT_EQ(d->GetColor(), Color(0.5f, 0.25f, 0, 1));
        EXPECT_EQ(res.Load<TileAsset>("Tiles/grass"), g);  // one asset per path: swaps can find it
        for (const std::string bad : {"Tiles/broken", "Tiles/unsafe", "Tiles/badcolor", "Tiles/deep"}) {
            LogCapture log;
            EXPECT_EQ(res.Load<TileAsset>(bad), nullptr) << bad;
            ASSERT_FALSE(log.Errors().empty()) << bad;
            // Refused by the nesting limit before "color" is looked at.
            if (bad == "Tiles/deep") {
                EXPECT_NE(log.Errors()[0].find("nested deeper"), std::string::npos) << log.Errors()[0];
            }
        }

        // The cells field, as a template writes it.
        const ComponentRegistry::TypeInfo* info = e.GetRegistry().Find("TileMap");
        ASSERT_NE(info, nullptr);
        TileMap& m = e.GetScene().CreateObject("Ground").AddComponent<TileMap>();
        AssetFieldContext ctx(e);
        // Indices fill rows from (minX, minY) upwards, and -1 leaves a cell empty. The second row
        // starts at (-1, 1), so its last index, 0, puts grass at (1, 1).
        const Json cells = Json::parse(R"({"minX": -1, "minY": 0, "width": 3, "height": 2,
            "palette": [{"asset": "Tiles/grass"}, {"asset": "Tiles/dirt"}], "tiles": [0, 1, -1, 1, 1, 0]})");
        ASSERT_TRUE(info->LoadField(m, *info->FindField("cells"), cells, ctx)) << ctx.Error;
        ASSERT_TRUE(info->LoadField(m, *info->FindField("cellSize"), Json::array({2, 2}), ctx));
        EXPECT_EQ(m.GetTile(-1, 0), g);
        EXPECT_EQ(m.GetTile(0, 0), d);
        EXPECT_EQ(m.GetTile(1, 0), nullptr);
        EXPECT_EQ(m.GetTile(1, 1), g);
        EXPECT_EQ(m.GetTileCount(), 5);
        EXPECT_EQ(m.GetCellSize(), glm::vec2(2, 2));

        const Json dumped = info->DumpFields(m, ctx);
        // An exact match, so dumping keeps the bounds, the palette order and the -1 entries.
        EXPECT_EQ(dumped["cells"], cells);
        EXPECT_EQ(dumped["cellSize"], Json::array({2.0, 2.0}));

        // A damaged grid keeps what it can and says what is wrong.
        LogCapture log;
        // Width 2 and height 1 give two cells. Index 7 has no palette entry and the third index
        // has no cell, so only (0, 0) is filled. The load still returns true.
        const Json damaged = Json::parse(R"({"minX": 0, "minY": 0, "width": 2, "height": 1,
            "palette": [{"asset": "Tiles/dirt"}], "tiles": [0, 7, 0]})");
        ASSERT_TRUE(info->LoadField(m, *info->FindField("cells"), damaged, ctx));
        EXPECT_EQ(m.GetTileCount(), 1);
        EXPECT_EQ(log.Errors().size(), 2u);  // one extra tile, one bad index
        // Asks for 10,000,000,000 cells, more than 32 bits can count. The field still loads, but
        // the map ends up empty.
        const Json huge = Json::parse(R"({"width": 100000, "height": 100000, "tiles": []})");
        ASSERT_TRUE(info->LoadField(m, *info->FindField("cells"), huge, ctx));
        EXPECT_EQ(m.GetTileCount(), 0);
    }
    fs::remove_all(root);
}

}  // namespace
