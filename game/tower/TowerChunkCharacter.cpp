/*
 * Turns a kind and a sex into a visible character and hands later requests on to it. The first
 * frame looks up the record, builds the model if asked to, and only then runs the base step, which
 * draws the outline and the level. Building goes from record to template to an instance under the
 * container, and ends by storing the rigged model in _model. Equipment, animation and knock-out
 * calls reach the model through Model() and check it for null.
 */
#include "game/tower/TowerChunkCharacter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/Characters.h"
#include "game/core/DataBase.h"
#include "game/core/GameMaster.h"

namespace roomhop {

namespace {
// How fast a knocked-out character spins, in degrees a second.
constexpr float KnockOutSpin = 1500;
}  // namespace

void TowerChunkCharacter::DeclareFields(engine::FieldTable<TowerChunkCharacter>& f) {
    f.Include<TowerChunkUnit>();
    // The key "Model" stands for the member _model, so a key and its member need not share a name.
    // Data is not listed because the first frame looks it up from Type and Sex.
    f.Field("Type", &TowerChunkCharacter::Type)
        .Field("Sex", &TowerChunkCharacter::Sex)
        .Field("IsAutoCreateCharacter", &TowerChunkCharacter::IsAutoCreateCharacter)
        .Field("Model", &TowerChunkCharacter::_model)
        .Field("_character", &TowerChunkCharacter::_character);
}

// The chain runs from game master to database to catalogue to record, and a missing link at any
// step ends it with null.
std::shared_ptr<const Character> TowerChunkCharacter::FindCharacter(CharacterType type, SexType sex) {
    GameMaster* master = GameMaster::Instance();
    DataBase* data = master ? master->GetData() : nullptr;
    const std::shared_ptr<Characters> characters = data ? data->LoadData<Characters>() : nullptr;
    if (!characters) return nullptr;
    const Character* record = characters->GetCharacter(type, sex);
    if (!record) return nullptr;
    // This shared_ptr constructor points at the record but counts as an owner of the whole
    // catalogue. Holding one record therefore keeps the catalogue in memory, and the record is
    // never deleted by itself.
    return std::shared_ptr<const Character>(characters, record);
}

void TowerChunkCharacter::OnFirstFrame() {
    Data = FindCharacter(Type, Sex);
    if (IsAutoCreateCharacter) CreateCharacter();
    // The base first frame: the outline, then the level setter with Level.
    TowerChunkUnit::OnFirstFrame();
}

void TowerChunkCharacter::CreateCharacter() {
    if (engine::SceneObject* old = _character.Get()) {
        // Out of the hierarchy at once, so the model lookup below cannot find the old one.
        old->SetActive(false);
        GetScene()->Destroy(*old);
        // Both references are cleared before the new lookup, so a rebuild that stops at one of the
        // errors below leaves Model() null rather than pointing at the old model.
        _character = nullptr;
        _model = nullptr;
    }
    // The record is looked up afresh instead of read from Data, so the build follows the present
    // Type and Sex. Data itself is left as it was.
    const std::shared_ptr<const Character> record = FindCharacter(Type, Sex);
    if (!record) {
        engine::Log::Error("Character not exist " + NameOf(Type) + ":" + NameOf(Sex));
        return;
    }
    const std::shared_ptr<const engine::Template> model = record->Character3D(GetEngine().GetResources());
    if (!model || !_container) {
        engine::Log::Error("Character " + record->Id + " has no model template or no container in " +
                           GetSceneObject().GetPath());
        return;
    }
    _character =
        &engine::Instantiate(*GetScene(), *model, engine::Placement::Under(_container->GetSceneObject()));
    // The label height is measured from the unit's sprites, so this has to wait until the new
    // model is in place.
    SetHeightForLabel();
    _model = GetComponentInChildren<CharacterRiggedModel>();
    // CreateOutline works through Model(), so _model must be set first.
    CreateOutline();
}

// Runs at the end of a build and again from the base first frame, so with IsAutoCreateCharacter
// on, one model can get this call twice.
void TowerChunkCharacter::CreateOutline() {
    if (CharacterRiggedModel* model = Model()) model->AddOutline();
}

void TowerChunkCharacter::Equip(engine::SpriteRenderer* r) {
    if (CharacterRiggedModel* model = Model()) model->Equip(r);
}

void TowerChunkCharacter::GetRiggedPush(const glm::vec3& left) {
    // A tween still moving this transform would compete with the physics body for its position.
    GetEngine().GetTweens().Kill(GetTransform());
    if (CharacterRiggedModel* model = Model()) model->Death();
    auto* body = GetComponent<engine::Body2D>();
    if (!body) body = &GetSceneObject().AddComponent<engine::Body2D>();
    // A body without a shape would not take part in the world: a trigger keeps the flight clear
    // of everything it passes while the contacts are still reported.
    if (!GetComponentInChildren<engine::Collider2D>()) {
        auto& collider = GetSceneObject().AddComponent<engine::CircleCollider2D>();
        collider.SetRadius(0.5f);
        collider.SetTrigger(true);
    }
    body->SetSimulated(true);
    // The flight is two-dimensional, so the z part of the velocity is dropped.
    body->SetVelocity({left.x, left.y});
    body->SetAngularVelocity(KnockOutSpin);
}

// With a model, the callback is handed over to it. Without one, the callback runs inside this
// call, so callers must have their state ready before calling.
void TowerChunkCharacter::PlayAnim(std::string_view name, std::function<void()> onAction) {
    if (CharacterRiggedModel* model = Model()) {
        model->PlayAnim(name, std::move(onAction));
        return;
    }
    // Nothing to play: the caller's sequence goes on at once, as for a key without animation.
    if (onAction) onAction();
}

engine::Transform* TowerChunkCharacter::GetEquip() const {
    const CharacterRiggedModel* model = Model();
    return model ? model->GetEquip() : nullptr;
}

bool TowerChunkCharacter::HasEquip() const {
    const CharacterRiggedModel* model = Model();
    return model && model->HasEquip();
}

void TowerChunkCharacter::ResetAnim() {
    if (CharacterRiggedModel* model = Model()) model->ResetAnim();
}

bool TowerChunkCharacter::HasAnimation(std::string_view name) const {
    const CharacterRiggedModel* model = Model();
    return model && model->HasAnimation(name);
}

}  // namespace roomhop
