#pragma once
// Registers the particle components by name: ParticleSystem, ParticleRenderer (world) and
// ParticleGraphic (interface).

namespace engine {
class ComponentRegistry;

void RegisterParticleComponents(ComponentRegistry& registry);

}  // namespace engine
