#pragma once
// Pointer and key input, routed at the start of each frame. (Being built.)
namespace engine {
class Engine;

class Input {
public:
    explicit Input(Engine& engine) : _engine(engine) {}
    void ProcessEvents() {}
    void EndFrame() {}

private:
    Engine& _engine;
};

}  // namespace engine
