/*
 * Gives each reminder kind one spelling in two places: KeyOf for code that needs the key,
 * EnumNames for the engine's name table. A new or renamed kind has to be changed in both.
 */
#pragma once
// The three reminder kinds; each constant's name is its preferences key.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/scene/FieldTable.h"

namespace roomhop {

enum class PushNotificationType : int32_t { Type1Rep = 0, Type2Rep = 1, Type3Rep = 2 };

constexpr std::string_view KeyOf(PushNotificationType type) {
    switch (type) {
        case PushNotificationType::Type1Rep:
            return "Type1Rep";
        case PushNotificationType::Type2Rep:
            return "Type2Rep";
        case PushNotificationType::Type3Rep:
            return "Type3Rep";
    }
    // Reached only by a value outside the enum, such as 3 cast to it.
    return "";
}

}  // namespace roomhop

template <>
struct engine::EnumNames<roomhop::PushNotificationType> {
    static constexpr std::array<EnumName<roomhop::PushNotificationType>, 3> Values{
        {{"Type1Rep", roomhop::PushNotificationType::Type1Rep},
         {"Type2Rep", roomhop::PushNotificationType::Type2Rep},
         {"Type3Rep", roomhop::PushNotificationType::Type3Rep}}};
};
