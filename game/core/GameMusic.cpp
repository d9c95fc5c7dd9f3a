/*
 * Chooses which loop plays: it connects to the level master on the first frame, and each loaded
 * level then selects music by its style.
 */
#include "game/core/GameMusic.h"

#include "game/core/LevelMaster.h"
#include "game/progress/Level.h"
#include "game/services/AudioManager.h"

namespace roomhop {

// With `_styleMusic` {"A", ""}, style 0 gives "A", while 1 (empty), 2 (past the end) and -1 all
// give `_music`.
const std::string& GameMusic::MusicForStyle(int style) const {
    if (style >= 0 && static_cast<size_t>(style) < _styleMusic.size() && !_styleMusic[style].empty())
        return _styleMusic[style];
    return _music;
}

void GameMusic::OnFirstFrame() {
    LevelMaster* master = LevelMaster::Instance();
    if (master) {
        // Kept so that OnDestroy can disconnect without a new search.
        _levelMaster = master;
        master->OnLevelLoadedEvent.Connect(*this, [this] { OnLevelLoaded(); });
    }
    // A level already loaded (the level master started first) picks its own loop at once.
    if (master && master->Level())
        OnLevelLoaded();
    else
        Play(_music);
}

void GameMusic::OnDestroy() {
    if (LevelMaster* master = _levelMaster.Get()) master->OnLevelLoadedEvent.Disconnect(*this);
}

void GameMusic::OnLevelLoaded() {
    const LevelMaster* master = _levelMaster.Get();
    if (!master || !master->Level()) return;
    Play(MusicForStyle(master->Level()->Style));
}

void GameMusic::Play(const std::string& id) {
    // An empty id makes no request, leaving the audio manager as it was.
    if (id.empty()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusic(id);
}

}  // namespace roomhop
