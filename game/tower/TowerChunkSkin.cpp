/*
 * Adds the skin's id to the fields of an item.
 */
#include "game/tower/TowerChunkSkin.h"

namespace roomhop {

void TowerChunkSkin::DeclareFields(engine::FieldTable<TowerChunkSkin>& f) {
    f.Include<TowerChunkItem>().Field("_id", &TowerChunkSkin::_id);
}

}  // namespace roomhop
