// libFuzzer target over the script reader and the steps it lets through. The input is a script's
// text: read as `--script` reads a file, checked against the reader's promises (a refusal is one
// short line and keeps no step; what is kept is within the caps and in time order), then played
// on the demo scene, headless, with the real verbs: taps and presses routed through the scene,
// keys, state dumps written (to the scratch folder, whatever file the step names). A crash, a
// sanitizer report, a leak, a hang or an exception escaping is a finding; an error line is the
// expected outcome for most inputs.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/DemoDirector.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "fuzz/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Scratch() {
    static const fuzz::ScratchFolder folder("roomhop-script-fuzz");
    return folder.Path();
}

// An error the reader or a step gives: one line, short enough to read.
void CheckLine(const std::string& error) {
    if (error.empty() || error.find('\n') != std::string::npos || error.size() > 600) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // ROOMHOP_FUZZ_LOG=1 keeps the log on, to see what a saved input does.
    if (std::getenv("ROOMHOP_FUZZ_LOG") == nullptr) engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    Scratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    roomhop::ScriptRunner script;
    std::string error;
    if (!script.ParseText(text, error)) {
        CheckLine(error);
        if (!script.GetSteps().empty()) std::abort();
        return 0;
    }
    const auto& steps = script.GetSteps();
    if (steps.size() > roomhop::ScriptRunner::MaxSteps) std::abort();
    for (size_t i = 0; i < steps.size(); ++i) {
        const double t = steps[i].Time;
        if (!(t >= 0 && t <= roomhop::ScriptRunner::MaxTime)) std::abort();
        if (i > 0 && t < steps[i - 1].Time) std::abort();
        if (!script.HasVerb(steps[i].Verb)) std::abort();
    }

    // A new engine for every input: nothing left over from the last one.
    engine::Engine engine{
        engine::EngineSettings{.DataFolder = Scratch() / "Data", .AssetRoots = {ROOMHOP_ASSETS_DIR}}};
    engine.GetRegistry().Register<roomhop::DemoDirector>("DemoDirector");
    const auto scene = engine.GetResources().Load<engine::Template>("Demo/Demo");
    if (!scene) std::abort();
    engine::Instantiate(engine.GetScene(), *scene);
    engine::LogCapture log;

    roomhop::ScriptContext context;
    context.Engine = &engine;
    context.Dump = [&](const fs::path&, std::string& why) {
        return roomhop::StateDump::Write(Scratch() / "dump.json", engine, &log, {}, why);
    };
    // Frames of 1/60 s, skipping ahead to the next step when it is further off, as a long run would.
    double time = 0;
    for (int frame = 0; frame < 48 && !script.IsDone(); ++frame) {
        if (!script.RunDue(time, context, error)) {
            CheckLine(error);
            break;
        }
        engine.Frame(1 / 60.0f);
        const double ranUpTo = time + 1e-9;  // RunDue's own tolerance
        time += 1 / 60.0;
        const auto next =
            std::upper_bound(steps.begin(), steps.end(), ranUpTo,
                             [](double at, const roomhop::ScriptStep& s) { return at < s.Time; });
        if (next != steps.end() && next->Time > time) time = next->Time;
    }
    log.Clear();
    return 0;
}
