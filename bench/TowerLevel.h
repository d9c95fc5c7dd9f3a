#pragma once
// The tower level the benchmarks share: 6 towers of 8 rooms, every room occupied (two towers
// built at random when the level starts), the hero's controller and the shipped rooms, units and
// hero, in a game scene of its own (a temporary asset overlay and data folder).
#include <filesystem>
#include <memory>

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

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<const engine::Template> level;

private:
    std::filesystem::path _dir;
};

}  // namespace roomhop::bench
