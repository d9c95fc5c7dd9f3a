#pragma once
// One level of the saved stage.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "game/util/JsonField.h"

namespace roomhop {

struct LevelDto {
    std::optional<std::string> Id;  // only ever looked up in the catalogue
    int32_t Group = 0;
    int32_t Style = 0;

    static constexpr auto JsonFields() {
        return std::tuple{JsonField("Id", &LevelDto::Id), JsonField("Group", &LevelDto::Group),
                          JsonField("Style", &LevelDto::Style)};
    }
};

}  // namespace roomhop
