#pragma once
// The profile's variables. The value is the slot index, the name is the file name in Saves/.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace roomhop {

enum class ProfileVariableType : int32_t {
    None = 0,
    Kids = 1,      // list of ChildDto, default empty
    Progress = 2,  // ProgressDto
    Gold = 3,      // integer, default 0
    VibroOn = 4,   // boolean, default true
    SoundOn = 5,   // boolean, default true
    MusicOn = 6,   // boolean, default true; never written
    Loop = 7,      // integer, default 0: how many times the stage cycle started over
};

inline constexpr std::array<std::string_view, 8> ProfileVariableNames{
    "None", "Kids", "Progress", "Gold", "VibroOn", "SoundOn", "MusicOn", "Loop"};

constexpr std::span<const std::string_view> StorageVariableNames(ProfileVariableType) {
    return ProfileVariableNames;
}

}  // namespace roomhop
