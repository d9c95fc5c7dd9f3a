// roomhop in a browser: the page (web/pre.js) turns its address into the desktop's command line
// and mounts the data folder; the browser's frame callback runs one Application::Tick. A scripted
// run ends with its script, as a headless one does, and hands its state dump to the page.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/RunOptions.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"

namespace {

std::unique_ptr<roomhop::Application> app;  // outlives main: the browser keeps calling Frame

// Tells the page how the run ended (its title, for the test driver) and stops the frames.
void End(int exitCode) {
    emscripten_cancel_main_loop();
    EM_ASM({ Module.roomhopEnded($0); }, exitCode);
}

void Frame() {
    const bool goOn = app->Tick();
    // Saves written this frame go to IndexedDB now, so a closed tab loses nothing.
    EM_ASM({ Module.roomhopAfterFrame(); });
    const bool scripted = !app->GetOptions().Script.empty();
    if (goOn && !(scripted && app->GetScriptRunner().IsDone())) return;
    End(app->Finish());
}

}  // namespace

// The page calls this when it is being closed: the app's quit (preferences are saved then) and
// one last write-through of the data folder, which the browser may or may not let finish.
extern "C" EMSCRIPTEN_KEEPALIVE void roomhop_quit() {
    if (!app) return;
    End(app->Finish());
}

// The state dump of the running game as JSON text (without the log, which only a run with a
// dump asked for records), for whoever drives the page. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roomhop_state_json() {
    static std::string text;
    text = app ? roomhop::StateDump::Build(app->GetEngine(), nullptr).dump() : std::string("null");
    return text.c_str();
}

int main(int argc, char** argv) {
    roomhop::RunOptions options;
    if (auto exitCode = roomhop::ParseCommandLine(argc, argv, options)) {
        EM_ASM({ Module.roomhopEnded($0); }, *exitCode);
        return *exitCode;
    }
    // Relative names in a script (its dumps and screenshots) land in the data folder, the only
    // one that outlives the page.
    if (!options.DataDir.empty() && chdir(options.DataDir.c_str()) != 0)
        std::fprintf(stderr, "roomhop: cannot enter the data folder %s\n", options.DataDir.c_str());
    app = std::make_unique<roomhop::Application>(std::move(options));
    if (int failed = app->Start()) {
        EM_ASM({ Module.roomhopEnded($0); }, failed);
        return failed;
    }
    // 0: one frame per animation frame of the page; true: main returns only through the loop.
    emscripten_set_main_loop(Frame, 0, true);
    return 0;
}
