/*
 * Implements the leak-check scope and the library pinning for AddressSanitizer builds on Linux,
 * and empty versions for all others, so callers need no conditions of their own.
 */
#include "engine/platform/SanitizerSupport.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROOMHOP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ROOMHOP_ASAN 1
#endif

#if defined(ROOMHOP_ASAN) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>

namespace engine {

// LeakSanitizer counts this per thread: scopes may nest, but each must end on the thread that
// began it.
SanitizerSupport::DriverStartUp::DriverStartUp() {
    __lsan_disable();
}

SanitizerSupport::DriverStartUp::~DriverStartUp() {
    __lsan_enable();
}

void SanitizerSupport::PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and needs no pinning.
            if (info->dlpi_name && info->dlpi_name[0]) {
                // NOLOAD: only libraries already there; NODELETE: a later dlclose keeps them.
                if (void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
                    dlclose(handle);
            }
            // Zero tells dl_iterate_phdr to go on to the next library.
            return 0;
        },
        nullptr);
}

}  // namespace engine
#else
namespace engine {
SanitizerSupport::DriverStartUp::DriverStartUp() = default;
SanitizerSupport::DriverStartUp::~DriverStartUp() = default;
void SanitizerSupport::PinLoadedLibraries() {}
}  // namespace engine
#endif
