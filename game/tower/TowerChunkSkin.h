#pragma once
// An item that is also a look for the hero: taking it changes the power like any item and dresses
// the hero in the skin `Id`.
#include <string>

#include "game/tower/TowerChunkItem.h"

namespace roomhop {

class TowerChunkSkin : public TowerChunkItem {
public:
    static void DeclareFields(engine::FieldTable<TowerChunkSkin>& f);

    const std::string& Id() const { return _id; }

private:
    std::string _id;
};

}  // namespace roomhop
