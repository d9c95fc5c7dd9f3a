#include "game/tower/TowerChunkCharacterAi.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Contact2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/templates/Template.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/SkinRig.h"
#include "game/util/Utils.h"

namespace roomhop {

namespace {
// The worn-item roll draws from 0 to this (exclusive); only a 0 leaves a male bare.
constexpr int WearDrawRange = 100;
}  // namespace

void TowerChunkCharacterAi::DeclareFields(engine::FieldTable<TowerChunkCharacterAi>& f) {
    f.Include<TowerChunkCharacter>();
    f.Field("_wearItems", &TowerChunkCharacterAi::_wearItems)
        .Field("_sexSp", &TowerChunkCharacterAi::_sexSp)
        .Field("_sex", &TowerChunkCharacterAi::_sex);
}

void TowerChunkCharacterAi::CreateCharacter() {
    TowerChunkCharacter::CreateCharacter();

    const auto sexIndex = static_cast<size_t>(Sex);
    if (engine::SpriteRenderer* sign = _sex.Get(); sign && sexIndex < _sexSp.size())
        sign->SetSprite(_sexSp[sexIndex]);

    // Room characters hold a look of their own rather than the hero's stored skin, and every
    // part of the model wears the same one.
    int skin = -1;
    bool first = true;
    for (SkinRig* rig : GetSceneObject().GetComponentsInChildren<SkinRig>(true)) {
        rig->Disable();
        if (first)
            skin = rig->ForceRandom();
        else if (skin >= 0)
            rig->Set(skin);
        first = false;
    }

    const bool wearsItems =
        Sex == SexType::Male && (Type == CharacterType::Eur || Type == CharacterType::Afr);
    if (wearsItems && GetEngine().GetRandom().Range(0, WearDrawRange) > 0 && !_wearItems.empty()) {
        const std::shared_ptr<const engine::Template> item = Utils::RandomElement(_wearItems);
        if (item) Equip(item->GetRoot().GetComponentInChildren<engine::SpriteRenderer>());
    }
}

void TowerChunkCharacterAi::OnContactBegin(const engine::Contact2D& c) {
    const engine::SceneObject* other = c.Other.Get();
    engine::Log::Info("Contact " + GetSceneObject().GetPath() + " with " +
                      (other ? other->GetPath() : "nothing"));
}

}  // namespace roomhop
