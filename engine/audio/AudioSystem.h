#pragma once
// Audio clips and sources over a swappable backend. (Being built.)
namespace engine {
class Engine;

class AudioSystem {
public:
    explicit AudioSystem(Engine& engine) : _engine(engine) {}

private:
    Engine& _engine;
};

}  // namespace engine
