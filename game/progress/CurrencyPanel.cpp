/*
 * Shows the profile's gold by polling it rather than by listening for changes. OnCreate looks up
 * the text components, OnEnable starts the refresh task and OnDisable stops it through the kept
 * handle. Each pass of the task reads the balance, pulses the view if the balance changed, and
 * rewrites the text.
 */
#include "game/progress/CurrencyPanel.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/TaskWaits.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameMaster.h"
#include "game/progress/Profile.h"

namespace roomhop {
namespace {

// Goes to the profile on every call, so a change by any writer to it is picked up; no profile
// reads as 0.
int32_t CurrentGold() {
    Profile* profile = GameMaster::GetGameProfile();
    return profile ? profile->LoadDefault<int32_t>(ProfileVariableType::Gold, 0) : 0;
}

}  // namespace

std::string CurrencyPanel::FormatCoins(int32_t gold) {
    if (gold < 100000) return std::to_string(gold);
    // Rounds down, so 123999 shows as "123k" and the counter doesn't overstate the balance.
    const float thousands = std::floor(static_cast<float>(gold) / 1000.0f);
    return std::to_string(static_cast<int64_t>(thousands)) + "k";
}

void CurrencyPanel::DeclareFields(engine::FieldTable<CurrencyPanel>& f) {
    f.Field("_showReceivingCurrency", &CurrencyPanel::_showReceivingCurrency)
        .Field("_arrowsView", &CurrencyPanel::_arrowsView)
        .Field("_coinsView", &CurrencyPanel::_coinsView)
        .Field("_timerView", &CurrencyPanel::_timerView);
}

void CurrencyPanel::OnCreate() {
    if (_arrowsView) _arrowsViewText = _arrowsView->GetSceneObject().GetComponentInChildren<engine::Text>();
    if (_coinsView) _coinsViewText = _coinsView->GetSceneObject().GetComponentInChildren<engine::Text>();
}

void CurrencyPanel::OnEnable() {
    _refresh = StartTask(RefreshCoinsViewRoutine());
}

void CurrencyPanel::OnDisable() {
    // Tasks end with the object's deactivation, not with the component's switch:
    // stop it here.
    StopTask(_refresh);
}

engine::Task CurrencyPanel::RefreshCoinsViewRoutine() {
    // Starting from the present balance means that gold gained while the panel was disabled causes
    // no pulse on enabling.
    int32_t last = CurrentGold();
    for (;;) {
        const int32_t gold = CurrentGold();
        if (_showReceivingCurrency && gold != last) {
            Pulse();
            last = gold;
        }
        if (_coinsViewText) _coinsViewText->SetText(FormatCoins(gold));
        co_await engine::WaitSeconds(0.3f);
    }
}

void CurrencyPanel::Pulse() {
    engine::Transform* view = _coinsView.Get();
    if (!view) return;
    // A pulse still running is finished first, so the next one grows from the
    // resting scale rather than from a scale caught half-way.
    _pulse.Complete();
    // Must be read after Complete, since the second tween returns to this value: a scale of 1
    // grows to 1.1 and is back at 1 after 0.3 seconds.
    const glm::vec3 s = view->GetLocalScale();
    engine::TweenManager& tweens = GetEngine().GetTweens();
    _pulse = tweens.CreateSequence();
    _pulse.Append(tweens.Scale(*view, s * 1.1f, 0.15f)).Append(tweens.Scale(*view, s, 0.15f));
}

}  // namespace roomhop
