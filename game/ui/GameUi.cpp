/*
 * Fills the level and kids labels from the player's profile, lifts the opening cover and opens
 * windows from its buttons. OnCreate makes the cover opaque before OnFirstFrame starts the fade.
 * OnLoadLevel refreshes both labels, once directly and then on each level-loaded event until
 * OnDestroy disconnects it.
 */
#include "game/ui/GameUi.h"

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/WindowChildrenCollection.h"
#include "game/core/GameMaster.h"
#include "game/core/LevelMaster.h"
#include "game/services/AudioManager.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowSettings.h"

namespace roomhop {

void GameUi::DeclareFields(engine::FieldTable<GameUi>& f) {
    f.Field("_fade", &GameUi::_fade)
        .Field("_levelNumber", &GameUi::_levelNumber)
        .Field("_kidsCount", &GameUi::_kidsCount);
}

void GameUi::OnCreate() {
    if (_fade) _fade->SetColor(engine::Color(0, 0, 0, 1));
    if (GameMaster* master = GameMaster::Instance()) master->Touch();
}

void GameUi::OnFirstFrame() {
    if (LevelMaster* levelMaster = LevelMaster::Instance())
        levelMaster->OnLevelLoadedEvent.Connect(*this, [this] { OnLoadLevel(); });
    // Called directly too, since a level loaded before the connection above would otherwise leave
    // the labels unfilled.
    OnLoadLevel();
    if (engine::Image* fade = _fade.Get()) {
        // The image may be destroyed before the fade completes, so the callback holds a reference
        // it can test.
        engine::Ref<engine::Image> cover(fade);
        GetEngine().GetTweens().Fade(*fade, 0.0f, FadeSeconds).OnComplete([cover] {
            if (cover) cover->SetRaycastTarget(false);
        });
    }
}

void GameUi::OnDestroy() {
    // The level master may already be gone when the scene is torn down, hence the null test.
    if (LevelMaster* levelMaster = LevelMaster::Instance()) levelMaster->OnLevelLoadedEvent.Disconnect(*this);
}

void GameUi::OnLoadLevel() {
    Profile* profile = GameMaster::GetGameProfile();
    // Without a profile the labels keep their present text.
    if (!profile) return;
    if (_levelNumber)
        _levelNumber->SetText("LEVEL " + std::to_string(int64_t{profile->GetProgress().LevelNumber()} + 1));
    if (_kidsCount) _kidsCount->SetText(std::to_string(profile->GetKids()->size()));
}

void GameUi::OnClickSettings() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot("ButtonClick");
    if (WindowManager* manager = WindowManager::Instance()) manager->Show<WindowSettings>();
}

void GameUi::OnClickCollection() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot("ButtonClick");
    if (WindowManager* manager = WindowManager::Instance()) manager->Show<WindowChildrenCollection>();
}

}  // namespace roomhop
