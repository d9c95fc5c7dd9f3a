/*
 * Describes a pair of kinds and answers whether its child can be shown.
 */
#include "game/characters/Couple.h"

namespace roomhop {

// The two template arguments are ignored and _child is not set from them.
Couple::Couple(std::string name, CharacterType t1, CharacterType t2,
               const std::shared_ptr<const engine::Template>&, const std::shared_ptr<const engine::Template>&,
               engine::Color color)
    : _id(std::move(name)), _type1(t1), _type2(t2), _childColor(color) {}

// True for the default baby as well, since GetChild2D falls back to it; Child::Has2D is the
// stricter test.
bool Couple::Has2D(engine::Resources& resources) const {
    return _child && _child->GetChild2D(resources) != nullptr;
}

bool Couple::Has3D(engine::Resources& resources) const {
    return _child && _child->GetChild3D(resources) != nullptr;
}

void Couple::DeclareFields(engine::FieldTable<Couple>& f) {
    f.Field("Id", &Couple::_id)
        .Field("_type1", &Couple::_type1)
        .Field("_type2", &Couple::_type2)
        .Field("_childColor", &Couple::_childColor)
        .Field("_child", &Couple::_child);
}

}  // namespace roomhop
