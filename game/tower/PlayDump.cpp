/*
 * Builds a JSON picture of the running level by finding active components in the scene and reading
 * them. Section makes the outer object, has HeroJson describe the hero, then walks Towers, the
 * Rooms of each tower and the units of each room. The order given by Towers and Rooms is what the
 * rest relies on: FloorOf numbers a room by its place in Rooms, so the hero's floor is also the
 * position of that room in the dumped list. Nothing is cached between calls, so each one reflects
 * the scene as it stands.
 */
#include "game/tower/PlayDump.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/SkinRig.h"
#include "game/core/LevelMaster.h"
#include "game/progress/Level.h"
#include "game/tower/PlayerController.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkCharacter.h"
#include "game/tower/TowerChunkCharacterPlayer.h"
#include "game/tower/TowerChunkItem.h"
#include "game/tower/TowerChunkSkin.h"
#include "game/tower/TowerController.h"
#include "game/tower/TowerSpawner.h"
#include "game/tower/World.h"

namespace roomhop {
namespace {

using Json = nlohmann::ordered_json;

// Looks the value up in the enum's name table. A value without an entry comes out as its number,
// so a reader of the dump must accept a string or an integer here.
template <class E>
Json EnumText(E value) {
    for (const auto& e : engine::EnumNames<E>::Values)
        if (e.Value == value) return std::string(e.Name);
    return static_cast<int64_t>(value);
}

// The skin test must come before the item test: GetItemRoutine reaches skins through an item
// pointer, so a skin would pass the item cast too and lose its id.
Json UnitJson(const TowerChunkUnit& unit) {
    Json out;
    if (const auto* skin = dynamic_cast<const TowerChunkSkin*>(&unit)) {
        out["kind"] = "skin";
        out["id"] = skin->Id();
        out["operation"] = EnumText(skin->Operation());
    } else if (const auto* item = dynamic_cast<const TowerChunkItem*>(&unit)) {
        out["kind"] = "item";
        out["operation"] = EnumText(item->Operation());
    } else if (const auto* character = dynamic_cast<const TowerChunkCharacter*>(&unit)) {
        out["kind"] = "character";
        out["type"] = NameOf(character->Type);
        out["sex"] = NameOf(character->Sex);
    } else {
        out["kind"] = "unit";
    }
    out["level"] = unit.Level;
    return out;
}

Json HeroJson(const engine::Scene& scene, const PlayerController* player) {
    const TowerChunkCharacterPlayer* hero = player ? player->Hero() : nullptr;
    // Without a controller, or when it holds no hero, the first active hero in the scene is
    // described instead. With no controller, "dead", "busy" and "intro" are false and "tower" and
    // "floor" stay null.
    if (!hero) hero = scene.FindFirstActive<TowerChunkCharacterPlayer>();
    if (!hero) return nullptr;
    Json out;
    out["type"] = NameOf(hero->Type);
    out["sex"] = NameOf(hero->Sex);
    // Model, rig and current skin may each be missing; a gap in the chain gives a null "skin".
    const SkinRig* rig = hero->Model() ? hero->Model()->Skin() : nullptr;
    const SkinRig::SkinObject* look = rig ? rig->CurrentSkin() : nullptr;
    out["skin"] = look ? Json(look->Name) : Json(nullptr);
    out["level"] = hero->Level;
    out["dead"] = player && player->IsDead();
    out["tower"] = nullptr;
    out["floor"] = nullptr;
    // The first tower that holds the room wins. A room standing third from the bottom gives floor
    // 2.
    if (const TowerChunk* room = player ? player->CurrentChunk() : nullptr)
        for (const TowerSpawner* tower : PlayDump::Towers(scene))
            if (const int floor = PlayDump::FloorOf(*tower, *room); floor >= 0) {
                out["tower"] = tower->Index;
                out["floor"] = floor;
                break;
            }
    out["busy"] = player && player->IsBusy();
    // Drops are refused while the intro pan runs too.
    out["intro"] = player && player->IsIntro();
    return out;
}

}  // namespace

std::vector<TowerSpawner*> PlayDump::Towers(const engine::Scene& scene) {
    std::vector<TowerSpawner*> towers;
    for (TowerSpawner* tower : scene.FindAll<TowerSpawner>())
        if (tower->IsActiveAndEnabled()) towers.push_back(tower);
    // Stable: two towers given one number keep their scene order.
    std::stable_sort(towers.begin(), towers.end(),
                     [](const TowerSpawner* a, const TowerSpawner* b) { return a->Index < b->Index; });
    return towers;
}

// When two towers share an index, the stable sort makes this return the one that comes first in
// the scene.
TowerSpawner* PlayDump::FindTower(const engine::Scene& scene, int index) {
    for (TowerSpawner* tower : Towers(scene))
        if (tower->Index == index) return tower;
    return nullptr;
}

std::vector<TowerChunk*> PlayDump::Rooms(const TowerSpawner& tower) {
    std::vector<TowerChunk*> rooms;
    const engine::Transform* container = tower.Container();
    if (!container) return rooms;
    for (const auto& child : container->GetSceneObject().GetChildren()) {
        // A room waiting for destruction can still be among the children. Counting it would raise
        // the floor of each room above it by one.
        if (child->IsDestroyPending() || !child->IsActiveInHierarchy()) continue;
        if (TowerChunk* room = child->GetComponent<TowerChunk>()) rooms.push_back(room);
    }
    return rooms;
}

// Compares addresses, so only the very same room object matches.
int PlayDump::FloorOf(const TowerSpawner& tower, const TowerChunk& room) {
    const std::vector<TowerChunk*> rooms = Rooms(tower);
    const auto it = std::find(rooms.begin(), rooms.end(), &room);
    return it == rooms.end() ? -1 : static_cast<int>(it - rooms.begin());
}

nlohmann::ordered_json PlayDump::Section(const engine::Scene& scene) {
    if (!scene.FindFirstActive<TowerController>()) return nullptr;
    Json out;
    const LevelMaster* master = scene.FindFirstActive<LevelMaster>();
    const std::shared_ptr<roomhop::Level> level = master ? master->Level() : nullptr;
    out["level"] = level ? Json{{"id", level->Id}, {"number", level->Number}} : Json(nullptr);
    const World* world = scene.FindFirstActive<World>();
    out["goal"] = world ? EnumText(world->Goal()) : Json(nullptr);
    out["hero"] = HeroJson(scene, scene.FindFirstActive<PlayerController>());

    // Starting from an explicit array keeps an empty list as [] in the dump; a default Json would
    // come out as null.
    Json towers = Json::array();
    for (const TowerSpawner* tower : Towers(scene)) {
        Json rooms = Json::array();
        for (const TowerChunk* room : Rooms(*tower)) {
            Json units = Json::array();
            for (const auto& ref : room->Units)
                if (const TowerChunkUnit* unit = ref.Get(); unit && !unit->IsHero())
                    units.push_back(UnitJson(*unit));
            rooms.push_back({{"units", std::move(units)}});
        }
        towers.push_back({{"index", tower->Index}, {"rooms", std::move(rooms)}});
    }
    out["towers"] = std::move(towers);
    // Stays null until the level master reports the end.
    out["result"] = master && master->IsEnd() ? Json(master->IsWon() ? "won" : "lost") : Json(nullptr);
    return out;
}

}  // namespace roomhop
