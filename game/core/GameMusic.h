#pragma once
// Starts the game's music when the game scene begins: the looping clip `_music`, an id below
// "Game/Audio/", through the audio manager (which fades it in and follows the music switch).
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class GameMusic final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "GameMusic";

    static void DeclareFields(engine::FieldTable<GameMusic>& f) { f.Field("_music", &GameMusic::_music); }

protected:
    void OnFirstFrame() override;

private:
    std::string _music = "GameLoop";
};

}  // namespace roomhop
