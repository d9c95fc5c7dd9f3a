#pragma once
// The SDL window and renderer. Two modes: a real window on the player's display, or a hidden
// window on SDL's offscreen driver for headless screenshots (EGL when Mesa provides it, so the
// same GL renderer draws; SDL's software renderer only when no GL can be had).
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct VideoSettings {
    enum class Mode { Window, Offscreen };
    Mode VideoMode = Mode::Window;
    std::string Title = "Roomhop";
    int Width = 540;  // window size in points (offscreen: pixels)
    int Height = 960;
    bool Resizable = true;
    bool VSync = true;
    bool Fullscreen = false;  // phones
    bool AllowLandscape = true;
};

class SdlVideo {
public:
    // Null and `error` set when no window can be had; in window mode a missing display is
    // reported as such ("no display available: ...").
    static std::unique_ptr<SdlVideo> Open(const VideoSettings& settings, std::string& error);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    SDL_Window* GetWindow() const { return _window; }
    SDL_Renderer* GetRenderer() const { return _renderer; }
    // The drawing back end's name as SDL reports it ("opengl", "opengles2", "software").
    const std::string& GetRendererName() const { return _rendererName; }
    // The GL implementation behind it when known (Mesa's "llvmpipe ..."), else empty.
    const std::string& GetGlRendererName() const { return _glRendererName; }
    bool IsAccelerated() const { return _accelerated; }
    bool IsVSync() const { return _vsync; }
    bool IsOffscreen() const { return _offscreen; }
    // Drawable size in pixels (larger than the window's size in points on high-DPI screens).
    void GetPixelSize(int& width, int& height) const;
    void GetWindowSize(int& width, int& height) const;
    // Orientation hint for phones; desktop windows report orientation from their shape.
    static void SetAllowedOrientations(bool allowLandscape);

private:
    SdlVideo() = default;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::string _rendererName;
    std::string _glRendererName;
    bool _accelerated = false;
    bool _vsync = false;
    bool _offscreen = false;
    bool _ownsVideoSubsystem = false;
};

}  // namespace engine
