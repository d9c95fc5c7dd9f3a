#include "app/StopSignals.h"

#include <csignal>

#if defined(__unix__) || defined(__APPLE__)
#include <signal.h>
#define ROOMHOP_POSIX_SIGNALS 1
#endif

namespace roomhop {
namespace {

volatile std::sig_atomic_t g_received = 0;

extern "C" void OnStopSignal(int signal) {
    if (g_received != 0) {
        // Only async-signal-safe calls here.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_received = signal;
}

void Take(int signal) {
#ifdef ROOMHOP_POSIX_SIGNALS
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // reads and writes under way carry on; the frame loop stops
    sigaction(signal, &action, nullptr);
#else
    std::signal(signal, OnStopSignal);
#endif
}

}  // namespace

void StopSignals::Install() {
    Take(SIGINT);
    Take(SIGTERM);
}

int StopSignals::Received() {
    return static_cast<int>(g_received);
}

}  // namespace roomhop
