/*
 * Passes SDL's events on to the engine: pointer and key events go to Input, quit and pause to the
 * engine's notifications, and window size, DPI and orientation to Screen. Pump does a round of
 * this and returns false once quitting was asked for. PointerAt and FingerAt rely on the Screen
 * size that UpdateScreen writes, so it must be current when pointer events are converted. Without
 * a video object the window steps are skipped.
 */
#include "engine/platform/SdlEventPump.h"

#include <SDL.h>

#include <optional>

#include "engine/input/Input.h"
#include "engine/platform/SdlVideo.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// The key a player means, by the symbol on it (a French keyboard's Q is where a US one has A).
std::optional<Input::Key> KeyOf(SDL_Keycode code) {
    // Letters and digits are mapped by distance, which needs both enumerations to run in the same
    // order without gaps: SDLK_d is 3 after SDLK_a, giving Key::A + 3.
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Input::Key>(static_cast<int>(Input::Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Input::Key>(static_cast<int>(Input::Key::Digit0) + (code - SDLK_0));
    // SDL numbers the keypad 1 to 9 and then 0, so this range starts at Digit1 and the keypad's 0
    // has its own case below. Keypad 5 is 4 after keypad 1, giving Digit1 + 4.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return static_cast<Input::Key>(static_cast<int>(Input::Key::Digit1) + (code - SDLK_KP_1));
    switch (code) {
        case SDLK_KP_0:
            return Input::Key::Digit0;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return Input::Key::Escape;
        case SDLK_SPACE:
            return Input::Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Input::Key::Enter;
        case SDLK_BACKSPACE:
            return Input::Key::Backspace;
        case SDLK_TAB:
            return Input::Key::Tab;
        case SDLK_LEFT:
            return Input::Key::Left;
        case SDLK_RIGHT:
            return Input::Key::Right;
        case SDLK_UP:
            return Input::Key::Up;
        case SDLK_DOWN:
            return Input::Key::Down;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool SdlEventPump::Pump() {
    // The platform is told only when the game's wish differs from the last one passed on.
    if (_video && _allowLandscape != _engine.GetScreen().AutoRotateToLandscape) {
        _allowLandscape = _engine.GetScreen().AutoRotateToLandscape;
        SdlVideo::SetAllowedOrientations(_allowLandscape);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
    // Run on every pump, as DPI and orientation can change without a size event.
    UpdateScreen();
    return !_quit;
}

// Refreshes the engine's picture of the window. The pixel size comes first, because the DPI
// scaling and the orientation fallback use it.
void SdlEventPump::UpdateScreen() {
    if (!_video) return;
    Screen& screen = _engine.GetScreen();
    _video->GetPixelSize(screen.Width, screen.Height);
    const int display = SDL_GetWindowDisplayIndex(_video->GetWindow());
    float dpi = 0;
    // If the display gives no DPI, the value already in Screen is kept.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
        // DPI is per point; the engine measures in pixels.
        int windowW = 0, windowH = 0;
        _video->GetWindowSize(windowW, windowH);
        // A window 800 points wide with 1600 pixels on a 96 DPI display gives 96 * 1600 / 800 =
        // 192.
        screen.Dpi = windowW > 0 ? dpi * static_cast<float>(screen.Width) / windowW : dpi;
    }
    // SDL_ORIENTATION_PORTRAIT has no case of its own; like an unknown orientation it goes to the
    // default.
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

glm::vec2 SdlEventPump::PointerAt(float windowX, float windowY) const {
    // Mouse coordinates come in points from the top-left; the engine's screen is in drawable
    // pixels from the bottom-left.
    const Screen& screen = _engine.GetScreen();
    // Without a window the sizes stay equal to the screen's, so the scale is 1 and only y is
    // flipped.
    int ww = screen.Width, wh = screen.Height;
    if (_video) _video->GetWindowSize(ww, wh);
    // Avoids dividing by zero when the window has no area.
    if (ww <= 0 || wh <= 0) return {windowX, screen.Height - windowY};
    // In a window of 800 x 600 points with 1600 x 1200 pixels, a click at (100, 50) becomes (200,
    // 1200 - 100) = (200, 1100).
    return {windowX * screen.Width / ww, screen.Height - windowY * screen.Height / wh};
}

glm::vec2 SdlEventPump::FingerAt(float x, float y) const {
    // Touch positions are 0..1 across the window, from the top-left.
    const Screen& screen = _engine.GetScreen();
    // On a 1000 x 2000 screen, a touch at (0.25, 0.1) becomes (250, 0.9 * 2000) = (250, 1800).
    return {x * screen.Width, (1 - y) * screen.Height};
}

void SdlEventPump::Handle(const SDL_Event& event) {
    Input& input = _engine.GetInput();
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // The engine is told once, even if both events arrive.
            if (!_quit) {
                _quit = true;
                _engine.NotifyAppQuit();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Sets the flag and passes its new value. Minimising and going to the background share
            // _paused, so when both events come for one change the engine hears a single pause,
            // and likewise a single resume.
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
            // Done at once, so that pointer events later in the same batch are converted with the
            // new size.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen();
            break;

        // The mouse and the first finger down are one pointer. Mouse events SDL makes up from
        // touches are skipped: the finger events carry them already.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            const glm::vec2 p =
                PointerAt(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // A press is ignored while a finger is down, and a release counts only if its press
            // was passed on, so Input gets downs and ups in pairs.
            if (event.type == SDL_MOUSEBUTTONDOWN && _finger < 0) {
                _mouseDown = true;
                // The move comes first so that the pointer is already at the place of the press
                // when the button goes down.
                input.PushPointerMove(p.x, p.y);
                input.PushPointerDown(p.x, p.y);
            } else if (event.type == SDL_MOUSEBUTTONUP && _mouseDown) {
                _mouseDown = false;
                input.PushPointerUp(p.x, p.y);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && _finger < 0) {
                const glm::vec2 p =
                    PointerAt(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                input.PushPointerMove(p.x, p.y);
            }
            break;
        case SDL_FINGERDOWN:
            // Further fingers are ignored while one is followed or the mouse button is held. When
            // the followed finger lifts, one still resting on the screen does not take over; a new
            // touch is needed.
            if (_finger < 0 && !_mouseDown) {
                _finger = static_cast<int64_t>(event.tfinger.fingerId);
                const glm::vec2 p = FingerAt(event.tfinger.x, event.tfinger.y);
                input.PushPointerMove(p.x, p.y);
                input.PushPointerDown(p.x, p.y);
            }
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Other fingers' motion and release are dropped here, as their ids differ from the
            // followed one.
            if (static_cast<int64_t>(event.tfinger.fingerId) == _finger) {
                const glm::vec2 p = FingerAt(event.tfinger.x, event.tfinger.y);
                if (event.type == SDL_FINGERUP) {
                    _finger = -1;
                    input.PushPointerUp(p.x, p.y);
                } else {
                    input.PushPointerMove(p.x, p.y);
                }
            }
            break;

        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat) break;  // a held key is one press
            // Keys that KeyOf does not know are dropped.
            if (const auto key = KeyOf(event.key.keysym.sym)) {
                if (event.type == SDL_KEYDOWN)
                    input.PushKeyDown(*key);
                else
                    input.PushKeyUp(*key);
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
