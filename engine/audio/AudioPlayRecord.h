#pragma once
// One entry of the play log: a clip started on a source. Tests and the state dump read it to
// tell which sounds the game made, when and how loud.
#include <cstdint>
#include <string>

namespace engine {

struct AudioPlayRecord {
    std::string ClipId;      // the clip's resource path ("Game/Audio/ButtonClick"), or its name
    double GameTime = 0;     // scaled seconds since the engine started
    double RealTime = 0;     // real seconds since the engine started
    float Volume = 0;        // at the start: source volume x one-shot scale, 0 when muted
    float LatestVolume = 0;  // follows the source's volume while the sound plays
    float Pitch = 1;
    bool Loop = false;
    bool OneShot = false;
    std::string SourcePath;  // path of the source's scene object
};

}  // namespace engine
