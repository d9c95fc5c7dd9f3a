#include "game/ui/WindowLevelFailed.h"

#include <utility>

#include "game/services/AudioManager.h"

namespace roomhop {

void WindowLevelFailed::Init(std::function<void()> pu) {
    _onClose = std::move(pu);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayOneShot("You_Lose");
        audio->PlayOneShot("hero_cry");
    }
}

void WindowLevelFailed::OnClickNext() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot("ButtonClick");
    // A copy: the action may show this window again and replace the stored one while it runs.
    if (const std::function<void()> action = _onClose) action();
    if (WindowManager* manager = WindowManager::Instance()) manager->Close(this, true, true);
}

}  // namespace roomhop
