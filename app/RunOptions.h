#pragma once
// What one run of roomhop was asked to do, as read from the command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace roomhop {

struct RunOptions {
    bool Headless = false;
    std::optional<uint32_t> Seed;         // unset: fixed in headless runs, from the clock in a window
    std::optional<float> FixedDeltaTime;  // unset: 1/60 headless, measured frame time in a window
    std::optional<uint64_t> Frames;
    std::optional<double> Seconds;
    std::filesystem::path DataDir;  // empty: the platform's preferences folder
    std::vector<std::filesystem::path> AssetOverlays;
    int Width = 0;  // 0: the default size of the mode
    int Height = 0;
    std::filesystem::path Screenshot;
    std::filesystem::path Font;
    engine::LogLevel LogLevel = engine::LogLevel::Info;
    std::filesystem::path Script;
    std::filesystem::path DumpState;
    std::filesystem::path Record;  // write the session's input here as a script, at the end
    std::string Scene;             // empty: the game's start scene
    bool AllowLandscape = true;
    // Check every catalogue level (loads, can be won, the game agrees) instead of playing.
    bool CheckLevels = false;
    std::string CheckHero;  // the character the check plays; empty: the catalogue's first hero

    static constexpr float kDefaultDeltaTime = 1.0f / 60.0f;
    // A run lasts at most a day: of frame time for --seconds, of frames at 60 a second for --frames.
    static constexpr double kMaxSeconds = 86400;
    static constexpr uint64_t kMaxFrames = 86400 * 60;
};

// Parses argv. Returns an exit code when the run should end now (0 after --help, 2 for a bad
// option, whose message is printed in one line naming it), nothing when it should go on.
std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options);

}  // namespace roomhop
