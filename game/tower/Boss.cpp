/*
 * Looks up the boss's character record and rigged model on the first frame, then uses them to play
 * its love animation and sounds. A missing record, model or sorting group leaves the matching
 * action without effect or on its fallback.
 */
#include "game/tower/Boss.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/services/AudioManager.h"
#include "game/tower/TowerChunkCharacter.h"
#include "game/util/Utils.h"

namespace roomhop {

void Boss::DeclareFields(engine::FieldTable<Boss>& f) {
    f.Field("_type", &Boss::_type).Field("_sex", &Boss::_sex).Field("Model", &Boss::_model);
}

void Boss::OnFirstFrame() {
    _data = TowerChunkCharacter::FindCharacter(_type, _sex);
    if (!_data) engine::Log::Error("Not data for " + NameOf(_type) + ":" + NameOf(_sex));
    // Replaces whatever the "Model" field was loaded with, even by null when no child has one.
    _model = GetComponentInChildren<CharacterRiggedModel>();
}

void Boss::Love() {
    if (CharacterRiggedModel* model = Model()) {
        model->PlayAnim("Love", nullptr);
        return;
    }
    if (auto* animator = GetComponentInChildren<engine::Animator>()) animator->SetBool("Love", true);
}

void Boss::SetLayer(int i) {
    if (auto* group = GetComponentInChildren<engine::SortingGroup>()) group->SetSortingOrder(i);
}

void Boss::PlaySound() {
    // The emptiness test comes first because a random element needs at least one clip to pick
    // from.
    if (!_data || _data->Audio.empty()) return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayOneShot(Utils::RandomElement(_data->Audio));
}

}  // namespace roomhop
