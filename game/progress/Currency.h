#pragma once
// A scene component that keeps its own copy of the gold balance and writes it
// back to the profile whenever it changes. It reads the profile only at its
// creation: gold added elsewhere later (Profile::AddGold) is overwritten by its
// next AddCoins or SpendCoins.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class Currency : public engine::Component {
public:
    // The cached instance; else the first active one in the scene; else a copy of
    // the template "Currency"; else a new scene object "Currency" with the
    // component. Null without an engine.
    static Currency* Instance();

    // No lower bound (only overflow is held at the integer's ends); saved at
    // once.
    void AddCoins(int32_t value, bool foundedInGame);
    // Never below zero; saved at once.
    void SpendCoins(int32_t value);
    int32_t GetCoins() const { return _coins; }
    void ResetFoundedCurrency();

    // Nothing increases it; only ResetFoundedCurrency clears it.
    int32_t FoundArrows() const { return _foundArrows; }
    // The coins added with foundedInGame since the last reset.
    int32_t FoundCoins() const { return _foundCoins; }

    static void DeclareFields(engine::FieldTable<Currency>& f);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void SaveCoins();

    static engine::Ref<Currency> _instance;
    int32_t _coins = 0;
    int32_t _arrows = 0;  // declared beside the coins; no operation uses it
    int32_t _foundArrows = 0;
    int32_t _foundCoins = 0;
};

}  // namespace roomhop
