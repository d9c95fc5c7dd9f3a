/*
 * Drives the hero from input to encounter. Drag events move the hero and mark rooms, OnDragEnd
 * picks the room and calls MoveTo, and MoveTo changes the current chunk and starts ConsumeChunk,
 * which meets one unit and starts itself again while the tower allows it. The flags _isBusy,
 * _isIntro and _isDead decide whether a drag is heard, and _dropSerial lets a waiting consume task
 * notice a newer move. OnFirstFrame must connect the events and build the towers before its own
 * MoveTo, and the intro is started last.
 */
#include "game/tower/PlayerController.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/TaskWaits.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/Character.h"
#include "game/characters/Characters.h"
#include "game/characters/WindowNewKid.h"
#include "game/core/GameMaster.h"
#include "game/core/LevelMaster.h"
#include "game/progress/Level.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/services/EventParameters.h"
#include "game/tower/Boss.h"
#include "game/tower/DragHandler.h"
#include "game/tower/LevelCamera.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkCharacter.h"
#include "game/tower/TowerChunkCharacterPlayer.h"
#include "game/tower/TowerChunkItem.h"
#include "game/tower/TowerController.h"
#include "game/tower/World.h"
#include "game/ui/WindowManager.h"

namespace roomhop {
namespace {

// Rooms draw at sorting order 0; the one the hero is dragged out of goes above them.
constexpr int DraggedRoomOrder = 1;

// Null when the game master, its database or the catalogue is missing, so callers have to test the
// result.
std::shared_ptr<Characters> CharacterCatalogue() {
    GameMaster* master = GameMaster::Instance();
    DataBase* data = master ? master->GetData() : nullptr;
    return data ? data->LoadData<Characters>() : nullptr;
}

Progress* GameProgress() {
    Profile* profile = GameMaster::GetGameProfile();
    return profile ? &profile->GetProgress() : nullptr;
}

}  // namespace

// The names are the keys of the table, and two differ from their members: "CurrentChunk" and
// "IsDead". _liftedChunk, _showIntro and _dropSerial are left out of it.
void PlayerController::DeclareFields(engine::FieldTable<PlayerController>& f) {
    f.Field("_preventMovingIfHorizontalNotClear", &PlayerController::_preventMovingIfHorizontalNotClear)
        .Field("_startChunk", &PlayerController::_startChunk)
        .Field("_world", &PlayerController::_world)
        .Field("_towerController", &PlayerController::_towerController)
        .Field("CurrentChunk", &PlayerController::_currentChunk)
        .Field("_character", &PlayerController::_character)
        .Field("_sexEffect", &PlayerController::_sexEffect)
        .Field("_isIntro", &PlayerController::_isIntro)
        .Field("_isBusy", &PlayerController::_isBusy)
        .Field("_isDragged", &PlayerController::_isDragged)
        .Field("_camera", &PlayerController::_camera)
        .Field("_hightLighTowerChunk", &PlayerController::_hightLighTowerChunk)
        .Field("_indexPosition", &PlayerController::_indexPosition)
        .Field("IsDead", &PlayerController::_isDead);
}

TowerChunk* PlayerController::CurrentChunk() const {
    return _currentChunk.Get();
}

void PlayerController::OnFirstFrame() {
    // The kid window is made now, hidden, so the first child born does not wait for its template.
    if (WindowManager* windows = WindowManager::Instance()) {
        windows->Show<WindowNewKid>();
        windows->Close<WindowNewKid>(false, true);
    }
    // Blocks drops during the setup. The ConsumeChunk task started by the MoveTo below is what
    // clears it.
    _isBusy = true;

    engine::Scene& scene = *GetScene();
    if (engine::Camera* main = engine::Camera::GetMain(scene))
        _camera = main->GetSceneObject().GetComponentInParent<LevelCamera>();

    TowerChunkCharacterPlayer* hero = _character.Get();
    if (hero) {
        if (roomhop::DragHandler* drag = hero->DragHandler()) {
            drag->OnDragStartEvent.Connect(*this, [this] { OnDragStart(); });
            drag->OnDragEndEvent.Connect(*this, [this] { OnDragEnd(); });
            drag->OnDragEvent.Connect(*this, [this](const glm::vec3& p) { OnDrag(p); });
        }
        const Progress* progress = GameProgress();
        const std::shared_ptr<Characters> characters = CharacterCatalogue();
        // The saved choice is applied only when its id is still found in the catalogue; otherwise
        // the hero keeps the type and sex it came with.
        if (progress && characters && progress->CharacterId()) {
            if (const Character* saved = characters->GetCharacter(*progress->CharacterId()))
                hero->SetCharacter(saved->Type, saved->Sex);
        }
    }

    if (TowerController* towers = _towerController.Get()) {
        // Spawn builds the towers, so it has to run before GetFirst, which is asked only when no
        // start chunk is set. Without a hero the towers are built for power 0.
        towers->Spawn(hero ? hero->Level : 0);
        MoveTo(_startChunk ? _startChunk.Get() : towers->GetFirst());
    } else {
        MoveTo(_startChunk.Get());
    }

    if (LevelCamera* camera = _camera.Get()) {
        if (hero) camera->SetTarget(&hero->GetTransform());
        // Comes after MoveTo, which sets the current chunk. It is still null when there was no
        // room to enter or the room refused the hero.
        if (TowerChunk* current = CurrentChunk())
            camera->MovePlaceX(current->GetTransform().GetPosition().x, true);
        camera->SetUpperLimit(5);
    }
    ShowIntro();
}

// The connected callbacks capture this, so they are cut here, before the controller is gone.
void PlayerController::OnDestroy() {
    TowerChunkCharacterPlayer* hero = _character.Get();
    roomhop::DragHandler* drag = hero ? hero->DragHandler() : nullptr;
    if (!drag) return;
    drag->OnDragStartEvent.Disconnect(*this);
    drag->OnDragEndEvent.Disconnect(*this);
    drag->OnDragEvent.Disconnect(*this);
}

// Stops a routine that is still waiting before starting a new one, so a second call during those
// frames does not lead to two pans.
void PlayerController::ShowIntro() {
    _isIntro = true;
    StopTask(_showIntro);
    _showIntro = StartTask(ShowIntroRoutine());
}

engine::Task PlayerController::ShowIntroRoutine() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    const bool hasBoss = IsHasBoss();
    // Camera and room are read after the two frames, so the pan uses what is current then and not
    // what was there when the intro was asked for.
    LevelCamera* camera = _camera.Get();
    TowerChunk* current = CurrentChunk();
    if (!camera || !current) {
        // No pan means no callback to end the intro, so the flag is cleared here; left set, it
        // would refuse each later drag.
        _isIntro = false;
    } else {
        PanIntro(*camera, *current, hasBoss);
    }
}

void PlayerController::PanIntro(LevelCamera& camera, TowerChunk& current, bool hasBoss) {
    camera.GetTransform().SetPosition({0, 0, -10});

    TowerChunk* last = nullptr;
    // Finds the room with the highest tower index. The comparison is strict, so among rooms of
    // that tower the first in the list is kept.
    if (TowerController* towers = _towerController.Get())
        for (const auto& chunk : towers->TowerChunks)
            if (chunk && (!last || chunk->TowerIndex > last->TowerIndex)) last = chunk.Get();
    // A pan to a neighbouring tower is not worth making: with the hero in tower 0 and the last
    // tower 1, the target becomes the hero's own room. With the last tower 3, or with a boss, the
    // pan goes all the way.
    if (!last || (std::abs(last->TowerIndex - current.TowerIndex) <= 1 && !hasBoss)) last = &current;

    const glm::vec3 from = current.GetTransform().GetPosition();
    glm::vec3 to = last->GetTransform().GetPosition();
    if (hasBoss) to += glm::vec3(5, 0, 0);
    // The callback holds a Ref and not a bare pointer, because the controller may be gone by the
    // time the pan ends.
    camera.ShowIntro(from, to, [self = engine::Ref<PlayerController>(this)] {
        if (PlayerController* controller = self.Get()) controller->_isIntro = false;
    });
}

// The hero changes even when the catalogue has no record for the pair. Saving needs the record,
// since its id is what is stored, and the event needs a loaded level as well.
void PlayerController::SelectCharacter(CharacterType t, SexType sex) {
    if (TowerChunkCharacterPlayer* hero = _character.Get()) hero->SetCharacter(t, sex);
    const std::shared_ptr<Characters> characters = CharacterCatalogue();
    const Character* record = characters ? characters->GetCharacter(t, sex) : nullptr;
    if (record) {
        if (Progress* progress = GameProgress()) progress->SetCharacter(record->Id);
        LevelMaster* master = LevelMaster::Instance();
        if (master && master->Level()) {
            Profile* profile = GameMaster::GetGameProfile();
            EventParameters parameters;
            parameters.Set("Character", record->Id);
            parameters.Set("Name", master->Level()->Id);
            parameters.Set("Number", master->Level()->Number);
            parameters.Set("Loop", profile ? profile->LoadDefault<int32_t>(ProfileVariableType::Loop, 0) : 0);
            GameMaster::SendEvent("select_character", parameters);
        }
    }
    ShowIntro();
}

// Takes an int because the header only forward declares TowerChunk and cannot name its nested
// Mode; the cast back is done here. Null entries in the list are skipped.
void PlayerController::SetAllModes(int mode) {
    TowerController* towers = _towerController.Get();
    if (!towers) return;
    for (const auto& chunk : towers->TowerChunks)
        if (chunk) chunk->SetMode(static_cast<TowerChunk::Mode>(mode));
}

void PlayerController::OnDragStart() {
    // Set before the checks, so a drag begun while busy is marked as not dragging and OnDrag
    // ignores it to its end, even if the hero becomes free halfway.
    _isDragged = !_isBusy;
    if (_isDead || _isIntro || _isBusy) return;
    TowerChunkCharacterPlayer* hero = _character.Get();
    if (!hero) return;
    hero->StartDrag(true);
    // All rooms are set first and the hero's own room after them; the other way round its Select
    // mode would be overwritten.
    SetAllModes(static_cast<int>(TowerChunk::Mode::HighLight));
    if (TowerChunk* current = CurrentChunk()) {
        current->SetMode(TowerChunk::Mode::Select);
        current->SetSort(DraggedRoomOrder);
        // Remembered apart from _currentChunk so that OnDragEnd resets the sorting order of the
        // same room that was raised here.
        _liftedChunk = current;
    }
    // Only tweens of the unit itself (its label count's helpers); its transform keeps its moves.
    GetEngine().GetTweens().Kill(*hero);
}

void PlayerController::OnDrag(const glm::vec3& p) {
    if (_isDead || _isIntro || _isBusy || !_isDragged) return;
    TowerChunkCharacterPlayer* hero = _character.Get();
    const engine::Camera* main = engine::Camera::GetMain(*GetScene());
    if (!hero || !main) return;
    const glm::vec3 w = main->ScreenToWorldPoint(p);
    engine::Transform& heroTransform = hero->GetTransform();
    const glm::vec3 heroPosition = heroTransform.GetPosition();
    const roomhop::DragHandler* drag = hero->DragHandler();
    const glm::vec3 handle = drag ? drag->GetTransform().GetPosition() : heroPosition;
    // Keeps the handle, not the hero's origin, under the pointer. With the hero at (2, 1), the
    // handle at (2, 2) and the pointer at (5, 6) in the world, the hero goes to (5, 5) and the
    // handle lands on (5, 6).
    heroTransform.SetPosition({w.x + (heroPosition.x - handle.x), w.y + (heroPosition.y - handle.y), 0});

    TowerController* towers = _towerController.Get();
    TowerChunk* room = towers ? towers->GetClose(heroTransform.GetPosition()) : nullptr;
    // Modes change only when the nearest room changes. Null counts as a change too: the old room
    // goes back to HighLight and no room is selected.
    if (room == _hightLighTowerChunk.Get()) return;
    if (TowerChunk* previous = _hightLighTowerChunk.Get()) previous->SetMode(TowerChunk::Mode::HighLight);
    _hightLighTowerChunk = room;
    if (room) room->SetMode(TowerChunk::Mode::Select);
}

void PlayerController::OnDragEnd() {
    if (_isDead || _isIntro) return;
    TowerChunkCharacterPlayer* hero = _character.Get();
    if (!hero) return;
    // The drag's visible effects are undone before the busy test, so the hero and the lifted room
    // are put back even when the drop itself is refused.
    hero->StartDrag(false);
    if (TowerChunk* lifted = _liftedChunk.Get()) lifted->SetSort(0);
    _liftedChunk = nullptr;
    const bool busy = _isBusy;
    _isDragged = false;
    if (busy) return;

    TowerController* towers = _towerController.Get();
    if (!towers) return;
    TowerChunk* room = towers->GetClose(hero->GetTransform().GetPosition());
    TowerChunk* current = CurrentChunk();
    // With the drop on floor 3 and the hero on floor 1, lanes 3, 2 and 1 are checked; with the
    // drop on floor 0 the loop does not run at all.
    if (_preventMovingIfHorizontalNotClear && room && current) {
        // Every lane from the drop's floor down to the hero's must be clear; a lower floor has
        // nothing to check.
        for (int i = room->FloorIndex; i >= current->FloorIndex; --i)
            for (TowerChunk* r : towers->GetChunksInLane(i)) {
                bool others = false;
                bool holdsHero = false;
                for (const auto& unit : r->Units) {
                    if (!unit) continue;
                    others = true;
                    if (unit.Get() == hero) holdsHero = true;
                }
                // A room blocks when it holds some unit but not the hero. The hero's own room
                // passes whoever else is in it.
                if (others && !holdsHero) return;
            }
    }
    // Without a room nearby there is no move, and the rooms only return to their usual mode.
    if (room) MoveTo(room);
    SetAllModes(static_cast<int>(TowerChunk::Mode::Usual));
}

// The hero leaves its room before entering the next, which also covers a drop on the room it came
// from. Each call raises _dropSerial first, so a consume task waiting from an earlier move stands
// down.
void PlayerController::MoveTo(TowerChunk* chunk) {
    ++_dropSerial;
    _hightLighTowerChunk = chunk;
    TowerChunkCharacterPlayer* hero = _character.Get();
    if (TowerChunk* current = CurrentChunk(); current && hero) current->Leave(hero);
    if (chunk && hero && chunk->Enter(hero, false)) {
        const engine::Ref<TowerChunk> old = _currentChunk;
        _currentChunk = chunk;
        // One unit in the list means the hero is alone, so this tower may already be clear and the
        // camera may follow at once.
        if (chunk->Units.size() == 1) OwnedChunk();
        // Must come after _currentChunk is updated, since IsCanReplaceChunk counts from the hero's
        // new tower. From tower 2 the old room would go to tower 1.
        if (old.Get() != chunk && IsCanReplaceChunk(old.Get())) StartTask(DestroyingChunk(old));
    }
    // Started even when no room was entered, because this task also clears the busy flag.
    StartTask(ConsumeChunk());
}

void PlayerController::OwnedChunk() {
    TowerChunk* current = CurrentChunk();
    if (!current) return;
    // The camera does not step back by one tower: with _indexPosition at 3, a hero in tower 2
    // leaves it where it is. A tower that is not clear does not move it either.
    if (_indexPosition == current->TowerIndex + 1 || !IsVerticalClear()) return;
    _indexPosition = current->TowerIndex;
    if (LevelCamera* camera = _camera.Get())
        camera->MovePlaceX(current->GetTransform().GetPosition().x, false);
}

bool PlayerController::IsCanReplaceChunk(TowerChunk* last) const {
    const TowerController* towers = _towerController.Get();
    const TowerChunk* current = CurrentChunk();
    return towers && current && towers->IsCanReplaceChunk(last, current->TowerIndex - 1);
}

void PlayerController::ReplaceChuck(TowerChunk* last) {
    TowerController* towers = _towerController.Get();
    const TowerChunk* current = CurrentChunk();
    if (towers && current) towers->ReplaceChuck(last, current->TowerIndex - 1);
}

// The old room is held by Ref, as it may vanish during the wait. ReplaceChuck then reads the
// hero's tower afresh, so a move made meanwhile changes the target.
engine::Task PlayerController::DestroyingChunk(engine::Ref<TowerChunk> old) {
    co_await engine::WaitSeconds(0.5f);
    ReplaceChuck(old.Get());
}

bool PlayerController::ShouldConsumeNext() const {
    const TowerChunk* current = CurrentChunk();
    const TowerController* towers = _towerController.Get();
    // More than one entry means someone besides the hero is listed. The hero's room itself is
    // passed as the one to ignore, because it is expected to be occupied.
    return current && towers && towers->GetTowerByIndex(current->TowerIndex) && current->Units.size() > 1 &&
           IsVerticalClear(current);
}

// Handles one unit per run. Busy is set before the first wait, so no drop gets in between the move
// and the encounter; the goal is tested after the encounter, and a new task is started for the
// next unit.
engine::Task PlayerController::ConsumeChunk() {
    _isBusy = true;
    co_await engine::NextFrame();

    TowerChunkCharacterPlayer* hero = _character.Get();
    TowerChunkUnit* unit = nullptr;
    // The first listed unit that is not the hero is met, so the order of Units is the order of
    // encounters. An empty room leaves unit null, and the run goes straight to the goal test.
    if (TowerChunk* current = CurrentChunk())
        for (const auto& entry : current->Units)
            if (entry && entry.Get() != hero) {
                unit = entry.Get();
                break;
            }

    // One way out at the end: early returns beside live locals are not safe in every compiler's
    // coroutines.
    bool closing = true;
    bool over = false;
    // The encounter's callback shares this flag while the wait watches a plain pointer to it. The
    // local copy keeps the flag alive until the wait is over.
    const auto done = std::make_shared<bool>(false);
    auto* character = dynamic_cast<TowerChunkCharacter*>(unit);
    auto* item = character ? nullptr : dynamic_cast<TowerChunkItem*>(unit);
    if (character && hero) {
        const Callback onEnd = [done] { *done = true; };
        if (character->Sex == hero->Sex)
            StartTask(FightRoutine(character, onEnd));
        else
            StartTask(LoveRoutine(character, onEnd));
        co_await engine::WaitUntil([flag = done.get()] { return *flag; });
        if (_isDead) {
            // After a death the busy flag stays set, and neither the goal test nor the next
            // encounter runs.
            over = true;
        } else if (!IsFinish() && !IsHasBoss()) {
            _isBusy = false;
            OwnedChunk();
            closing = false;
        }
    } else if (item && hero) {
        StartTask(GetItemRoutine(item, [done] { *done = true; }));
        co_await engine::WaitUntil([flag = done.get()] { return *flag; });
        if (_isDead) {
            over = true;
        } else {
            // Busy may be cleared before the goal test because no wait lies between them; a
            // finished level sets it again below before input can arrive.
            _isBusy = false;
            OwnedChunk();
        }
    }

    if (!over && closing) {
        if (IsFinish()) {
            // The level is over: no drop is taken until the next level replaces this one.
            over = true;
            _isBusy = true;
            if (IsHasBoss())
                StartTask(LoveBossRoutine());
            else if (LevelMaster* master = LevelMaster::Instance())
                master->Win(0);
        } else {
            _isBusy = false;
        }
    }

    if (!over && ShouldConsumeNext()) {
        // A drop during this wait starts a consume of its own; this one then stands down, so two
        // loops never meet the same unit.
        const uint32_t serial = _dropSerial;
        co_await engine::WaitSeconds(0.5f);
        // If the wait began at serial 4 and a drop raised it to 5, this task ends here and the
        // drop's own task carries on.
        if (serial == _dropSerial) StartTask(ConsumeChunk());
    }
}

}  // namespace roomhop
