#pragma once
// Tweens and sequences, advanced once a frame after the frame tasks. (Being built.)
namespace engine {
class Engine;

class TweenManager {
public:
    explicit TweenManager(Engine& engine) : _engine(engine) {}
    void Advance() {}

private:
    Engine& _engine;
};

}  // namespace engine
