/*
 * Turns the TileMap on the same object into quads for the world pass. The map is looked up on
 * every call and never cached, so edits to it need no notification here.
 */
#include "engine/tilemap/TileMapRenderer.h"

#include "engine/render/Sprite.h"
#include "engine/render/WorldPass.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/tilemap/TileMap.h"

namespace engine {

const TileMap* TileMapRenderer::GetMap() const {
    return GetComponent<TileMap>();
}

Bounds TileMapRenderer::GetBounds() const {
    const TileMap* map = GetMap();
    // With no map the box has zero size at the object's position, matching what an empty map
    // reports.
    return map ? map->GetWorldBounds() : Bounds{GetTransform().GetPosition(), glm::vec3(0)};
}

void TileMapRenderer::AppendDrawItems(WorldPass& pass) const {
    const TileMap* map = GetMap();
    if (!map || map->GetTileCount() == 0 || !pass.MayBeVisible(map->GetWorldBounds())) return;
    const glm::mat4& world = GetTransform().GetLocalToWorldMatrix();
    const WorldPass::LocalMap local(pass.GetWorldToScreen(), world);
    const Color mapColor = map->GetColor();
    map->ForEachTile([&](int x, int y, const TileAsset& tile) {
        const Sprite* sprite = tile.GetSprite().get();
        // A tile without a sprite is still submitted, with a null sprite and the full 0..1 UV
        // range.
        const glm::vec4 uv = sprite ? sprite->GetUvRect() : glm::vec4(0, 0, 1, 1);
        pass.AddQuad(*this, local, world, map->GetCellLocalRect(x, y), sprite, uv,
                     tile.GetColor() * mapColor);
    });
}

void TileMapRenderer::DeclareFields(FieldTable<TileMapRenderer>& f) {
    f.Include<Renderer>();
}

}  // namespace engine
