// The encounters of the hero controller: fights, love, items and skins, the boss finale and the
// hero's death. Every wait is in game seconds, so a paused game holds them.
#include <memory>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/TaskWaits.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/Character.h"
#include "game/characters/Couples.h"
#include "game/characters/WindowNewKid.h"
#include "game/core/GameMaster.h"
#include "game/core/LevelMaster.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/services/AudioManager.h"
#include "game/tower/Boss.h"
#include "game/tower/LevelCamera.h"
#include "game/tower/PlayerController.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkCharacter.h"
#include "game/tower/TowerChunkCharacterPlayer.h"
#include "game/tower/TowerChunkItem.h"
#include "game/tower/TowerChunkSkin.h"
#include "game/ui/WindowManager.h"
#include "game/util/Utils.h"

namespace roomhop {
namespace {

// Knock-outs fly off at ten units a second: the hero to the left, a loser to the right.
constexpr glm::vec3 PushHero{-10, 0, 0};
constexpr glm::vec3 PushLoser{10, 0, 0};

// An empty id or a missing audio manager means silence, so callers pass on what they have without
// testing it.
void PlayOneShot(const std::string& id) {
    if (id.empty()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(id);
}

// The list is tested first because a random element can only be taken from one that has some.
void PlayRandomClip(const Character* record) {
    if (record && !record->Audio.empty()) PlayOneShot(Utils::RandomElement(record->Audio));
}

// Takes the getter as a member pointer, so the missing master is handled in one place. The
// fallback is static because a reference is returned, and SpawnEffect does nothing when given an
// empty template.
const LevelMaster::TemplateAsset& EffectOf(const LevelMaster::TemplateAsset& (LevelMaster::*which)() const) {
    static const LevelMaster::TemplateAsset none;
    LevelMaster* master = LevelMaster::Instance();
    return master ? (master->*which)() : none;
}

}  // namespace

void PlayerController::HeroScream() {
    PlayOneShot("hero_scream");
}

void PlayerController::HeroLove() {
    const TowerChunkCharacterPlayer* hero = _character.Get();
    PlayRandomClip(hero ? hero->Data.get() : nullptr);
}

void PlayerController::EnemyLove(const Character* aData) {
    PlayRandomClip(aData);
}

void PlayerController::EnemyCry(const Character* aData) {
    if (!aData) return;
    // Both limits belong to the smaller class: size 1.5 plays scream_1, 2.5 plays scream_2, and
    // anything larger plays scream_3.
    const int n = aData->Size <= 1.5f ? 1 : aData->Size <= 2.5f ? 2 : 3;
    PlayOneShot("scream_" + std::to_string(n));
}

void PlayerController::PlayAttackSound() {
    PlayOneShot("attack_" + std::to_string(GetEngine().GetRandom().Range(1, 4)));
}

void PlayerController::PlayAction(TowerChunkCharacter& unit, std::string_view key,
                                  const std::shared_ptr<bool>& done) {
    // No animation will report back for a unit without a model, so the flag is set at once;
    // otherwise the routine waiting on it would never go on.
    if (!unit.Model()) {
        *done = true;
        return;
    }
    unit.PlayAnim(key, [done] { *done = true; });
}

// Returns null without a template. The copy is already scheduled for destruction when it is
// returned, so a caller that needs it after a wait should hold it by Ref.
engine::SceneObject* PlayerController::SpawnEffect(const std::shared_ptr<const engine::Template>& effect,
                                                   const glm::vec3& at, float lifetime,
                                                   engine::SceneObject* parent) {
    if (!effect) return nullptr;
    engine::Scene& scene = *GetScene();
    engine::SceneObject& copy =
        engine::Instantiate(scene, *effect, engine::Placement::At(at, std::nullopt, parent));
    scene.Destroy(copy, lifetime);
    return &copy;
}

engine::SceneObject* PlayerController::SpawnSexEffect(float lifetime) {
    const TowerChunkCharacterPlayer* hero = _character.Get();
    return SpawnEffect(_sexEffect, hero ? hero->GetTransform().GetPosition() : glm::vec3(0), lifetime);
}

// The first child of the effect carries the seats: its child 0 takes the hero and its child 1 the
// partner. An effect with no such child, or with too few seats, leaves the unit where it is.
void PlayerController::SeatCouple(engine::SceneObject& effect, engine::Transform& hero,
                                  engine::Transform* partner) {
    engine::Transform& root = effect.GetTransform();
    engine::Transform* seats = root.GetChildCount() > 0 ? root.GetChild(0) : nullptr;
    if (!seats) return;
    engine::TweenManager& tweens = GetEngine().GetTweens();
    const auto sit = [&](engine::Transform& who, int index) {
        if (seats->GetChildCount() <= index) return;
        who.SetParent(seats->GetChild(index), true);
        // The seat is now the parent, so local zero is its centre; the unit slides there in 0.2 s.
        tweens.LocalMove(who, glm::vec3(0), 0.2f);
    };
    sit(hero, 0);
    if (partner) sit(*partner, 1);
}

// The flag is set before the level master is told and guards against a second call, so Loose is
// called once. ConsumeChunk reads the flag after the encounter to learn how it ended.
void PlayerController::Death() {
    if (_isDead) return;
    _isDead = true;
    if (LevelMaster* master = LevelMaster::Instance()) master->Loose();
}

// Only starts the routine and returns; the outcome is known when onEnd runs.
void PlayerController::Fight(TowerChunkCharacter* a, Callback onEnd) {
    StartTask(FightRoutine(a, std::move(onEnd)));
}

void PlayerController::Love(TowerChunkCharacter* a, Callback onEnd) {
    StartTask(LoveRoutine(a, std::move(onEnd)));
}

void PlayerController::GetItem(TowerChunkItem* b, Callback onEnd) {
    StartTask(GetItemRoutine(b, std::move(onEnd)));
}

void PlayerController::LoveBoss() {
    StartTask(LoveBossRoutine());
}

// The action moment of the attack decides when the blow lands: the flag set by PlayAction releases
// the wait, and the push, sounds and level change follow. The unit is held by Ref and tested again
// after each wait, because it may be gone by then.
engine::Task PlayerController::FightRoutine(engine::Ref<TowerChunkCharacter> a, Callback onEnd) {
    // One way out at the end: early returns beside live locals are not safe in every compiler's
    // coroutines.
    TowerChunkCharacterPlayer* hero = _character.Get();
    const auto done = std::make_shared<bool>(false);
    // The hero must be strictly stronger. At level 5 it beats a 4 and becomes 9, but it falls to
    // another 5.
    if (hero && a && a->Level < hero->Level) {
        PlayAction(*hero, hero->HasEquip() ? "AttackEquip" : "Attack", done);
        PlayAttackSound();
        co_await engine::WaitUntil([flag = done.get()] { return *flag; });
        if (a) {
            EnemyCry(a->Data.get());
            a->HideLevel();
            hero->AddLevel(a->Level, false);
            a->GetRiggedPush(PushLoser);
            const glm::vec3 at = a->GetTransform().GetPosition() + glm::vec3(0, 1, 0);
            if (engine::SceneObject* hit = SpawnEffect(EffectOf(&LevelMaster::HitEffectTemplate), at, 2)) {
                // The burst draws just behind the loser.
                const engine::SortingGroup* own = a->SortingGroup();
                // Both sorting groups are needed to place the burst, so without either one it
                // keeps the order of its template.
                if (auto* group = hit->GetComponentInChildren<engine::SortingGroup>(); group && own)
                    group->SetSortingOrder(own->GetSortingOrder() - 1);
            }
        }
        // Gives the push a second to be seen before the loser is removed.
        co_await engine::WaitSeconds(1);
        hero->ResetAnim();
        if (a) {
            // The loser is taken out of the room's list before it is destroyed, so the next
            // ConsumeChunk does not pick it and the room can count as empty.
            if (TowerChunk* current = CurrentChunk()) current->Leave(a.Get());
            GetScene()->Destroy(a->GetSceneObject());
        }
    } else if (hero && a) {
        // The stronger or equal unit strikes. The hero falls at the action moment of that attack,
        // and the level is lost two seconds later.
        PlayAction(*a, "Attack", done);
        PlayAttackSound();
        co_await engine::WaitUntil([flag = done.get()] { return *flag; });
        HeroScream();
        hero->GetRiggedPush(PushHero);
        co_await engine::WaitSeconds(2);
        // Runs before onEnd, so the waiting ConsumeChunk already sees the hero as dead when it
        // wakes.
        Death();
    }
    // Reached on each path, also when the hero or the unit was missing from the start;
    // ConsumeChunk would stay busy for good without this call.
    if (onEnd) onEnd();
}

engine::Task PlayerController::LoveRoutine(engine::Ref<TowerChunkCharacter> a, Callback onEnd) {
    TowerChunkCharacterPlayer* hero = _character.Get();
    const auto done = std::make_shared<bool>(false);
    // Power is tested as in a fight, with the cases swapped: an equal or stronger partner strikes
    // the hero down, and only a weaker one can be loved.
    if (hero && a && a->Level >= hero->Level) {
        PlayAction(*a, "Attack", done);
        PlayAttackSound();
        co_await engine::WaitUntil([flag = done.get()] { return *flag; });
        HeroScream();
        if (a) SpawnEffect(EffectOf(&LevelMaster::HitEffectTemplate), a->GetTransform().GetPosition(), 2);
        hero->GetRiggedPush(PushHero);
        co_await engine::WaitSeconds(2);
        Death();
    } else if (hero && a) {
        if (a->Model()) a->PlayAnim("Love", nullptr);
        if (hero->Model()) hero->PlayAnim("Love", nullptr);
        EnemyLove(a->Data.get());
        HeroLove();
        a->HideLevel();
        co_await engine::WaitSeconds(1);

        engine::SceneObject* effect = SpawnSexEffect(2.1f);
        // The effect is held by Ref because its position is wanted again after a wait; the plain
        // pointer is used only before that.
        const engine::Ref<engine::SceneObject> e = effect;
        PlayOneShot("Sex");
        engine::Transform& heroTransform = hero->GetTransform();
        // Parent and position are taken before SeatCouple changes them, so that the hero can be
        // put back exactly where it stood.
        const engine::Ref<engine::Transform> heroParent = heroTransform.GetParent();
        const glm::vec3 heroPosition = heroTransform.GetPosition();
        if (effect) SeatCouple(*effect, heroTransform, a ? &a->GetTransform() : nullptr);
        // The partner's power is added while it still exists: a hero of 5 with a partner of 3 goes
        // on with 8.
        if (a) hero->AddLevel(a->Level, false);
        co_await engine::WaitSeconds(1);

        // Both the partner and the effect may be gone after the wait. The type then falls back to
        // Eur and the place to where the hero stood.
        MakeChild(a ? a->Data.get() : nullptr, a ? a->Type : CharacterType::Eur,
                  e ? e->GetTransform().GetPosition() : heroPosition);
        co_await engine::WaitSeconds(1);

        // Out of the effect before it goes (0.1 s later).
        heroTransform.SetParent(heroParent.Get(), true);
        heroTransform.SetPosition(heroPosition);
        if (a) {
            // As in a fight, the partner leaves the room's list before its object is destroyed.
            if (TowerChunk* current = CurrentChunk()) current->Leave(a.Get());
            GetScene()->Destroy(a->GetSceneObject());
        }
        hero->ResetAnim();
        // The hero stays busy for these two seconds, since onEnd comes after them.
        co_await engine::WaitSeconds(2);
    }
    if (onEnd) onEnd();
}

// Follows the chain from database to couples to the pair's child, and does nothing if a link is
// missing: no save, no window and no record of the couple. The partner record may be null, because
// the child is chosen by type alone.
void PlayerController::MakeChild(const Character* partner, CharacterType partnerType,
                                 const glm::vec3& place) {
    const TowerChunkCharacterPlayer* hero = _character.Get();
    GameMaster* master = GameMaster::Instance();
    DataBase* data = master ? master->GetData() : nullptr;
    const std::shared_ptr<Couples> couples = data ? data->LoadData<Couples>() : nullptr;
    const Couple* couple = couples && hero ? couples->GetCoupleOrFallback(hero->Type, partnerType) : nullptr;
    const std::shared_ptr<const Child> child = couple ? couple->GetChild() : nullptr;
    if (!child) return;

    // The child is saved before anything is shown, so the save does not depend on the window or
    // the level master being there.
    if (Profile* profile = GameMaster::GetGameProfile()) profile->SaveKid(child->Id());
    LevelMaster* level = LevelMaster::Instance();
    if (level) level->ShotWinConfetty();
    if (WindowManager* windows = WindowManager::Instance())
        if (WindowNewKid* window = windows->Show<WindowNewKid>()) window->Init(child, place, false);
    if (level) level->Love(hero ? hero->Data.get() : nullptr, partner, child);
}

// The level changes first, and the new value then decides between the fall and the reward. A skin
// comes through here too, so its operation changes the hero's level like that of an item.
engine::Task PlayerController::GetItemRoutine(engine::Ref<TowerChunkItem> b, Callback onEnd) {
    TowerChunkCharacterPlayer* hero = _character.Get();
    using Operation = TowerChunkItem::OperationType;
    const Operation operation = b ? b->Operation() : Operation::Plus;
    if (hero && b) {
        // For a hero at 6, Multiply by 2 gives 12, Plus 2 gives 8 and Minus 7 gives -1, which
        // leads to the fall below.
        switch (operation) {
            case Operation::Multiply:
                hero->SetLevel(hero->Level * b->Level, false);
                break;
            case Operation::Minus:
                if (hero->Model()) hero->PlayAnim("Cry", nullptr);
                hero->AddLevel(-b->Level, false);
                break;
            case Operation::Plus:
                hero->AddLevel(b->Level, false);
                break;
        }
        PlayOneShot(b->AudioTake());
    }
    TowerChunk* current = CurrentChunk();
    engine::SceneObject* room = current ? &current->GetSceneObject() : nullptr;
    const glm::vec3 itemPosition = b ? b->GetTransform().GetPosition() : glm::vec3(0);
    // Zero is already fatal: a hero at 3 that takes Minus 3 falls.
    if (hero && b && hero->Level <= 0) {
        SpawnEffect(EffectOf(&LevelMaster::HitEffectTemplate), itemPosition, 2);
        // The after-effect is spawned with the room as its parent, so it belongs to the room and
        // not to the item; the hit effect has no parent.
        if (b->AfterEffect()) SpawnEffect(b->AfterEffect(), itemPosition, 2, room);
        // The used item stays in the room, hidden, beside the fallen hero.
        b->Show(false);
        hero->GetRiggedPush(PushHero);
        HeroScream();
        co_await engine::WaitSeconds(2);
        Death();
    } else if (hero && b) {
        // Tested before the operation, so a skin is saved as the hero's choice and never goes to
        // Equip, whatever its operation is.
        if (auto* skin = dynamic_cast<TowerChunkSkin*>(b.Get())) {
            if (Profile* profile = GameMaster::GetGameProfile())
                profile->GetProgress().SetCharacterSkin(skin->Id());
            WearEffect(EffectOf(&LevelMaster::WearSkinEffectTemplate), 2);
            if (hero->Model()) hero->PlayAnim("GetGift", nullptr);
        } else if (operation != Operation::Minus) {
            if (hero->Model()) hero->PlayAnim("GetGift", nullptr);
            // Has to run before the Destroy below, because the sprite belongs to the item.
            if (auto* sprite = b->GetSceneObject().GetComponentInChildren<engine::SpriteRenderer>())
                hero->Equip(sprite);
            WearEffect(EffectOf(&LevelMaster::GetItemEffectTemplate), 0.7f);
        } else if (b->AfterEffect()) {
            SpawnEffect(b->AfterEffect(), itemPosition, 2, room);
        }
        // Taken off the list first, so the next encounter and the tests for an empty tower no
        // longer count the used item.
        if (current) current->Leave(b.Get());
        GetScene()->Destroy(b->GetSceneObject());
        co_await engine::WaitSeconds(1);
        hero->ResetAnim();
    }
    if (onEnd) onEnd();
}

void PlayerController::WearEffect(const std::shared_ptr<const engine::Template>& effect, float lifetime) {
    TowerChunkCharacterPlayer* hero = _character.Get();
    if (!hero) return;
    engine::SceneObject* copy = SpawnEffect(effect, hero->GetTransform().GetPosition(), lifetime);
    // Parenting to the equip holder makes the effect move with the hero. Without a holder it stays
    // where it was spawned and still ends after its lifetime.
    if (engine::Transform* equip = hero->GetEquip(); copy && equip)
        copy->GetTransform().SetParent(equip, true);
}

engine::Task PlayerController::LoveBossRoutine() {
    TowerChunkCharacterPlayer* hero = _character.Get();
    // BossFinale takes a reference, so a missing hero is sorted out here.
    if (hero) co_await BossFinale(*hero);
}

// The waits add up to 6.9 seconds before the win: 1 for the camera, 3 for the meeting, 1 until the
// child is made, 0.9 in the effect and 1 after it. The boss is optional throughout, and without it
// the scene plays with the hero alone.
engine::Task PlayerController::BossFinale(TowerChunkCharacterPlayer& heroUnit) {
    TowerChunkCharacterPlayer* hero = &heroUnit;
    if (LevelCamera* camera = _camera.Get(); camera && CurrentChunk())
        camera->MovePlaceX(CurrentChunk()->GetTransform().GetPosition().x + 0.3f, false);
    co_await engine::WaitSeconds(1);

    hero->ShowLabel(false);
    hero->DisableOutline();
    const engine::Ref<Boss> boss = GetScene()->FindFirstActive<Boss>();
    if (boss) {
        boss->Love();
        boss->SetLayer(7);
    }
    engine::Transform& heroTransform = hero->GetTransform();
    engine::TweenManager& tweens = GetEngine().GetTweens();
    // Read before the tweens start, as the meeting point below is worked out from where the hero
    // stood and not from where it is heading.
    const glm::vec3 heroPosition = heroTransform.GetPosition();
    tweens.Scale(heroTransform, 3.5f, 1);
    tweens.Move(heroTransform, {heroPosition.x + 1.1f, -6.0777f, 0}, 0.1f);
    glm::vec3 pos = heroPosition;
    if (boss) {
        const glm::vec3 b = boss->GetTransform().GetPosition();
        // The middle between the two: a boss at (6, 2) and a hero at (2, 0) meet at (4, 1).
        // Without a boss it is the hero's own place.
        pos = {(b.x + heroPosition.x) * 0.5f, (b.y + heroPosition.y) * 0.5f, 0};
    }
    pos.z = 0;
    if (boss) boss->PlaySound();
    HeroLove();
    // A hero made for this boss has a finale animation of its own and stays out of the effect.
    const std::string bossName = boss ? boss->GetSceneObject().GetName() : std::string();
    // The animation is looked up by the name of the boss object, so renaming that object in a
    // template turns the special finale off and the common one on.
    const bool ownFinale = boss && hero->HasAnimation(bossName);
    if (hero->Model()) hero->PlayAnim(ownFinale ? std::string_view(bossName) : "Love", nullptr);
    co_await engine::WaitSeconds(3);

    engine::SceneObject* effect = SpawnSexEffect(4);
    PlayOneShot("Sex");
    if (effect) {
        engine::Transform& e = effect->GetTransform();
        // Multiplies the scale the template came with, so its proportions are kept.
        e.SetLocalScale(e.GetLocalScale() * 4.0f);
        e.SetPosition(pos);
    }
    const engine::Ref<engine::Transform> heroParent = heroTransform.GetParent();
    // Taken after the move has ended, unlike heroPosition, so the hero returns to its place in the
    // finale and not to its room.
    const glm::vec3 heroBack = heroTransform.GetPosition();
    if (!ownFinale && effect) SeatCouple(*effect, heroTransform, boss ? &boss->GetTransform() : nullptr);
    co_await engine::WaitSeconds(1);
    MakeChild(boss ? boss->Data().get() : nullptr, boss ? boss->Type() : CharacterType::Eur, pos);
    co_await engine::WaitSeconds(0.9f);
    // A hero with its own finale was never seated, so there is nothing to put back.
    if (!ownFinale) {
        // The boss stays in the effect and leaves with it.
        heroTransform.SetParent(heroParent.Get(), true);
        heroTransform.SetPosition(heroBack);
    }
    co_await engine::WaitSeconds(1);
    // ConsumeChunk left the hero busy when it started the finale, so the flag is cleared here,
    // just before the win is reported.
    _isBusy = false;
    if (LevelMaster* master = LevelMaster::Instance()) master->Win(1);
}

}  // namespace roomhop
