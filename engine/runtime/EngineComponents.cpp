/*
 * Fills the component registry by handing it to one registration function per subsystem. The
 * Engine constructor calls this right after creating the registry, before resources, physics or
 * the scene exist, so a registration function cannot count on those services.
 */
#include "engine/runtime/EngineComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tilemap/TileMapComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

// One line per subsystem, each calling the registration function of its own folder.
void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterUiComponents(registry);
    RegisterRenderComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterAudioComponents(registry);
    RegisterTileMapComponents(registry);
    RegisterParticleComponents(registry);
    RegisterAnimationComponents(registry);
}

}  // namespace engine
