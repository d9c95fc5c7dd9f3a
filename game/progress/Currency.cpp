/*
 * Holds a gold balance in memory and mirrors it to the profile's Gold variable. OnCreate loads the
 * balance and OnFirstFrame writes it back; after that AddCoins and SpendCoins change it and save
 * through SaveCoins. Without a profile the balance starts at its default and saving is skipped, so
 * it lives only in memory.
 */
#include "game/progress/Currency.h"

#include <algorithm>
#include <limits>

#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/GameMaster.h"
#include "game/progress/Profile.h"

namespace roomhop {
namespace {

// Callers widen to 64 bits first, so the sum can't overflow before it is clamped: 2147483647 + 1
// stays 2147483647.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

engine::Ref<Currency> Currency::_instance;

Currency* Currency::Instance() {
    if (_instance) return _instance.Get();
    engine::Engine* current = engine::Engine::CurrentOrNull();
    if (!current) return nullptr;
    engine::Scene& scene = current->GetScene();
    Currency* found = scene.FindFirstActive<Currency>();
    if (!found) {
        if (const auto prototype = current->GetResources().Load<engine::Template>("Currency"))
            found = engine::Instantiate(scene, *prototype).GetComponent<Currency>();
    }
    // Also reached when the template was instantiated but GetComponent found no Currency on the
    // copy.
    if (!found) found = &scene.CreateObject("Currency").AddComponent<Currency>();
    _instance = found;
    return found;
}

void Currency::DeclareFields(engine::FieldTable<Currency>& f) {
    f.Field("_coins", &Currency::_coins).Field("_arrows", &Currency::_arrows);
}

void Currency::OnCreate() {
    if (Profile* profile = GameMaster::GetGameProfile())
        _coins = profile->LoadDefault<int32_t>(ProfileVariableType::Gold, 0);
}

void Currency::OnFirstFrame() {
    // Writes the balance that was read back, creating the Gold file on a fresh
    // install.
    AddCoins(0, false);
}

void Currency::AddCoins(int32_t value, bool foundedInGame) {
    if (foundedInGame) _foundCoins = Saturate(int64_t{_foundCoins} + value);
    _coins = Saturate(int64_t{_coins} + value);
    SaveCoins();
}

void Currency::SpendCoins(int32_t value) {
    // Spending 50 from a balance of 30 leaves 0, with no sign to the caller that it fell short.
    // The found-coins counter is not reduced.
    _coins = std::max(0, Saturate(int64_t{_coins} - value));
    SaveCoins();
}

void Currency::ResetFoundedCurrency() {
    _foundArrows = 0;
    _foundCoins = 0;
}

void Currency::SaveCoins() {
    if (Profile* profile = GameMaster::GetGameProfile())
        profile->Set<int32_t>(ProfileVariableType::Gold, _coins, true);
}

}  // namespace roomhop
