#include "engine/platform/SdlVideo.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/SanitizerSupport.h"

namespace engine {
namespace {

// Drivers SDL falls back to when there is no display; a window on them is not a window.
bool IsDisplaylessDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                    std::strcmp(name, "evdev") == 0);
}

std::string QueryGlRenderer(SDL_Renderer* renderer, const std::string& rendererName) {
    if (rendererName.rfind("opengl", 0) != 0) return {};
    // The renderer made its context current; glGetString is safe to call through SDL's loader.
    using GetStringFn = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return {};
    const unsigned char* text = getString(GL_RENDERER);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

// On a Linux desktop, the display servers the environment names. Asking SDL to try one that is
// not there costs time and, for Wayland, a line of noise from its client library; with none
// at all we say so ourselves. Empty when the platform decides (phones, other systems, or the
// player set SDL_VIDEODRIVER).
std::string DesktopDriversToTry(bool& none) {
    none = false;
#if defined(__linux__) && !defined(__ANDROID__)
    if (std::getenv("SDL_VIDEODRIVER")) return {};
    std::string drivers;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    if (wayland && *wayland) drivers = "wayland";
    if (x11 && *x11) drivers += drivers.empty() ? "x11" : ",x11";
    none = drivers.empty();
    return drivers;
#else
    return {};
#endif
}

// Runs a start-up call of SDL, whose drivers keep allocations for the whole process.
template <class F>
auto DriverCall(F&& call) {
    SanitizerSupport::DriverStartUp startUp;
    return call();
}

}  // namespace

void SdlVideo::SetAllowedOrientations(bool allowLandscape) {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, allowLandscape
                                           ? "Portrait PortraitUpsideDown LandscapeLeft LandscapeRight"
                                           : "Portrait PortraitUpsideDown");
}

std::unique_ptr<SdlVideo> SdlVideo::Open(const VideoSettings& settings, std::string& error) {
    const bool offscreen = settings.VideoMode == VideoSettings::Mode::Offscreen;
    // Over any SDL_VIDEODRIVER in the environment: headless must never open a window.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // sprites are scaled: filter them
    // Desktop GL first, then what SDL finds (OpenGL ES 2 on phones and in browsers). On Mesa's
    // software GL desktop GL draws sprites 5-10% faster than OpenGL ES 2 for 4 MB more memory.
    // SDL_RENDER_DRIVER in the environment still wins.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // SDL turns command batching off for a back end picked by name (in case the program mixes in
    // GL calls of its own); we do not, and batching saves a driver call per state change.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // touch is read as touch, mouse as mouse
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // SIGINT and SIGTERM are left to the program: SDL's handlers turn them into quit events that
    // only a window's event pump reads, so an offscreen run never stopped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SetAllowedOrientations(settings.AllowLandscape);

    if (!offscreen) {
        bool noDisplay = false;
        const std::string drivers = DesktopDriversToTry(noDisplay);
        if (noDisplay) {
            error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set; use --headless)";
            return nullptr;
        }
        if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }

    std::unique_ptr<SdlVideo> video(new SdlVideo());
    video->_offscreen = offscreen;
    if (DriverCall([] { return SDL_InitSubSystem(SDL_INIT_VIDEO); }) != 0) {
        error = offscreen ? std::string("cannot start offscreen drawing: ") + SDL_GetError()
                          : std::string("no display available: ") + SDL_GetError();
        return nullptr;
    }
    video->_ownsVideoSubsystem = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!offscreen && IsDisplaylessDriver(driver)) {
        error = std::string("no display available (SDL found only its ") + driver + " driver)";
        return nullptr;
    }

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        if (settings.Resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (settings.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    auto createWindow = [&](Uint32 windowFlags) {
        return DriverCall([&] {
            return SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.Width, settings.Height, windowFlags);
        });
    };
    // Everything is drawn in order, nothing is depth-tested: no depth or stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    video->_window = createWindow(flags | SDL_WINDOW_OPENGL);
    if (!video->_window) {
        // No GL at all (no EGL under the offscreen driver): a plain window for the software renderer.
        video->_window = createWindow(flags);
    }
    if (!video->_window) {
        error = std::string(offscreen ? "cannot create the offscreen surface: " : "cannot open a window: ") +
                SDL_GetError();
        return nullptr;
    }

    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (settings.VSync && !offscreen) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    auto createRenderer = [&](Uint32 withFlags) {
        return DriverCall([&] { return SDL_CreateRenderer(video->_window, -1, withFlags); });
    };
    video->_renderer = createRenderer(rendererFlags);
    if (!video->_renderer) {
        Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        video->_renderer = createRenderer(SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!video->_renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(video->_renderer, &info);
    video->_rendererName = info.name ? info.name : "";
    video->_accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    video->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    video->_glRendererName = QueryGlRenderer(video->_renderer, video->_rendererName);
    SDL_SetRenderDrawBlendMode(video->_renderer, SDL_BLENDMODE_BLEND);
    SanitizerSupport::PinLoadedLibraries();
    return video;
}

SdlVideo::~SdlVideo() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_ownsVideoSubsystem) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlVideo::GetPixelSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0)
        SDL_GetWindowSize(_window, &width, &height);
}

void SdlVideo::GetWindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
}

}  // namespace engine
