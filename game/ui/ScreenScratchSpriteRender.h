#pragma once
// Stretches the sprite of its object's sprite renderer over the main camera's view after every
// frame's updates, using the sprite's own size, and centres it on the camera (as ScreenStreach).
#include <string_view>

#include "engine/scene/Component.h"

namespace roomhop {

class ScreenScratchSpriteRender final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ScreenScratchSpriteRender";

protected:
    void OnAfterFrame() override;
};

}  // namespace roomhop
