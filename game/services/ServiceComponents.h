#pragma once
// Registers this folder's scene components (TimeManager, AudioManager,
// LocalPushNotificationsController, EmptyAdsService, AnalyticsWrapper, AnalyticsService) by name.
namespace engine {
class ComponentRegistry;
}

namespace roomhop {

void RegisterServiceComponents(engine::ComponentRegistry& registry);

}  // namespace roomhop
