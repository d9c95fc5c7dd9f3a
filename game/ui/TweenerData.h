#pragma once
// A short two-step animation of an interface element, made as a data asset and shared by every
// element that plays it: a move out and back (TweenerDataPositionChange) or a shrink and grow
// back (TweenerDataScaleChange). Every step runs in real time, so windows animate while the game
// is paused, with the tweens' default ease.
//
// The asset file is one JSON object: "kind" names the class, the other keys its declared fields.
//     {"kind": "TweenerDataScaleChange", "_startScale": 0.8, "_timeType": "Duration"}
// A missing or unknown kind loads nothing; a bad field keeps its default (one error line each).
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/resources/Resources.h"
#include "engine/scene/FieldTable.h"
#include "game/core/Data.h"

namespace engine {
class Transform;
}

namespace roomhop {

// A label of the animation's look; it does not change what Do does.
enum class TweenerType { ScaleUpAndDown = 0, BumpUp = 1 };
// Duration: the second step plays once and then ends the animation. Loop: it repeats for ever.
enum class TweenerTimeType { Duration = 0, Loop = 1 };

template <>
struct OrdinalNames<TweenerType> {
    static constexpr std::array<std::string_view, 2> Values{"ScaleUpAndDown", "BumpUp"};
};
template <>
struct OrdinalNames<TweenerTimeType> {
    static constexpr std::array<std::string_view, 2> Values{"Duration", "Loop"};
};

class TweenerData : public Data {
public:
    static constexpr std::array<std::string_view, 1> Extensions{".json"};
    static std::shared_ptr<TweenerData> LoadFromFile(const std::filesystem::path& file, engine::Resources& r);

    TweenerType Type() const { return _type; }
    TweenerTimeType Time() const { return _timeType; }
    float Speed() const { return _speed; }

    // Plays the animation on `tr` (stopping whatever tweens it had) and calls `onEnd`, when set,
    // once the second step completes; never for Loop, nor when the tweens are stopped first.
    virtual void Do(engine::Transform& tr, std::function<void()> onEnd) const = 0;

    static void DeclareFields(engine::FieldTable<TweenerData>& f);

protected:
    TweenerType _type = TweenerType::ScaleUpAndDown;
    TweenerTimeType _timeType = TweenerTimeType::Duration;
    float _speed = 1;  // duration factor (the scale kind only)
    float _delay = 0;  // seconds before the first step (the scale kind only)
};

}  // namespace roomhop

template <>
struct engine::FieldCodec<roomhop::TweenerType> : roomhop::OrdinalEnumCodec<roomhop::TweenerType> {};
template <>
struct engine::FieldCodec<roomhop::TweenerTimeType> : roomhop::OrdinalEnumCodec<roomhop::TweenerTimeType> {};
