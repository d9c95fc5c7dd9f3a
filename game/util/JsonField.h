#pragma once
// One saved field of a record: its key in the JSON object and the member it maps to.
// A record lists its fields once, in the order they are written:
//
//     struct ChildDto {
//         float Mood = 80.0f;
//         std::optional<std::string> Id;  // missing (null) by default
//         static constexpr auto JsonFields() {
//             return std::tuple{JsonField("Mood", &ChildDto::Mood), JsonField("Id", &ChildDto::Id)};
//         }
//     };
#include <string_view>

namespace roomhop {

template <class Record, class Member>
struct JsonField {
    std::string_view Name;
    Member Record::*Pointer;

    constexpr JsonField(std::string_view name, Member Record::*pointer) : Name(name), Pointer(pointer) {}
};

}  // namespace roomhop
