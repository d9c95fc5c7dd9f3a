/*
 * Applies a visual style by handing its number to the cloud, sky and tile components, each taken
 * from its own reference or else looked up in the scene.
 */
#include "game/tower/World.h"

#include "engine/scene/Scene.h"
#include "game/scenery/Cloud.h"
#include "game/scenery/Sky.h"
#include "game/scenery/Tile.h"

namespace roomhop {

namespace {

// The set reference wins; the scene is searched only when it is empty. The result can be null,
// without a scene or a match, so callers must test it.
template <class T>
T* OrSceneOne(const engine::Ref<T>& ref, const engine::Scene* scene) {
    if (T* set = ref.Get()) return set;
    return scene ? scene->FindFirstActive<T>() : nullptr;
}

}  // namespace

void World::DeclareFields(engine::FieldTable<World>& f) {
    f.Field("_style", &World::_style)
        .Field("_cloud", &World::_cloud)
        .Field("_sky", &World::_sky)
        .Field("_tile", &World::_tile)
        .Field("_goal", &World::_goal)
        .Field("_styleSet", &World::_styleSet);
}

void World::SetStyle(int style) {
    _style = style;
    // Style -1 loads nothing and leaves the scenery as it is, yet it is still recorded and
    // IsStyleSet still becomes true.
    if (style != -1) {
        const engine::Scene* scene = GetScene();
        if (Cloud* cloud = OrSceneOne(_cloud, scene)) cloud->LoadStyle(style);
        if (Sky* sky = OrSceneOne(_sky, scene)) sky->LoadStyle(style);
        if (Tile* tile = OrSceneOne(_tile, scene)) tile->LoadStyle(style);
    }
    _styleSet = true;
}

}  // namespace roomhop
