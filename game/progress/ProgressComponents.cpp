/*
 * Binds this folder's two scene component types to the text names under which the registry knows
 * them from then on.
 */
#include "game/progress/ProgressComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/progress/Currency.h"
#include "game/progress/CurrencyPanel.h"

namespace roomhop {

void RegisterProgressComponents(engine::ComponentRegistry& registry) {
    registry.Register<Currency>("Currency");
    registry.Register<CurrencyPanel>("CurrencyPanel");
}

}  // namespace roomhop
