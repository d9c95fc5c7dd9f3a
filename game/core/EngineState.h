#pragma once
// State the game keeps "for the process" (a singleton's instance, the game master's init flag,
// the windows' shared order) belongs to the running engine: the first use under an engine with
// another serial number starts it afresh from its default, so a test that makes a fresh engine
// starts clean. `Tag` keeps apart two uses of the same state type.
#include <cstdint>

#include "engine/core/EngineContext.h"

namespace roomhop {

template <class State, class Tag = State>
State& EngineState(const engine::EngineContext* engine) {
    static uint64_t serial = 0;
    static State state{};
    const uint64_t current = engine ? engine->GetSerial() : 0;
    if (serial != current) {
        serial = current;
        state = State{};
    }
    return state;
}

// Under the current engine (none: a state of its own, serial 0).
template <class State, class Tag = State>
State& EngineState() {
    return EngineState<State, Tag>(engine::EngineContext::CurrentOrNull());
}

}  // namespace roomhop
