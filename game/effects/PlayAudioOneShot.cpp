/*
 * Requests one fixed sound on each enable; when there is no audio manager, the request is dropped
 * rather than queued.
 */
#include "game/effects/PlayAudioOneShot.h"

#include "engine/scene/FieldTable.h"
#include "game/services/AudioManager.h"

namespace roomhop {

void PlayAudioOneShot::DeclareFields(engine::FieldTable<PlayAudioOneShot>& f) {
    f.Field("Audio", &PlayAudioOneShot::Audio);
}

void PlayAudioOneShot::OnEnable() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot("stinky_flies");
}

}  // namespace roomhop
