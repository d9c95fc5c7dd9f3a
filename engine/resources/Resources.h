#pragma once
// Asset roots and typed, cached loading by resource path. (Being built.)
#include <filesystem>
#include <vector>

namespace engine {
class Engine;

class Resources {
public:
    Resources(Engine& engine, std::vector<std::filesystem::path> roots) : _engine(engine), _roots(std::move(roots)) {}

private:
    Engine& _engine;
    std::vector<std::filesystem::path> _roots;
};

}  // namespace engine
