#include "engine/platform/SdlEventPump.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlVideo.h"

namespace engine {

bool SdlEventPump::Pump() {
    if (_video && _allowLandscape != _engine.GetScreen().AutoRotateToLandscape) {
        _allowLandscape = _engine.GetScreen().AutoRotateToLandscape;
        SdlVideo::SetAllowedOrientations(_allowLandscape);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
    UpdateScreen();
    return !_quit;
}

void SdlEventPump::UpdateScreen() {
    if (!_video) return;
    Screen& screen = _engine.GetScreen();
    _video->GetPixelSize(screen.Width, screen.Height);
    const int display = SDL_GetWindowDisplayIndex(_video->GetWindow());
    float dpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
        // DPI is per point; the engine measures in pixels.
        int windowW = 0, windowH = 0;
        _video->GetWindowSize(windowW, windowH);
        screen.Dpi = windowW > 0 ? dpi * static_cast<float>(screen.Width) / windowW : dpi;
    }
    switch (display >= 0 ? SDL_GetDisplayOrientation(display) : SDL_ORIENTATION_UNKNOWN) {
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            screen.Orientation = ScreenOrientation::PortraitUpsideDown;
            break;
        case SDL_ORIENTATION_LANDSCAPE:
            screen.Orientation = ScreenOrientation::LandscapeLeft;
            break;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
            screen.Orientation = ScreenOrientation::LandscapeRight;
            break;
        default:
            // Desktops report no orientation: a window is as portrait as its shape.
            screen.Orientation =
                screen.IsPortrait() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
            break;
    }
}

void SdlEventPump::PointerAt(float windowX, float windowY, float& pixelX, float& pixelY) const {
    // Mouse coordinates come in points; the engine's screen is in drawable pixels.
    pixelX = windowX;
    pixelY = windowY;
    if (!_video) return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    _video->GetPixelSize(pw, ph);
    _video->GetWindowSize(ww, wh);
    if (ww > 0 && wh > 0) {
        pixelX = windowX * pw / ww;
        pixelY = windowY * ph / wh;
    }
}

void SdlEventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            if (!_quit) {
                _quit = true;
                _engine.NotifyAppQuit();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!_paused) _engine.NotifyAppPause(_paused = true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (_paused) _engine.NotifyAppPause(_paused = false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !_paused)
                _engine.NotifyAppPause(_paused = true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED && _paused)
                _engine.NotifyAppPause(_paused = false);
            break;
        default:
            break;
    }
}

}  // namespace engine
