#pragma once
// The script verb {"do": "drag_hero", "tower": T, "floor": F}: a player's drag of the hero onto
// the room on floor F (bottom first) of tower T, through the real pointer path. The step presses
// on the hero's collider; a ScriptedDrag carrier on a temporary object then moves the pointer in
// a straight line to the room over MoveFrames frames and releases it in the frame after, and
// removes its object. The frames are counted, not timed, so a paused game is dragged too.
//
// Frames, counting the one the step runs before as 0: the press in 0, moves in 1..MoveFrames,
// the release in MoveFrames + 1. Each move is aimed again through the camera of its frame, as
// the camera follows the hero while it is dragged.
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace engine {
class Engine;
}

namespace roomhop {

class TowerChunk;
class TowerChunkCharacterPlayer;

class ScriptedDrag : public engine::Component {
public:
    static constexpr const char* Verb = "drag_hero";
    static constexpr int MoveFrames = 10;

    // When the script loads: "tower" and "floor" are whole numbers >= 0. An error or "".
    static std::string Check(const nlohmann::json& step);
    // When the step runs: finds the hero and the room, presses and starts the carrier. An error
    // ("no hero in the scene", "no tower T", "tower T has no floor F") or "".
    static std::string Run(engine::Engine& engine, const nlohmann::json& step);

    // Starts the moves from the world point pressed at towards `room`.
    void Begin(TowerChunkCharacterPlayer& hero, TowerChunk& room, const glm::vec3& pressedWorld);

private:
    engine::Task Carry();
    // Where the pointer must be, in the world, for the drop to land in the room: the hero keeps
    // its offset to its drag handler while dragged, and a room is chosen by the hero's position.
    bool Target(glm::vec3& world) const;
    bool ToScreen(const glm::vec3& world, glm::vec2& screen) const;

    engine::Ref<TowerChunkCharacterPlayer> _hero;
    engine::Ref<TowerChunk> _room;
    glm::vec3 _from{0};
    glm::vec2 _last{0};
};

}  // namespace roomhop
