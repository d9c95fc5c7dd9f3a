/*
 * Tells whether the device has a network, from an answer that IsConnected keeps and renews through
 * QueryConnected. QueryConnected itself holds no state and can be called directly.
 */
#include "game/services/SystemNetworkState.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace roomhop {

bool SystemNetworkState::IsConnected() const {
    const auto now = std::chrono::steady_clock::now();
    // The flag forces the first query; the initial time stamp alone could look recent on a steady
    // clock that has just started.
    if (!_asked || now - _askedAt >= KeepFor) {
        _connected = QueryConnected();
        _askedAt = now;
        _asked = true;
    }
    return _connected;
}

bool SystemNetworkState::QueryConnected() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (const ifaddrs* i = list; i && !connected; i = i->ifa_next) {
        // An interface may be listed without an address, and reading its family would then
        // dereference null.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        const unsigned flags = i->ifa_flags;
        connected = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                    !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return connected;
#endif
}

}  // namespace roomhop
