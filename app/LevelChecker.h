#pragma once
// roomhop --check-levels: every level of the catalogue, loaded headless in an engine of its own
// (a fresh data folder, the run's seed, so a random tower is the same each time), checked that it
// loads cleanly (its template, every unit's character record and model, no error logged), then
// searched for a winning sequence of drops by LevelSolver, and that sequence played through the
// real game with the "drag_hero" verb's drags until the level master records the win. Prints one
// table row per level; the exit code is 1 when any level fails (cannot be won, does not load, or
// the game does not follow the solver), else 0.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/tower/LevelSolver.h"

namespace roomhop {

class LevelChecker {
public:
    struct Settings {
        std::vector<std::filesystem::path> AssetRoots;  // built-in first, overlays after
        uint32_t Seed = 1;
        // The hero played (a character id); empty: the catalogue's first hero.
        std::string Hero;
        // Each level's engine uses a new folder under this one, removed afterwards.
        std::filesystem::path WorkFolder;
        // Game time a played level may take before it counts as stuck.
        double PlayLimitSeconds = 120;
    };

    struct Report {
        std::string Id;
        std::string Goal;
        std::vector<std::string> Problems;  // load problems and playback disagreements
        LevelSolver::Result Solved;
        bool Searched = false;
        bool Played = false;  // the found sequence won in the game
        bool Failed() const { return !Problems.empty() || !Searched || !Solved.Winnable || !Played; }
    };

    explicit LevelChecker(Settings settings) : _settings(std::move(settings)) {}

    // Checks every level and prints the table to `out`; the process exit code.
    int Run(std::FILE* out);
    // One level of the catalogue by id.
    Report CheckLevel(const std::string& id);

private:
    Settings _settings;
};

}  // namespace roomhop
