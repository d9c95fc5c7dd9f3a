/*
 * Gives each sex a fixed number and a text name.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/Data.h"

namespace roomhop {

enum class SexType : int32_t { Male = 0, Female = 1, Hermaphrodite = 2 };

template <>
struct OrdinalNames<SexType> {
    // Ordered by enum value: index 1 must stay the name of Female.
    static constexpr std::array<std::string_view, 3> Values{"Male", "Female", "Hermaphrodite"};
};

}  // namespace roomhop

template <>
struct engine::FieldCodec<roomhop::SexType> : roomhop::OrdinalEnumCodec<roomhop::SexType> {};
