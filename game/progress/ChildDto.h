#pragma once
// One collected child, an entry of the profile's Kids list. Only Id is used by the game; the
// other fields are part of the saved format and keep their defaults.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/util/JsonField.h"

namespace roomhop {

struct ChildDto {
    int32_t Place = -1;
    float Mood = 80.0f;
    std::optional<std::string> Id;  // the child's id in the children catalogue; null when missing
    bool Seen = false;
    int64_t HarvestTime = 0;

    static constexpr auto JsonFields() {
        return std::tuple{JsonField("Place", &ChildDto::Place), JsonField("Mood", &ChildDto::Mood),
                          JsonField("Id", &ChildDto::Id), JsonField("Seen", &ChildDto::Seen),
                          JsonField("HarvestTime", &ChildDto::HarvestTime)};
    }
};

// The Kids variable. A null in the saved array stays a null entry until a lookup drops it.
using KidList = std::vector<std::shared_ptr<ChildDto>>;

}  // namespace roomhop
