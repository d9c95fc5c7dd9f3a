#pragma once
// A weak, typed reference into a SlotTable: the slot and the generation it saw. The tag keeps
// handles of different kinds apart (an object id never stands in for a tween). Generation 0 never
// names anything, so a default handle is empty.
#include <compare>
#include <cstdint>
#include <functional>

namespace engine {

template <class Tag>
struct Handle {
    uint32_t Slot = 0;
    uint32_t Generation = 0;

    bool IsEmpty() const { return Generation == 0; }
    // One number per handle, for hashing and ordering.
    uint64_t Key() const { return (static_cast<uint64_t>(Slot) << 32) | Generation; }

    bool operator==(const Handle&) const = default;
    auto operator<=>(const Handle&) const = default;
};

}  // namespace engine

template <class Tag>
struct std::hash<engine::Handle<Tag>> {
    size_t operator()(const engine::Handle<Tag>& h) const noexcept { return std::hash<uint64_t>{}(h.Key()); }
};
