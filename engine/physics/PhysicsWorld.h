#pragma once
// The 2D physics world stepped in the physics phase. (Being built.)
namespace engine {
class Engine;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : _engine(engine) {}
    void Step(float dt) {}

private:
    Engine& _engine;
};

}  // namespace engine
