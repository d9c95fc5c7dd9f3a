#pragma once
// Sanitizer builds only: keeps the system's graphics and sound drivers loaded until exit. Those
// libraries (Mesa's GL drivers, the sound server client) keep allocations for the process's
// lifetime in their own globals; when they are unloaded before the leak check runs, the checker
// can no longer see those globals and reports the memory as leaked, under an unknown module.
// Kept loaded, their memory stays reachable. The one suppression left is named in the source.
namespace engine {

class SanitizerSupport {
public:
    // Pins every shared library loaded so far (no-op without a sanitizer).
    static void PinLoadedLibraries();
};

}  // namespace engine
