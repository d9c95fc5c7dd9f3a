#pragma once
// The content of one filled slot of a FileStorage.
#include "game/progress/VariableValue.h"

namespace roomhop {

struct Variable {
    VariableValue Value;
    // True when the file on disk holds Value (or its write was tried and failed).
    bool Saved = false;
};

}  // namespace roomhop
