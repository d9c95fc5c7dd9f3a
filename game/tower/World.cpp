#include "game/tower/World.h"

namespace roomhop {

void World::DeclareFields(engine::FieldTable<World>& f) {
    f.Field("_style", &World::_style).Field("_goal", &World::_goal).Field("_styleSet", &World::_styleSet);
}

void World::SetStyle(int style) {
    _style = style;
    // The sky, clouds and tiles load the style here once the scenery exists.
    _styleSet = true;
}

}  // namespace roomhop
