#pragma once
// Registers the small scenery and effect behaviours templates attach (swings, spins, sizing,
// timed removal, physics set-up, taps and one-shot sounds).
namespace engine {
class ComponentRegistry;
}

namespace roomhop {

void RegisterEffectComponents(engine::ComponentRegistry& registry);

}  // namespace roomhop
