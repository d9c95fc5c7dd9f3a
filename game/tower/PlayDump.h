#pragma once
// Reading a level from outside: the towers by index, their rooms bottom first, and the "play"
// part of the state dump. Everything is found in the scene, never created, so it also answers
// after the quit; nothing here changes the level.
//
//   "play": { "level": {"id", "number"}, "goal": "MakeAllCouples",
//             "hero": {"type", "sex", "skin", "level", "dead", "tower", "floor", "busy", "intro"},
//             "towers": [ {"index": 0, "rooms": [ {"units": [
//                 {"kind": "character", "type": "Eur", "sex": "Female", "level": 3},
//                 {"kind": "item", "operation": "Plus", "level": 2},
//                 {"kind": "skin", "id": "Party", "operation": "Multiply", "level": 2} ]} ]} ],
//             "result": "won" | "lost" | null }
//
// "skin" is the look the hero's model shows; "tower" and "floor" are its room's (null outside
// one); the hero is not listed among its room's units. null when no level with towers is in the
// scene.
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace roomhop {

class TowerChunk;
class TowerSpawner;

class PlayDump {
public:
    // The active tower numbered `index`, or null.
    static TowerSpawner* FindTower(const engine::Scene& scene, int index);
    // Every active tower, by index.
    static std::vector<TowerSpawner*> Towers(const engine::Scene& scene);
    // The tower's rooms bottom first, by their sibling order under its container (what stands
    // where now, whatever floor number a room was given when it was numbered).
    static std::vector<TowerChunk*> Rooms(const TowerSpawner& tower);
    // The room's floor in that order, or -1 when it is not one of the tower's rooms.
    static int FloorOf(const TowerSpawner& tower, const TowerChunk& room);

    // The "play" part of the dump (the shape above), or null.
    static nlohmann::ordered_json Section(const engine::Scene& scene);
};

}  // namespace roomhop
