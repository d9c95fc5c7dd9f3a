#pragma once
// The hero's brain in a level. At its first frame it builds the towers with the hero's power,
// puts the hero into its start room and plays the intro pan. The player drags the hero onto a
// room; the drop moves the hero there and starts the consume loop, which meets the room's units
// one after another (a fight with the hero's own sex, love with another, an item or a skin),
// asks the level's goal after each encounter and ends the level with the boss finale, a win or,
// when the hero dies, a loss. An emptied room the hero leaves moves to the tower on the left half
// a second later.
//
// Input is refused while the intro pan runs, while a room is being consumed (busy) and once the
// hero is dead. The consume loop goes on by itself only when every other room of the hero's
// tower is empty; it waits half a second first, and a drop made during that wait supersedes it
// (the waiting loop then ends without meeting anyone), so no unit is ever met twice.
//
// Sits in every level template next to the World and the TowerController. It is the scene's
// ICharacterSelector: the selection window hands it the player's choice.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "game/characters/CharacterType.h"
#include "game/characters/ICharacterSelector.h"
#include "game/characters/SexType.h"

namespace engine {
class SceneObject;
class Template;
}  // namespace engine

namespace roomhop {

struct Character;
class LevelCamera;
class TowerChunk;
class TowerChunkCharacter;
class TowerChunkCharacterPlayer;
class TowerChunkItem;
class TowerController;
class World;

class PlayerController : public engine::Component, public ICharacterSelector {
public:
    using Callback = std::function<void()>;

    bool IsDead() const { return _isDead; }
    // Drops are refused while either holds.
    bool IsBusy() const { return _isBusy; }
    bool IsIntro() const { return _isIntro; }
    TowerChunk* CurrentChunk() const;
    TowerChunkCharacterPlayer* Hero() const { return _character.Get(); }
    // Read by the level checker, which repeats this controller's rules.
    World* GetWorld() const { return _world.Get(); }
    TowerController* GetTowerController() const { return _towerController.Get(); }
    bool IsPreventMovingIfHorizontalNotClear() const { return _preventMovingIfHorizontalNotClear; }

    // The selection window's choice: the hero's kind and sex change (its model stays), the
    // choice is saved and reported, and the intro pan plays again.
    void SelectCharacter(CharacterType t, SexType sex) override;

    // Leaves the current room and enters `chunk`, then consumes whatever room the hero is in.
    void MoveTo(TowerChunk* chunk);
    // The camera follows the hero to its tower once that tower is clear.
    void OwnedChunk();
    bool IsCanReplaceChunk(TowerChunk* last) const;
    void ReplaceChuck(TowerChunk* last);
    engine::Task DestroyingChunk(engine::Ref<TowerChunk> old);
    engine::Task ConsumeChunk();
    engine::Task ShowIntroRoutine();

    // Encounters. Each one calls onEnd when it is over, also after the hero died.
    void Fight(TowerChunkCharacter* a, Callback onEnd);
    void Love(TowerChunkCharacter* a, Callback onEnd);
    void GetItem(TowerChunkItem* b, Callback onEnd);
    void LoveBoss();
    engine::Task FightRoutine(engine::Ref<TowerChunkCharacter> a, Callback onEnd);
    engine::Task LoveRoutine(engine::Ref<TowerChunkCharacter> a, Callback onEnd);
    engine::Task GetItemRoutine(engine::Ref<TowerChunkItem> b, Callback onEnd);
    engine::Task LoveBossRoutine();
    // Ends the level as lost, once.
    void Death();

    // Goal and clear tests; none of them changes anything.
    bool IsFinish() const;
    bool IsHasBoss() const;
    bool IsIsHighestPlaces() const;

    static void DeclareFields(engine::FieldTable<PlayerController>& f);

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void ShowIntro();
    engine::Task BossFinale(TowerChunkCharacterPlayer& hero);
    // The pan from the hero's room to the far end of the level and back.
    void PanIntro(LevelCamera& camera, TowerChunk& current, bool hasBoss);
    void SetBusy(bool a) { _isBusy = a; }
    void OnDragStart();
    void OnDrag(const glm::vec3& p);
    void OnDragEnd();
    void SetAllModes(int mode);

    // The hero goes on by itself: its tower exists, its room holds someone else and every other
    // room of the tower is empty.
    bool ShouldConsumeNext() const;

    void HeroScream();
    void HeroLove();
    void EnemyLove(const Character* aData);
    void EnemyCry(const Character* aData);
    void PlayAttackSound();
    // Waits inside the tasks watch a plain pointer to their flag: an awaited condition that owns
    // something (a shared_ptr) is destroyed twice by the compiler we build with.
    // Plays `key` on `unit` and sets `done` at its action moment (at once for a unit without a
    // model, which has no action moment to wait for).
    static void PlayAction(TowerChunkCharacter& unit, std::string_view key,
                           const std::shared_ptr<bool>& done);
    // Makes the child of the hero and `partner`, saves it, shows it and records the couple.
    void MakeChild(const Character* partner, CharacterType partnerType, const glm::vec3& place);
    engine::SceneObject* SpawnEffect(const std::shared_ptr<const engine::Template>& effect,
                                     const glm::vec3& at, float lifetime,
                                     engine::SceneObject* parent = nullptr);
    engine::SceneObject* SpawnSexEffect(float lifetime);
    // An effect at the hero, carried by its equip holder.
    void WearEffect(const std::shared_ptr<const engine::Template>& effect, float lifetime);
    // Moves the hero and `partner` (when given) into the two seats of a love effect.
    void SeatCouple(engine::SceneObject& effect, engine::Transform& hero, engine::Transform* partner);

    bool IsNoCouplesLeft() const;
    bool IsAllTowersClear() const;
    bool IsLastTowerClear() const;
    bool IsVerticalClear() const;
    bool IsVerticalClear(const TowerChunk* ignore) const;
    bool IsCharacterLeft(bool otherSexOnly) const;

    bool _preventMovingIfHorizontalNotClear = false;
    engine::Ref<TowerChunk> _startChunk;
    engine::Ref<World> _world;
    engine::Ref<TowerController> _towerController;
    engine::Ref<TowerChunk> _currentChunk;
    engine::Ref<TowerChunkCharacterPlayer> _character;
    std::shared_ptr<const engine::Template> _sexEffect;
    bool _isIntro = false;
    bool _isBusy = false;
    bool _isDragged = false;
    engine::Ref<LevelCamera> _camera;
    engine::Ref<TowerChunk> _hightLighTowerChunk;
    // The room the hero is dragged out of, drawn above the others until the drop, since the hero
    // draws inside its room's sorting group and would pass behind the rooms above.
    engine::Ref<TowerChunk> _liftedChunk;
    int32_t _indexPosition = 0;
    bool _isDead = false;
    engine::TaskHandle _showIntro;
    // Counts drops (every MoveTo); a consume loop waiting to go on checks it was not superseded.
    uint32_t _dropSerial = 0;
};

}  // namespace roomhop
