#pragma once
// A unit that carries a character model: it finds its catalogue record by kind and sex, builds
// the record's scene template under its model container and forwards animation, equipment and
// knock-out requests to the rigged model found there. Without a record (or before the model is
// built) the queries answer false or null and the resets do nothing.
#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterType.h"
#include "game/characters/SexType.h"
#include "game/tower/TowerChunkUnit.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace roomhop {

class CharacterRiggedModel;

class TowerChunkCharacter : public TowerChunkUnit {
public:
    static void DeclareFields(engine::FieldTable<TowerChunkCharacter>& f);

    // The rigged model found in the unit once it was built; null before or without one.
    CharacterRiggedModel* Model() const { return _model.Get(); }

    // Attaches a copy of the item's sprite to the model.
    void Equip(engine::SpriteRenderer* r);
    // The knock-out of a defeated character: the dead look, then it flies off along `left`
    // (a velocity) spinning, under gravity.
    virtual void GetRiggedPush(const glm::vec3& left);
    // `onAction` runs at the animation's action moment.
    void PlayAnim(std::string_view name, std::function<void()> onAction);
    engine::Transform* GetEquip() const;
    bool HasEquip() const;
    void ResetAnim();
    bool HasAnimation(std::string_view name) const;
    // Builds (or rebuilds) the model of (Type, Sex); logs and builds nothing without a record.
    virtual void CreateCharacter();
    void CreateOutline() override;

    CharacterType Type = CharacterType::Eur;
    SexType Sex = SexType::Male;
    bool IsAutoCreateCharacter = false;
    // The catalogue record of (Type, Sex); shares the loaded catalogue's ownership.
    std::shared_ptr<const Character> Data;

    // The record of that kind and sex in the loaded catalogue, sharing its ownership; null
    // without one.
    static std::shared_ptr<const Character> FindCharacter(CharacterType type, SexType sex);

protected:
    void OnFirstFrame() override;

    engine::Ref<CharacterRiggedModel> _model;
    engine::Ref<engine::SceneObject> _character;
};

}  // namespace roomhop
