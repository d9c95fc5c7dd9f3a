#pragma once
// Turns SDL's events into the engine's: the pointer (mouse, or the first finger on a touch
// screen), keys, window size and orientation, app pause/resume and quit. Called once per frame,
// before Engine::Frame, so the frame's input phase routes what arrived since the last one.
#include <cstdint>

#include <glm/glm.hpp>

union SDL_Event;

namespace engine {

class Engine;
class SdlVideo;

class SdlEventPump {
public:
    SdlEventPump(Engine& engine, SdlVideo* video) : _engine(engine), _video(video) {}

    // Drains SDL's queue. False once the player asked to quit (window closed, app terminating).
    bool Pump();
    // Copies the drawable size, DPI and orientation into the engine's Screen.
    void UpdateScreen();
    // Translates one event; public so tests can feed synthetic SDL events.
    void Handle(const SDL_Event& event);
    bool IsQuitting() const { return _quit; }

private:
    glm::vec2 PointerAt(float windowX, float windowY) const;
    glm::vec2 FingerAt(float x, float y) const;

    Engine& _engine;
    SdlVideo* _video;
    bool _quit = false;
    bool _paused = false;
    bool _allowLandscape = true;
    int64_t _finger = -1;  // the touch that drives the pointer, -1 when none is down
    bool _mouseDown = false;
};

}  // namespace engine
