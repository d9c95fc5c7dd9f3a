#pragma once
// Sanitizer builds only (no-ops otherwise): the system's graphics and sound drivers allocate for
// the process's lifetime while they start, and some of that memory is never freed nor pointed to
// by any global of theirs; other parts are held in globals that vanish when the library is
// unloaded before the leak check runs. Neither is ours to fix, and both would fail every test
// that opens a window. So driver start-up runs inside a DriverStartUp scope (allocations made in
// it are not leak-checked) and the drivers stay loaded until exit. Our own code never runs
// inside the scope except to call SDL's start-up functions.
namespace engine {

class SanitizerSupport {
public:
    // Allocations made while one of these exists are not reported as leaks.
    class DriverStartUp {
    public:
        DriverStartUp();
        ~DriverStartUp();
        DriverStartUp(const DriverStartUp&) = delete;
        DriverStartUp& operator=(const DriverStartUp&) = delete;
    };

    // Keeps every shared library loaded so far loaded until exit.
    static void PinLoadedLibraries();
};

}  // namespace engine
