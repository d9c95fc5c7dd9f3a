/*
 * Ties each effect behaviour's C++ type to the name string the component registry knows it by. One
 * call adds them all to the registry it is given, and nothing is kept here between calls.
 */
#include "game/effects/EffectComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/effects/AnimationSinMove.h"
#include "game/effects/AnimationSinRotate.h"
#include "game/effects/AnimatorPlayPercent.h"
#include "game/effects/AnimatorPlaySpeed.h"
#include "game/effects/ClickHandler.h"
#include "game/effects/DestroyByTime.h"
#include "game/effects/DestroyTimer.h"
#include "game/effects/KeepSize.h"
#include "game/effects/LookAtCamera.h"
#include "game/effects/PlayAudioOneShot.h"
#include "game/effects/RescaleDependOnDistance.h"
#include "game/effects/RigidbodyAwakePush.h"
#include "game/effects/RigidbodyCombiner.h"
#include "game/effects/Rotator.h"
#include "game/effects/TrailRenderHierarchySize.h"

namespace roomhop {

// A new behaviour needs both its header above, since Register is instantiated with the type, and
// its own line here. No line uses the result of another.
void RegisterEffectComponents(engine::ComponentRegistry& registry) {
    // The string is written out separately from the type, so renaming a class leaves its
    // registered name as it was until the string is changed too.
    registry.Register<AnimationSinMove>("AnimationSinMove");
    registry.Register<AnimationSinRotate>("AnimationSinRotate");
    registry.Register<AnimatorPlayPercent>("AnimatorPlayPercent");
    registry.Register<AnimatorPlaySpeed>("AnimatorPlaySpeed");
    registry.Register<Rotator>("Rotator");
    registry.Register<KeepSize>("KeepSize");
    registry.Register<RescaleDependOnDistance>("RescaleDependOnDistance");
    registry.Register<LookAtCamera>("LookAtCamera");
    registry.Register<RigidbodyAwakePush>("RigidbodyAwakePush");
    registry.Register<RigidbodyCombiner>("RigidbodyCombiner");
    registry.Register<TrailRenderHierarchySize>("TrailRenderHierarchySize");
    registry.Register<DestroyByTime>("DestroyByTime");
    registry.Register<DestroyTimer>("DestroyTimer");
    registry.Register<ClickHandler>("ClickHandler");
    registry.Register<PlayAudioOneShot>("PlayAudioOneShot");
}

}  // namespace roomhop
