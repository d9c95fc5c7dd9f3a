#pragma once
// One pair of kinds (unordered; both may be the same) and the child it has. A record of the
// couples catalogue; its Id is the record's name.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/resources/Resources.h"
#include "game/characters/CharacterType.h"
#include "game/characters/Child.h"
#include "game/core/Data.h"

namespace roomhop {

class Couple : public Data {
public:
    Couple() = default;
    // `child` and `childUi` are not kept: the child comes from the catalogue.
    Couple(std::string name, CharacterType t1, CharacterType t2,
           const std::shared_ptr<const engine::Template>& child,
           const std::shared_ptr<const engine::Template>& childUi, engine::Color color);

    const std::string& Id() const { return _id; }
    CharacterType Type1() const { return _type1; }
    CharacterType Type2() const { return _type2; }
    const std::shared_ptr<Child>& GetChild() const { return _child; }
    void SetChild(std::shared_ptr<Child> kidD) { _child = std::move(kidD); }

    // False without a child; else whether its template (own or default) is there.
    bool Has2D(engine::Resources& resources) const;
    bool Has3D(engine::Resources& resources) const;

    static void DeclareFields(engine::FieldTable<Couple>& f);

private:
    std::string _id;
    CharacterType _type1 = CharacterType::Eur;
    CharacterType _type2 = CharacterType::Eur;
    engine::Color _childColor;  // carried with the record; nothing reads it
    std::shared_ptr<Child> _child;
};

}  // namespace roomhop
