#pragma once
// A left-button mouse event as SDL would deliver it, for tests that feed the real event pump:
// `screen` is in the engine's pixels (from the bottom-left), SDL's from the top-left.
#include <SDL.h>

#include <glm/glm.hpp>

namespace roomhop::testing {

inline SDL_Event MouseEvent(Uint32 type, glm::vec2 screen, int height) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(screen.x), y = height - static_cast<int>(screen.y);
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

}  // namespace roomhop::testing
