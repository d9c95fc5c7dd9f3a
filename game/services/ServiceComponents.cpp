/*
 * Binds six component types to the names the engine's registry knows them by, in one function of
 * independent calls that keeps no state.
 */
#include "game/services/ServiceComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/services/AnalyticsService.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AudioManager.h"
#include "game/services/EmptyAdsService.h"
#include "game/services/LocalPushNotificationsController.h"
#include "game/services/TimeManager.h"

namespace roomhop {

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
    // This text equals TimeManager's own TypeName constant, so a rename has to touch both.
    registry.Register<TimeManager>("TimeManager");
    registry.Register<AudioManager>("AudioManager");
    registry.Register<LocalPushNotificationsController>("LocalPushNotificationsController");
    registry.Register<EmptyAdsService>("EmptyAdsService");
    registry.Register<AnalyticsWrapper>("AnalyticsWrapper");
    registry.Register<AnalyticsService>("AnalyticsService");
}

}  // namespace roomhop
