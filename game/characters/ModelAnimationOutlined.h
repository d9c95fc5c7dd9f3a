#pragma once
// A marker that templates put on outlined model animations; it does nothing of its own.
#include "engine/scene/Component.h"

namespace roomhop {

class ModelAnimationOutlined : public engine::Component {};

}  // namespace roomhop
