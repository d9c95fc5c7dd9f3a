#pragma once
// The state dump (--dump-state, the script's "dump" step): one JSON object describing where the
// run stands, for tests, the level checker and bug reports.
//
//   { "frames": 120, "gameTime": 2.0, "realTime": 2.0,
//     "scene": [ ...every active object: path, world position, components' declared fields ],
//     "log": { "errors": [...], "infos": [...] },
//     "sounds": [ {"clip": "Demo/Click", "time": 1.02}, ... ],
//     "game": { ...the game's own summary, filled in by the game layer } }
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class LogCapture;
}  // namespace engine

namespace roomhop {

class StateDump {
public:
    // Fills the "game" section; the game layer sets it, the engine alone leaves it empty.
    using GameSection = std::function<nlohmann::ordered_json(engine::Engine&)>;

    static nlohmann::ordered_json Build(engine::Engine& engine, const engine::LogCapture* log,
                                        const GameSection& game = {});
    // Writes Build() atomically (OutputFile's rule: the folder must exist); false and `error` on
    // failure, the file then as it was.
    static bool Write(const std::filesystem::path& file, engine::Engine& engine,
                      const engine::LogCapture* log, const GameSection& game, std::string& error);
};

}  // namespace roomhop
