#pragma once
// The game's composition root: what the application needs to run the game rather than a bare
// engine. Compose hands the host the start scene ("Game/Scenes/Game": the level master, the
// display, the music), the game's script verbs (drag_hero: ScriptedDrag), the set-up of each
// engine it makes (the game's component types, analytics recorded for the dump) and the "game"
// section of state dumps:
//
//   "game": { "stage": {"number", "isRandom"},
//             "level": {"id", "number", "loop", "levelNumber", "isStarted", "isEnd"},
//             "hero": {"characterId", "skinId"},
//             "windows": {"open": [names, bottom first], "current": name or null},
//             "profile": {"gold", "kids"},
//             "analytics": [ {"name", "parameters": {...in the order sent}} ...this run's events ] }
//
// The application implements IGameHost; the game never sees the application itself.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace roomhop {

class IGameHost {
public:
    // A script step's arguments are the whole step object; both return an error message or "".
    using StepCheck = std::function<std::string(const nlohmann::json& step)>;
    using StepRun = std::function<std::string(engine::Engine& engine, const nlohmann::json& step)>;
    using EngineSetUp = std::function<void(engine::Engine& engine)>;
    using DumpSection = std::function<nlohmann::ordered_json(engine::Engine& engine)>;

    virtual ~IGameHost() = default;
    virtual void SetStartScene(std::string path) = 0;
    virtual void AddScriptVerb(const std::string& verb, StepCheck check, StepRun run) = 0;
    // Runs once the engine exists, before the start scene is opened.
    virtual void SetEngineSetUp(EngineSetUp setUp) = 0;
    virtual void SetGameSection(DumpSection section) = 0;
};

class GameComposition {
public:
    static constexpr std::string_view StartScene = "Game/Scenes/Game";
    // The analytics events a dump lists, the newest ones (a day's run sends far fewer).
    static constexpr size_t MaxDumpedEvents = 1000;

    static void Compose(IGameHost& host);
};

}  // namespace roomhop
