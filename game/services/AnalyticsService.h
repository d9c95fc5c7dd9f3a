#pragma once
// A behaviour with nothing of its own; templates may carry it.
#include "engine/scene/Component.h"

namespace roomhop {

class AnalyticsService : public engine::Component {};

}  // namespace roomhop
