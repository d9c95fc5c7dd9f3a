#pragma once
// SIGINT and SIGTERM end a run cleanly at the next frame, whatever kind of run it is (window,
// headless, offscreen drawing): the handler only notes the signal, Application::Tick reads it.
// They are taken even when the parent left them ignored (a job started with & from a script),
// so `kill -INT` always stops a run. A second signal while the first is being handled ends the
// process at once (the default action), for a run that is stuck.
namespace roomhop {

class StopSignals {
public:
    // Installs the handlers; SDL is told to leave both signals alone (see SdlVideo).
    static void Install();
    // The first signal received since Install (SIGINT or SIGTERM), or 0.
    static int Received();
};

}  // namespace roomhop
