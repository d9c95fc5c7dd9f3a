#pragma once
// What a FileStorage change event reports: the value before and after, and which variable.
#include "game/progress/VariableValue.h"

namespace roomhop {

template <class T>
struct ValueChange {
    VariableValue Was;     // nothing when the slot was empty
    VariableValue Become;  // nothing after a destroy
    T ValueType{};
};

}  // namespace roomhop
