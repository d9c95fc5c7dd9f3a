// The level's goal and the clear tests of the hero's tower. None of them changes anything.
#include <limits>

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/tower/Boss.h"
#include "game/tower/PlayerController.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkCharacter.h"
#include "game/tower/TowerChunkCharacterPlayer.h"
#include "game/tower/TowerController.h"
#include "game/tower/World.h"

namespace roomhop {

// With no world the goal falls back to MakeAllCouples. A goal value outside the three cases leaves
// the switch and counts as finished.
bool PlayerController::IsFinish() const {
    const World* world = _world.Get();
    switch (world ? world->Goal() : World::GoalType::MakeAllCouples) {
        case World::GoalType::MakeAllCouples:
            return IsNoCouplesLeft();
        case World::GoalType::CleanAllTowers:
            return IsAllTowersClear();
        case World::GoalType::CleanLastTower:
            return IsLastTowerClear();
    }
    return true;
}

// Stops at the first unit that counts. The hero is skipped by pointer, and a unit that is no
// TowerChunkCharacter fails the cast and holds nothing back. Without a tower controller nobody is
// left, so the goal tests built on this come out true.
bool PlayerController::IsCharacterLeft(bool otherSexOnly) const {
    const TowerController* towers = _towerController.Get();
    const TowerChunkCharacterPlayer* hero = _character.Get();
    if (!towers) return false;
    for (const auto& chunk : towers->TowerChunks) {
        if (!chunk) continue;
        for (const auto& unit : chunk->Units) {
            if (!unit || unit.Get() == hero) continue;
            const auto* character = dynamic_cast<const TowerChunkCharacter*>(unit.Get());
            if (!character) continue;
            // With no hero there is no sex to compare, so any character counts even when
            // otherSexOnly is set.
            if (!otherSexOnly || !hero || character->Sex != hero->Sex) return true;
        }
    }
    return false;
}

bool PlayerController::IsNoCouplesLeft() const {
    return !IsCharacterLeft(true);
}

bool PlayerController::IsAllTowersClear() const {
    return !IsCharacterLeft(false);
}

bool PlayerController::IsLastTowerClear() const {
    // Walked tower by tower, every room is asked the same question as for all towers, so the
    // answer is theirs.
    return IsAllTowersClear();
}

bool PlayerController::IsHasBoss() const {
    return GetScene()->FindFirstActive<Boss>() != nullptr;
}

bool PlayerController::IsVerticalClear() const {
    return IsVerticalClear(nullptr);
}

// Judges the current room's tower by unit counts alone: the current room may hold one unit, the
// tower's other rooms none. Counts of 1 here and 0, 0 elsewhere give true; 2 here, or 1 in another
// room, gives false. The room passed as `ignore` is left out, even if it is the current one.
bool PlayerController::IsVerticalClear(const TowerChunk* ignore) const {
    const TowerController* towers = _towerController.Get();
    const TowerChunk* current = CurrentChunk();
    if (!towers || !current) return true;
    for (const auto& chunk : towers->TowerChunks) {
        if (!chunk || chunk.Get() == ignore || chunk->TowerIndex != current->TowerIndex) continue;
        const size_t count = chunk->Units.size();
        if (count > 1) return false;
        if (count == 1 && chunk.Get() != current) return false;
    }
    return true;
}

bool PlayerController::IsIsHighestPlaces() const {
    const TowerController* towers = _towerController.Get();
    const TowerChunk* current = CurrentChunk();
    if (!towers || !current) return false;
    const TowerChunk* highest = nullptr;
    // lowest() is the most negative float; min() is a tiny positive number and would pass over
    // rooms at y = 0 or below.
    float top = std::numeric_limits<float>::lowest();
    for (const auto& chunk : towers->TowerChunks) {
        if (!chunk) continue;
        const float y = chunk->GetTransform().GetPosition().y;
        // The strict comparison lets the first of several rooms at the same height win, so for two
        // top rooms level with each other only the earlier in TowerChunks answers true.
        if (y > top) {
            top = y;
            highest = chunk.Get();
        }
    }
    return highest == current;
}

}  // namespace roomhop
