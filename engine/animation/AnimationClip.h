#pragma once
// A keyframed clip: curves on child objects of an animator, addressed by a path of names relative
// to the animator's object ("" is that object itself).
//
// File ".anim.json":
//   { "length": 1.0, "loop": true,
//     "curves": [
//       {"path": "Body/Head", "property": "position", "keys": [[0, [0, 1.6]], [0.5, [0, 1.65]], [1,
//       [0, 1.6]]]},
//       {"path": "Body/ArmL", "property": "rotation", "keys": [[0, 0], [0.2, [0, 0, 40], "stepped"]]},
//       {"path": "Face", "property": "sprite", "keys": [[0, "Game/Sprites/Face"], [0.9,
//       "Game/Sprites/Blink"]]},
//       {"path": "Hearts", "property": "active", "keys": [[0, true], [0.8, false]]} ] }
//
// Properties: "position", "rotation" (Euler degrees; a number is about Z), "scale" (a number is
// uniform), "color" (a SpriteRenderer's, else an interface Graphic's), "sprite" (a SpriteRenderer's,
// a resource path) and "active". A key is [time, value] or [time, value, "stepped"]; a stepped key
// holds its value until the next key. "interpolation": "stepped" on a curve steps every key;
// sprite and active curves always step. Before the first key a curve holds the first value, after
// the last the last one. Without "length" the clip lasts until its last key.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

class Resources;
class Sprite;

class AnimationClip {
public:
    static constexpr std::array<std::string_view, 1> Extensions{".anim.json"};

    enum class Property { Position, Rotation, Scale, Color, Sprite, Active };

    struct Key {
        float Time = 0;
        glm::vec4 Value{0};  // position, rotation, scale in xyz; colour in rgba; active in x
        std::shared_ptr<const engine::Sprite> SpriteValue;
        bool Stepped = false;
    };

    struct Curve {
        std::string Path;
        Property Target = Property::Position;
        std::vector<Key> Keys;  // sorted by time
    };

    // Null, with one error line naming the file and what is wrong, for a file it cannot use.
    static std::shared_ptr<AnimationClip> LoadFromFile(const std::filesystem::path& file,
                                                       Resources& resources);
    // Made in code (tests, tools).
    static std::shared_ptr<AnimationClip> Create(float length, bool loop, std::vector<Curve> curves);

    float GetLength() const { return _length; }
    bool IsLooping() const { return _loop; }
    const std::vector<Curve>& GetCurves() const { return _curves; }

    // The curve's value at `time` (seconds into the clip, already wrapped or clamped); `at`
    // receives the last key at or before it (the one a sprite curve shows).
    static glm::vec4 Sample(const Curve& curve, float time, const Key** at = nullptr);
    static bool IsStepOnly(Property p) { return p == Property::Sprite || p == Property::Active; }

private:
    AnimationClip() = default;

    float _length = 0;
    bool _loop = false;
    std::vector<Curve> _curves;
};

}  // namespace engine
