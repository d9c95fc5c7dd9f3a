/*
 * Numeric values are explicit because catalogue JSON stores them as numbers.
 */
#pragma once
#include <cstdint>

namespace roomhop {

enum class LevelType : int32_t { Tutorial = 0, Usual = 1, Random = 2 };

}  // namespace roomhop
