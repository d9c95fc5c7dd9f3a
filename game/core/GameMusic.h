#pragma once
// Plays the game's music through the audio manager (which fades between loops and follows the
// music switch): `_music`, an id below "Game/Audio/", when the game scene begins, then the loop
// of each loaded level's style: `_styleMusic[style]`, or `_music` for a style without one.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class LevelMaster;

class GameMusic final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "GameMusic";

    static void DeclareFields(engine::FieldTable<GameMusic>& f) {
        f.Field("_music", &GameMusic::_music).Field("_styleMusic", &GameMusic::_styleMusic);
    }

    // The loop for a style: its own, else `_music`.
    const std::string& MusicForStyle(int style) const;

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Play(const std::string& id);
    void OnLevelLoaded();

    std::string _music = "GameLoop";
    std::vector<std::string> _styleMusic;
    engine::Ref<LevelMaster> _levelMaster;
};

}  // namespace roomhop
