#pragma once
// The machine's own answer: connected while some network interface other than loopback is up
// and running with an address (the browser build asks the browser whether it is online). The
// answer is kept for a second of real time, as buttons ask every frame.
#include <chrono>

#include "game/services/INetworkState.h"

namespace roomhop {

class SystemNetworkState : public INetworkState {
public:
    bool IsConnected() const override;

    // Asks the system now, bypassing the kept answer.
    static bool QueryConnected();

private:
    static constexpr std::chrono::seconds KeepFor{1};
    mutable std::chrono::steady_clock::time_point _askedAt{};
    mutable bool _asked = false;
    mutable bool _connected = false;
};

}  // namespace roomhop
