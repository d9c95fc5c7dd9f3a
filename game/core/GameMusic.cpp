#include "game/core/GameMusic.h"

#include "game/services/AudioManager.h"

namespace roomhop {

void GameMusic::OnFirstFrame() {
    if (_music.empty()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusic(_music);
}

}  // namespace roomhop
