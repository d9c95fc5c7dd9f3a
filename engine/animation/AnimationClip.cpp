/*
 * Reads keyframed clips from JSON and evaluates their curves at a point in time. LoadFromFile
 * checks the text step by step, gives up at the first problem through Fail, and hands the finished
 * curves to Create, which sorts the keys, forces stepping where blending makes no sense and works
 * out a length when none was given. Sample relies on that sorting: it walks forward to the key at
 * or before the time and blends towards the next one.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/JsonText.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldTable.h"

namespace engine {

namespace {
constexpr uintmax_t kMaxFileBytes = 1024 * 1024;
// Counted over the whole file, not per curve: key 10000 still loads, key 10001 makes the load
// fail.
constexpr size_t kMaxKeys = 10000;

struct PropertyName {
    std::string_view Name;
    AnimationClip::Property Value;
};
// The "unknown property" message in LoadFromFile lists these names by hand, so a new entry has to
// be added there too.
constexpr PropertyName kProperties[] = {
    {"position", AnimationClip::Property::Position}, {"rotation", AnimationClip::Property::Rotation},
    {"scale", AnimationClip::Property::Scale},       {"color", AnimationClip::Property::Color},
    {"sprite", AnimationClip::Property::Sprite},     {"active", AnimationClip::Property::Active},
};

// Components past the end of the array keep what the caller put in `out`, which is how defaults
// work: [2, 3] read over {1, 1, 1, 0} gives {2, 3, 1, 0}. When a later entry is not a number, the
// earlier ones have already been written. `maxCount` must not exceed 4, the size of the vector.
bool ReadNumbers(const Json& j, glm::vec4& out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[int(i)] = j[i].get<float>();
    }
    return true;
}

// The key's value for the property; false with `why` filled for a value of the wrong shape.
bool ReadValue(const Json& j, AnimationClip::Property p, AnimationClip::Key& key, Resources& resources,
               std::string& why) {
    using P = AnimationClip::Property;
    switch (p) {
        case P::Position:
            if (ReadNumbers(j, key.Value, 2, 3)) return true;
            why = "a position is [x, y] or [x, y, z]";
            return false;
        case P::Rotation:
            if (j.is_number()) {
                key.Value = {0, 0, j.get<float>(), 0};
                return true;
            }
            if (ReadNumbers(j, key.Value, 3, 3)) return true;
            why = "a rotation is a number (degrees about Z) or [x, y, z]";
            return false;
        case P::Scale:
            if (j.is_number()) {
                const float s = j.get<float>();
                key.Value = {s, s, s, 0};
                return true;
            }
            // Set before reading so that [x, y] leaves z at 1; with the key's initial zeros a
            // two-number scale would flatten the object along z.
            key.Value = {1, 1, 1, 0};
            if (ReadNumbers(j, key.Value, 2, 3)) return true;
            why = "a scale is a number or [x, y(, z)]";
            return false;
        case P::Color: {
            Color c;
            // A string that does not parse as a colour falls through to ReadNumbers, which refuses
            // anything but an array, so it ends in the same message.
            if (j.is_string() && field_detail::ParseHexColor(j.get<std::string>(), c)) {
                key.Value = {c.R, c.G, c.B, c.A};
                return true;
            }
            // Three numbers leave alpha at 1, so [1, 0, 0] is an opaque red.
            key.Value = {1, 1, 1, 1};
            if (ReadNumbers(j, key.Value, 3, 4)) return true;
            why = "a colour is [r, g, b(, a)] or \"#RRGGBB(AA)\"";
            return false;
        }
        case P::Sprite: {
            if (j.is_null()) return true;  // no sprite
            if (!j.is_string()) {
                why = "a sprite is a resource path";
                return false;
            }
            const std::string path = j.get<std::string>();
            if (!Resources::IsSafePath(path)) {
                why = "unsafe sprite path " + JsonText::Preview(j);
                return false;
            }
            // Sprites are loaded while the file is read, and one that cannot be loaded fails the
            // whole clip. The controller loader is milder: a missing clip there is only logged.
            key.SpriteValue = resources.Load<Sprite>(path);
            if (!key.SpriteValue) {
                why = "missing sprite " + JsonText::Preview(j);
                return false;
            }
            return true;
        }
        case P::Active:
            if (j.is_boolean()) {
                key.Value.x = j.get<bool>() ? 1.0f : 0.0f;
                return true;
            }
            why = "an active key is true or false";
            return false;
    }
    return false;
}

std::shared_ptr<AnimationClip> Fail(const std::filesystem::path& file, const std::string& why) {
    Log::Error("cannot read animation clip " + file.string() + ": " + why);
    return nullptr;
}
}  // namespace

// Takes the curves by value, so it can sort and adjust them in place. A negative `length` asks for
// the time of the latest key; 0 is a real length and is kept.
std::shared_ptr<AnimationClip> AnimationClip::Create(float length, bool loop, std::vector<Curve> curves) {
    auto clip = std::shared_ptr<AnimationClip>(new AnimationClip());
    for (Curve& c : curves) {
        // Stable, so keys with equal times stay in the order given. Sample picks the last of them,
        // which makes a jump possible: with two keys at 0.5 the curve blends towards the first and
        // shows the second from 0.5 on.
        std::stable_sort(c.Keys.begin(), c.Keys.end(),
                         [](const Key& a, const Key& b) { return a.Time < b.Time; });
        // Applied after loading, so it also overrides a "linear" written in the file for a sprite
        // or active curve.
        if (IsStepOnly(c.Target))
            for (Key& k : c.Keys)
                k.Stepped = true;
    }
    if (length < 0) {  // no length given: the last key ends the clip
        length = 0;
        for (const Curve& c : curves)
            if (!c.Keys.empty()) length = std::max(length, c.Keys.back().Time);
    }
    // A NaN length is not below 0 and skips the block above; std::max then keeps its first
    // argument, so it becomes 0.
    clip->_length = std::max(0.0f, length);
    clip->_loop = loop;
    clip->_curves = std::move(curves);
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFromFile(const std::filesystem::path& file,
                                                           Resources& resources) {
    std::string error;
    const auto parsed = JsonText::ReadObjectFile(file, kMaxFileBytes, error);
    if (!parsed) return Fail(file, error);
    const Json& j = *parsed;

    // Stays negative when the file has no "length", which tells Create to derive it from the keys.
    float length = -1;
    if (const auto l = j.find("length"); l != j.end()) {
        if (!l->is_number() || !std::isfinite(l->get<double>()) || l->get<double>() < 0)
            return Fail(file, "\"length\" must be a number of seconds, at least 0");
        length = l->get<float>();
    }
    bool loop = false;
    if (const auto l = j.find("loop"); l != j.end()) {
        if (!l->is_boolean()) return Fail(file, "\"loop\" must be true or false");
        loop = l->get<bool>();
    }
    const auto curvesJson = j.find("curves");
    if (curvesJson == j.end() || !curvesJson->is_array()) return Fail(file, "\"curves\" must be a list");

    std::vector<Curve> curves;
    size_t keyCount = 0;
    for (size_t ci = 0; ci < curvesJson->size(); ++ci) {
        const Json& cj = (*curvesJson)[ci];
        const std::string where = "curve " + std::to_string(ci) + ": ";
        if (!cj.is_object()) return Fail(file, where + "expected an object");
        Curve curve;
        if (const auto p = cj.find("path"); p != cj.end()) {
            if (!p->is_string()) return Fail(file, where + "\"path\" must be a string");
            curve.Path = p->get<std::string>();
        }
        const auto prop = cj.find("property");
        if (prop == cj.end() || !prop->is_string())
            return Fail(file, where + "\"property\" must be a string");
        const auto found =
            std::find_if(std::begin(kProperties), std::end(kProperties),
                         [&](const PropertyName& n) { return n.Name == prop->get<std::string>(); });
        if (found == std::end(kProperties))
            return Fail(file, where + "unknown property " + JsonText::Preview(*prop) +
                                  " (position, rotation, scale, color, sprite, active)");
        curve.Target = found->Value;
        bool steppedCurve = false;
        if (const auto i = cj.find("interpolation"); i != cj.end()) {
            if (*i != "linear" && *i != "stepped")
                return Fail(file, where + "\"interpolation\" must be \"linear\" or \"stepped\"");
            steppedCurve = *i == "stepped";
        }
        const auto keys = cj.find("keys");
        if (keys == cj.end() || !keys->is_array() || keys->empty())
            return Fail(file, where + "\"keys\" must be a list of [time, value] with at least one key");
        for (size_t ki = 0; ki < keys->size(); ++ki) {
            const Json& kj = (*keys)[ki];
            const std::string at = where + "key " + std::to_string(ki) + ": ";
            if (++keyCount > kMaxKeys) return Fail(file, "more than " + std::to_string(kMaxKeys) + " keys");
            if (!kj.is_array() || kj.size() < 2 || kj.size() > 3 || !kj[0].is_number())
                return Fail(file, at + "expected [time, value] or [time, value, \"stepped\"]");
            Key key;
            key.Time = kj[0].get<float>();
            // Tested on the float, the value that is stored and sorted. A NaN time would break the
            // ordering that the sort in Create and the scan in Sample depend on.
            if (!std::isfinite(key.Time) || key.Time < 0)
                return Fail(file, at + "the time must be at least 0");
            std::string why;
            if (!ReadValue(kj[1], curve.Target, key, resources, why)) return Fail(file, at + why);
            // The curve's setting is only the starting point; a third entry overrides it in either
            // direction, so "linear" on one key of a stepped curve lets that key blend into the
            // next.
            key.Stepped = steppedCurve;
            if (kj.size() == 3) {
                if (kj[2] != "stepped" && kj[2] != "linear")
                    return Fail(file, at + "the third entry must be \"stepped\" or \"linear\"");
                key.Stepped = kj[2] == "stepped";
            }
            curve.Keys.push_back(std::move(key));
        }
        curves.push_back(std::move(curve));
    }
    return Create(length, loop, std::move(curves));
}

// An empty curve gives zeros and leaves `at` untouched, so a caller that passes it should set it
// to null first, as Animator::Apply does.
glm::vec4 AnimationClip::Sample(const Curve& curve, float time, const Key** at) {
    const auto& keys = curve.Keys;
    if (keys.empty()) return glm::vec4(0);
    // The last key at or before `time`; curves are short, so a linear scan is cheapest.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].Time <= time)
        ++i;
    const Key& a = keys[i];
    if (at) *at = &a;
    // Covers a time before the first key, where the scan has not moved, and a time past the last.
    // The size test also guards the read of keys[i + 1] below.
    if (time <= a.Time || i + 1 == keys.size() || a.Stepped) return a.Value;
    const Key& b = keys[i + 1];
    const float span = b.Time - a.Time;
    // With keys at 0.5 (value 0) and 1.0 (value 40), time 0.75 gives t = 0.25 / 0.5 = 0.5 and a
    // result of 20. The fallback of 1 keeps a zero span from being divided by.
    const float t = span > 0 ? (time - a.Time) / span : 1.0f;
    // Each component is blended on its own, angles included: halfway from 350 to 10 degrees is
    // 180, not 0. A turn through 360 has to be written as 350 to 370.
    return a.Value + (b.Value - a.Value) * t;
}

}  // namespace engine
