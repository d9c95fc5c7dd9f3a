#pragma once
// The tower level the benchmarks share: 6 towers of 8 rooms, every room occupied (two towers
// built at random when the level starts), the hero's controller and the shipped rooms, units and
// hero, in a game scene of its own (a temporary asset overlay and data folder).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/SdlRenderBackend.h"
#include "engine/platform/SdlVideo.h"
#include "engine/runtime/Engine.h"
#include "engine/templates/Template.h"

namespace engine {
class SceneObject;
}

namespace roomhop::bench {

class TowerLevel {
public:
    // The game scene (camera, level master) instantiated and one frame run; no level yet.
    TowerLevel();
    ~TowerLevel();
    TowerLevel(const TowerLevel&) = delete;
    TowerLevel& operator=(const TowerLevel&) = delete;

    // The level instantiated and its first frame run.
    engine::SceneObject& Build();
    // An offscreen video of width x height and the SDL back end over it, the engine's screen set
    // to that size (the caller attaches the back end, or a wrapper of it); false, with `error`,
    // where no offscreen video opens.
    bool OpenOffscreen(int width, int height, std::unique_ptr<engine::SdlVideo>& video,
                       std::unique_ptr<engine::SdlRenderBackend>& backend, std::string& error);

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<const engine::Template> level;

private:
    std::filesystem::path _dir;
};

}  // namespace roomhop::bench
