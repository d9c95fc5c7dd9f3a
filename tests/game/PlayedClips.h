#pragma once
// The clips an engine has played so far, by their name below Game/Audio/, for the game tests that
// check which sounds a piece of play made.
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"

namespace roomhop::testing {

inline std::vector<std::string> PlayedClips(engine::Engine& engine) {
    std::vector<std::string> out;
    for (const auto& play : engine.GetAudio().GetRecord())
        out.push_back(play.ClipId.substr(play.ClipId.rfind('/') + 1));
    return out;
}

}  // namespace roomhop::testing
