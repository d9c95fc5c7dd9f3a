#pragma once
// The coin counter of the interface. While enabled it polls the profile's gold
// every 0.3 game seconds (so it stands still while the game is paused), writes
// it into the coin text, with amounts from 100000 up shown in thousands
// ("100k"), and, when switched on, pulses the coin view on every change. The
// arrow and timer views are never written.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"

namespace roomhop {

class CurrencyPanel : public engine::Component {
public:
    // The coin text for a balance: the number below 100000, else whole thousands
    // and "k".
    static std::string FormatCoins(int32_t gold);

    static void DeclareFields(engine::FieldTable<CurrencyPanel>& f);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task RefreshCoinsViewRoutine();
    void Pulse();

    bool _showReceivingCurrency = false;
    engine::Ref<engine::Transform> _arrowsView;
    engine::Ref<engine::Transform> _coinsView;
    engine::Ref<engine::Text> _timerView;
    engine::Ref<engine::Text> _arrowsViewText;
    engine::Ref<engine::Text> _coinsViewText;
    engine::TaskHandle _refresh;
    engine::Sequence _pulse;
};

}  // namespace roomhop
