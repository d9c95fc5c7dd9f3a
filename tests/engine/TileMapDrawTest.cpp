/*
 * Builds a small scene with a camera, a tile map and one sprite object, turns it into a draw list
 * without a window, and checks which quads come out, in what order and with what tint. Tiles in
 * the map reach the list through the map renderer on the same object, and the list is built
 * straight from the scene with no frame run first.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TileAsset.h"
#include "engine/tilemap/TileMap.h"
#include "engine/tilemap/TileMapRenderer.h"

using namespace engine;

namespace {

TEST(TileMapDrawTest, CellsDrawAsTintedQuadsInTheWorldOrder) {
    Engine engine;
    Scene& scene = engine.GetScene();
    auto& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().SetOrthographicSize(5);

    auto sprite = Sprite::Create("grass.png", 100, 100);
    auto grass = TileAsset::Create("grass", sprite, Color(1, 0, 0, 1));
    auto& ground = scene.CreateObject("Ground");
    auto& map = ground.AddComponent<TileMap>();
    map.SetTile(0, 0, grass);
    map.SetTile(1, 0, grass);
    map.SetTile(5000, 0, grass);  // far outside the view: culled
    map.SetColor(Color(1, 1, 1, 0.5f));
    auto& tiles = ground.AddComponent<TileMapRenderer>();
    tiles.SetSortingOrder(-1);

    auto& unit = scene.CreateObject("Unit");
    unit.AddComponent<SpriteRenderer>().SetSprite(sprite);

    DrawList list;
    BuildWorldDrawList(scene, {1080, 1920}, list);
    ASSERT_EQ(list.Items.size(), 3u);
    // The ground is under the unit (lower sorting order), cell by cell from the left.
    EXPECT_EQ(list.Items[0].Source, tiles.GetId());
    EXPECT_EQ(list.Items[1].Source, tiles.GetId());
    EXPECT_LT(list.Items[0].Corners[0].x, list.Items[1].Corners[0].x);
    EXPECT_EQ(list.Items[0].SpriteRef, sprite.get());
    // The tile's colour times the map's: (1, 0, 0, 1) * (1, 1, 1, 0.5) = (1, 0, 0, 0.5).
    EXPECT_EQ(list.Items[0].Tint, Color(1, 0, 0, 0.5f));
    EXPECT_NE(list.Items[2].Source, tiles.GetId());

    map.SwapTile(grass, nullptr);
    // The same list is passed again without clearing, so the build has to replace the old items.
    // With the map emptied, only the unit's quad is left.
    BuildWorldDrawList(scene, {1080, 1920}, list);
    EXPECT_EQ(list.Items.size(), 1u);
}

}  // namespace
