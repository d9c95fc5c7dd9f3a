/*
 * Turns argv into a RunOptions and decides whether the run goes on. CLI11 writes most options
 * straight into the struct, while the size, the log level and the landscape flag pass through
 * locals that are converted after the parse has succeeded. Number options carry validators that
 * judge the typed text before CLI11 converts it. A mistake found after the parse prints its own
 * line to stderr and returns 2, just as one found by CLI11 does. When an exit code comes back, the
 * struct may be partly filled, so it is meaningful only with an empty result.
 */
#include "app/RunOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/OutputFile.h"

namespace roomhop {
namespace {

// "540x960" (or "540X960"): two whole numbers of 16..16384.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first x, so "10x20x30" leaves "20x30" as the height, which then fails on its
    // second x.
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view digits, int& out) {
        // Five digits are enough for 16384 and keep the sum below at 99999 or less, so the int
        // cannot overflow. An empty side, as in "540x", fails here too.
        if (digits.empty() || digits.size() > 5) return false;
        out = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        return out >= 16 && out <= 16384;
    };
    // The outputs are written while the digits are read, so after a false return they may hold a
    // rejected or half-read number.
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

// Number options check their own text and say their range in words (CLI11's checks print the
// limits of the type: a 309-digit number for "at least 1", and they let "nan" through).
CLI::Validator WholeNumber(uint64_t lowest, uint64_t highest) {
    // With limits 1 and 5184000 this reads "a whole number of at least 1 and at most 5184000";
    // with a lowest of 0 the "at least" part drops out.
    const std::string range = "a whole number of " +
                              (lowest > 0 ? "at least " + std::to_string(lowest) + " and " : std::string()) +
                              "at most " + std::to_string(highest);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            uint64_t value = 0;
            const char* end = text.data() + text.size();
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
                                std::from_chars(text.data(), end, value).ptr == end;  // also false past 2^64
            if (digits && value >= lowest && value <= highest) return {};
            return "expected " + range + ", got \"" + text + "\"";
        },
        range);
}

// The caller words the range itself, so the limits and their text have to be changed together.
CLI::Validator Decimal(double lowest, double highest, const std::string& range) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // from_chars stops at the first character it cannot use, so "0.5s" fails on ptr. It
            // also reads "nan" and "inf" as values, which isfinite turns away.
            if (ec == std::errc() && ptr == end && std::isfinite(value) && value >= lowest &&
                value <= highest)
                return {};
            return "expected " + range + ", got \"" + text + "\"";
        },
        range);
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options) {
    CLI::App app{"Roomhop: drag the hero from room to room."};
    app.set_help_flag("-h,--help", "Show this help and exit");
    // A mistake is one line naming the option, like --size's own below.
    app.failure_message(
        [](const CLI::App*, const CLI::Error& e) { return std::string(e.what()) + " (see --help)\n"; });

    app.add_flag("--headless", options.Headless, "Run without a window or sound device");
    app.add_option("--seed", options.Seed, "Seed of the shared random generator (repeatable plays)")
        ->check(WholeNumber(0, UINT32_MAX));
    app.add_option("--dt", options.FixedDeltaTime, "Fixed frame step in seconds (default 1/60)")
        ->check(Decimal(1e-4, 1.0, "seconds from 0.0001 to 1"));
    // The pointer is kept so that --seconds can exclude this option: a run has one stop condition
    // at most, and giving both is a parse error.
    auto* frames = app.add_option("--frames", options.Frames, "Stop after N frames")
                       ->check(WholeNumber(1, RunOptions::kMaxFrames));
    app.add_option("--seconds", options.Seconds, "Stop after S seconds of frame time")
        ->check(Decimal(0, RunOptions::kMaxSeconds, "seconds from 0 to 86400 (a day)"))
        ->excludes(frames);
    app.add_option("--data-dir", options.DataDir, "Persistent data folder (saves, preferences, logs)");
    app.add_option("--assets", options.AssetOverlays, "Asset overlay folder; repeatable, later ones win")
        ->check(CLI::ExistingDirectory)
        ->take_all();
    // Stays empty when the option is not given; Width and Height then keep their 0, the default
    // size of the mode.
    std::string size;
    app.add_option("--size", size,
                   "Window or screen size WxH in pixels (default 540x960; headless 1080x1920)");
    app.add_option("--screenshot", options.Screenshot, "Write the last frame as PNG after the run");
    app.add_option("--font", options.Font, "Font file for texts (default: DejaVu Sans)");
    std::string level = "info";
    app.add_option("--log-level", level, "Console log level: info, error or off")
        ->check(CLI::IsMember({"info", "error", "off"}, CLI::ignore_case));
    // Only the file's existence is tested here; its content is judged by ScriptRunner::Load.
    app.add_option("--script", options.Script, "JSON list of timed input steps to play")
        ->check(CLI::ExistingFile);
    app.add_option("--dump-state", options.DumpState, "Write the run's final state as JSON to this file");
    app.add_option("--record", options.Record,
                   "Write this run's input as a --script file when it ends (replay it headless "
                   "with the same --seed, --size and a fixed --dt)");
    app.add_option("--scene", options.Scene,
                   "Template to open instead of the game (a resource path, e.g. Demo/Demo)");
    app.add_flag("--check-levels", options.CheckLevels,
                 "Check every level of the catalogue headless: it loads, it can be won (the fewest "
                 "drops), and the game wins it with those drops; exit 1 when one fails");
    app.add_option("--check-hero", options.CheckHero,
                   "Character id the level check plays (default: the catalogue's first hero)");
    // The flag can only switch something on, so it is read in the negative and inverted into
    // AllowLandscape after the parse.
    bool noRotate = false;
    app.add_flag("--no-landscape", noRotate, "Keep portrait when the device turns");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints the message; help is a success, every other mistake the one exit code 2.
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (!size.empty()) {
        // Parsed into locals first, so a rejected size never reaches the options.
        int width = 0, height = 0;
        if (!ParseSize(size, width, height)) {
            std::fprintf(stderr, "--size: expected WxH between 16x16 and 16384x16384, got \"%s\"\n",
                         size.c_str());
            return 2;
        }
        options.Width = width;
        options.Height = height;
    }
    for (auto& c : level)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Info is the fallback for whatever is not matched above it, so a new level has to be added
    // both here and to the option's IsMember list.
    options.LogLevel = level == "off"     ? engine::LogLevel::Off
                       : level == "error" ? engine::LogLevel::Error
                                          : engine::LogLevel::Info;
    options.AllowLandscape = !noRotate;
    // Looks at the name's ending only: "shot.PNG" goes on, "shot.jpg" ends the run with 2.
    if (!options.Screenshot.empty()) {
        if (const std::string why = OutputFile::CheckScreenshotName(options.Screenshot); !why.empty()) {
            std::fprintf(stderr, "--screenshot: %s\n", why.c_str());
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace roomhop
