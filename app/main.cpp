// roomhop: the game in a window, or headless for tests, tools and bug reports. See RunOptions.h
// for the command line and Application.h for what a run does.
#include "app/Application.h"
#include "app/RunOptions.h"
#include "app/StopSignals.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Two heaps, not one per thread and core: the GL driver's rasteriser threads and the image
    // decoders each kept a heap of their own, some 5 MB in a window, and frames run no slower.
    mallopt(M_ARENA_MAX, 2);
#endif
    roomhop::RunOptions options;
    if (auto exitCode = roomhop::ParseCommandLine(argc, argv, options)) return *exitCode;
    // Before SDL starts: a signal then ends any kind of run at the next frame.
    roomhop::StopSignals::Install();
    roomhop::Application app(std::move(options));
    if (int failed = app.Start()) return failed;
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls one frame per animation frame.
    emscripten_set_main_loop_arg([](void* a) { static_cast<roomhop::Application*>(a)->Tick(); }, &app, 0,
                                 true);
#else
    while (app.Tick()) {
    }
#endif
    return app.Finish();
}
