#pragma once
// Plays a script: a JSON list of timed steps that drive the real input path, so a scripted tap
// is routed exactly like a player's.
//
//   [ {"t": 0.5, "do": "tap", "object": "Demo/Canvas/Button"},
//     {"t": 1.0, "do": "press", "screen": [540, 960]},
//     {"t": 1.1, "do": "move", "world": [0.5, 1.0]},
//     {"t": 1.2, "do": "release", "object": "Demo/Hero"},
//     {"t": 1.5, "do": "key", "key": "Q"},
//     {"t": 1.6, "do": "keydown", "key": "Left"}, {"t": 1.9, "do": "keyup", "key": "Left"},
//     {"t": 2.0, "do": "dump", "file": "state.json"},
//     {"t": 2.0, "do": "screenshot", "file": "shot.png"} ]
//
// "t" is seconds of run time (the sum of frame steps, so a paused game still plays its
// script). Steps run in time order, those at the same time in file order, just before the first
// frame that starts at or after "t". A tap presses in one frame and releases in the next; a
// "key" is held for one frame, "keydown" / "keyup" hold it as long as the script says.
// A step that is malformed, or whose object cannot be found when it runs, fails the run with a
// message naming the step. Later layers add their own verbs with AddVerb.
//
// What a script may hold is capped, so a hostile file is refused at once instead of taking the
// memory or the run: MaxBytes of text, nesting within JsonText::MaxDepth, MaxSteps steps, each at
// most MaxTime seconds in; pointer coordinates within +-1,000,000; a screenshot's file ends in
// ".png" (OutputFile's rule, as for --screenshot).
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace roomhop {

struct ScriptStep {
    int Number = 0;  // 1-based position in the file, for messages
    double Time = 0;
    std::string Verb;
    nlohmann::json Args;  // the whole step object

    // "step 3 (tap)", the prefix of every message about the step.
    std::string Describe() const;
};

// What steps act on; the application fills in the parts it has.
struct ScriptContext {
    engine::Engine* Engine = nullptr;
    std::function<bool(const std::filesystem::path&, std::string&)> Screenshot;
    std::function<bool(const std::filesystem::path&, std::string&)> Dump;
};

class ScriptRunner {
public:
    // Checks the arguments of a step when the script loads; returns an error message or "".
    using Checker = std::function<std::string(const ScriptStep&)>;
    // Runs a step; returns an error message or "".
    using Action = std::function<std::string(const ScriptStep&, ScriptContext&)>;

    ScriptRunner();
    // Verbs hold on to the runner (taps release through it): it stays where it was made.
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    void AddVerb(const std::string& verb, Checker check, Action run);
    bool HasVerb(const std::string& verb) const { return _verbs.count(verb) != 0; }

    static constexpr size_t MaxBytes = size_t{4} << 20;
    static constexpr size_t MaxSteps = 100000;
    static constexpr double MaxTime = 86400;  // a day, the longest run (RunOptions::kMaxSeconds)

    // False and `error` ("script <file>: step 2 (tap): ...") when the file or a step is bad;
    // then no step is kept. Load reads regular files only.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool ParseText(std::string_view text, std::string& error);
    bool Parse(const nlohmann::json& script, std::string& error);

    bool UsesVerb(const std::string& verb) const;
    // Runs every step due at `runTime` and the second halves of taps begun last frame.
    // False and `error` when a step failed; the run then stops.
    bool RunDue(double runTime, ScriptContext& context, std::string& error);
    // Every step has run and no tap is still held.
    bool IsDone() const { return _next >= _steps.size() && _pendingReleases.empty(); }
    const std::vector<ScriptStep>& GetSteps() const { return _steps; }

private:
    struct Verb {
        Checker Check;
        Action Run;
    };
    void AddPointerVerbs();

    std::string _source = "script";
    std::map<std::string, Verb> _verbs;
    std::vector<ScriptStep> _steps;
    size_t _next = 0;
    std::vector<std::function<std::string()>> _pendingReleases;
};

}  // namespace roomhop
