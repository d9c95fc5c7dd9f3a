#pragma once
// The character a level may end with: the hero's love finale plays on it. Not a unit: it has no
// power and stands in no room.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterType.h"
#include "game/characters/SexType.h"

namespace roomhop {

class CharacterRiggedModel;

class Boss : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<Boss>& f);

    // Null when the catalogue has no record of the boss's kind and sex.
    const std::shared_ptr<const Character>& Data() const { return _data; }
    CharacterType Type() const { return _type; }
    SexType Sex() const { return _sex; }
    CharacterRiggedModel* Model() const { return _model.Get(); }

    // The love animation; a boss without a rigged model sets its animator's "Love" flag instead.
    void Love();
    // Sorting order of the boss's sorting group, if it has one.
    void SetLayer(int i);
    // One of the record's love clips, drawn at random; silent without a record or clips.
    void PlaySound();

protected:
    void OnFirstFrame() override;

private:
    CharacterType _type = CharacterType::Eur;
    SexType _sex = SexType::Male;
    std::shared_ptr<const Character> _data;
    engine::Ref<CharacterRiggedModel> _model;
};

}  // namespace roomhop
