/*
 * Binds the particle component types to their registered names, in the one registry the caller
 * passes in.
 */
#include "engine/particles/ParticleComponents.h"

#include "engine/particles/ParticleGraphic.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterParticleComponents(ComponentRegistry& registry) {
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<ParticleRenderer>("ParticleRenderer");
    registry.Register<ParticleGraphic>("ParticleGraphic");
}

}  // namespace engine
