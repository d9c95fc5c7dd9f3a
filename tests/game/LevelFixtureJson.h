#pragma once
// Pieces of fixture levels written by the tower-play tests and benchmarks: the game scene they
// open (a main camera with its level camera, the level master with the shipped effects and the
// outline controller), and
// the hero with its controller bound to the level's World and Towers objects.
#include <string>

#include <nlohmann/json.hpp>

namespace roomhop::testing {

inline std::string LevelSceneJson(double orthographicSize) {
    return R"({"name": "Game", "children": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": )" +
           std::to_string(orthographicSize) + R"(},
                            {"type": "LevelCamera", "_camera": {"ref": "Main Camera", "component": "Camera"}}]},
            {"name": "LevelMaster", "components": [{"type": "LevelMaster",
              "_confettiTemplate": {"asset": "Game/Prefabs/Effects/Confetti"},
              "_hitEffectTemplate": {"asset": "Game/Prefabs/Effects/HitEffect"},
              "_getItemEffectTemplate": {"asset": "Game/Prefabs/Effects/GetItemEffect"},
              "_destroyWallEffectTemplate": {"asset": "Game/Prefabs/Effects/DestroyWallEffect"},
              "_wearSkinEffectTemplate": {"asset": "Game/Prefabs/Effects/WearSkinEffect"},
              "_badItemEffectTemplate": {"asset": "Game/Prefabs/Effects/BadItemEffect"}}]},
            {"name": "OutlineController", "components": [{"type": "OutlineController"}]}]})";
}

// The shipped hero at `heroLevel` and a PlayerController driving it, appended to a level's
// children (which hold "World" and "Towers").
inline void AddHeroAndPlayer(nlohmann::json& children, int heroLevel) {
    children.push_back({{"name", "Hero"},
                        {"template", "Game/Prefabs/Units/Hero"},
                        {"set", {{"TowerChunkCharacterPlayer", {{"Level", heroLevel}}}}}});
    children.push_back({{"name", "Player"},
                        {"components",
                         {{{"type", "PlayerController"},
                           {"_world", {{"ref", "World"}, {"component", "World"}}},
                           {"_towerController", {{"ref", "Towers"}, {"component", "TowerController"}}},
                           {"_character", {{"ref", "Hero"}, {"component", "TowerChunkCharacterPlayer"}}},
                           {"_sexEffect", {{"asset", "Game/Prefabs/Effects/SexEffect"}}}}}}});
}

}  // namespace roomhop::testing
