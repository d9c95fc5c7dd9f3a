#pragma once
// Stateless helpers shared by the whole game: JSON text for everything saved, Base64, random
// choice and shuffling, clearing and re-layering scene objects, aiming in the screen plane,
// ray queries, canvas positions and file listing. Everything runs on the main thread.
#include <chrono>
#include <cstdint>
#include <iterator>
#include <random>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "game/util/JsonCodec.h"

namespace engine {
class Camera;
class Canvas;
class SceneObject;
class Transform;
struct RaycastHit;
}  // namespace engine

namespace roomhop {

class Utils {
public:
    Utils() = delete;

    enum class MoveType : int32_t { OnlyX = 0, OnlyY = 1, Free = 2 };
    enum class RotateType : int32_t { OnlyX = 0, OnlyY = 1, Free = 2 };
    enum class MoveDirection : int32_t { Left = 0, Right = 1, Down = 2, Top = 3 };
    enum class UpdateType : int32_t { PhysicsStep = 0, AfterFrame = 1, EachFrame = 2 };

    enum class Formatting { Compact, Indented };

    // ---- JSON text (value forms: JsonCodec.h; record fields: JsonField.h) ----

    // Raises JsonError for a value with no JSON form at run time (a non-finite number, a string
    // that is not UTF-8).
    template <class T>
    static std::string ToJson(const T& obj, Formatting formatting = Formatting::Compact) {
        return JsonCodec::Dump(JsonCodec::Write(obj, JsonCodec::Path{}), formatting == Formatting::Indented);
    }

    // Raises JsonError for text that does not read as a T. The text "null" reads only into a
    // nullable T (std::optional, std::shared_ptr), as nothing.
    template <class T>
    static T FromJson(std::string_view str) {
        const JsonCodec::Parsed json = JsonCodec::Parse(str);
        T value{};
        JsonCodec::Read(json, value, JsonCodec::Path{});
        return value;
    }

    // A deep copy through JSON text: only what is written survives, nothing is shared.
    template <class T>
    static T Copy(const T& a) {
        return FromJson<T>(ToJson(a, Formatting::Compact));
    }

    // Tries to read `text` as each of the given types, swallowing JsonError; returns how many
    // read. A fuzz target calls it with every saved type; anything but JsonError escapes.
    template <class... T>
    static int TryFromJsonEach(std::string_view text) {
        JsonCodec::Parsed json;
        try {
            json = JsonCodec::Parse(text);
        } catch (const JsonError&) {
            return 0;
        }
        return (0 + ... + TryRead<T>(json));
    }

    // ---- Base64 (standard alphabet, "=" fill, no line breaks) ----

    // Invalid UTF-8 in the text is encoded as U+FFFD, as the text would be read.
    static std::string Base64Encode(std::string_view plainText);
    // Raises std::invalid_argument for text that is not canonical Base64 (a character outside
    // the alphabet, whitespace, a length that is not a multiple of four, misplaced fill). Bytes
    // that are not UTF-8 come back as U+FFFD.
    static std::string Base64Decode(std::string_view base64EncodedData);

    // ---- random choice and order ----

    // Drawn with the engine's shared generator. Raises std::out_of_range on an empty list.
    template <std::ranges::random_access_range List>
    static std::ranges::range_value_t<List> RandomElement(const List& array) {
        const auto count = std::ranges::size(array);
        if (count == 0) throw std::out_of_range("RandomElement of an empty list");
        const int index = engine::Engine::Current().GetRandom().Range(0, static_cast<int>(count));
        return std::ranges::begin(array)[index];
    }

    // `val` for a null or empty list, with no draw; otherwise RandomElement.
    template <std::ranges::random_access_range List>
    static std::ranges::range_value_t<List> DefaultRandomElement(const List* array,
                                                                 std::ranges::range_value_t<List> val) {
        if (array == nullptr || std::ranges::empty(*array)) return val;
        return RandomElement(*array);
    }
    template <std::ranges::random_access_range List>
    static std::ranges::range_value_t<List> DefaultRandomElement(const List& array,
                                                                 std::ranges::range_value_t<List> val) {
        return DefaultRandomElement(&array, std::move(val));
    }

    // Shuffles in place with a generator of its own, seeded from the clock (not the shared one,
    // so a shuffle never moves the seeded sequence of the game's draws).
    template <std::ranges::random_access_range List>
    static void ShuffleList(List& list) {
        auto n = static_cast<size_t>(std::ranges::size(list));
        if (n <= 1) return;
        std::mt19937 generator(
            static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
        const auto at = std::ranges::begin(list);
        while (n > 1) {
            const size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(generator);
            --n;
            std::ranges::range_value_t<List> value = std::move(at[k]);
            at[k] = std::move(at[n]);
            at[n] = std::move(value);
        }
    }

    // A new list holding the same elements (handles stay handles; nothing is cloned).
    template <std::ranges::random_access_range List>
    static std::vector<std::ranges::range_value_t<List>> ToArraySaveReferences(const List& list) {
        return {std::ranges::begin(list), std::ranges::end(list)};
    }

    // ---- scene objects ----

    // A copy of a live scene object (with its subtree) or of a component's object, joining the
    // scene at the roots; for a component, the copy's matching component. Null when the copy
    // is not a T (an unregistered component type cannot be copied).
    template <class T>
    requires std::is_base_of_v<engine::SceneObject, T> || std::is_base_of_v<engine::Component, T>
    static T* SpawnTemplateOfInstance(const T& ob) {
        // A template prototype belongs to no scene; its copy joins the current one.
        engine::Scene& scene = ob.GetScene() ? *ob.GetScene() : engine::Engine::Current().GetScene();
        if constexpr (std::is_base_of_v<engine::SceneObject, T>) {
            return dynamic_cast<T*>(&engine::Instantiate(scene, ob));
        } else {
            return dynamic_cast<T*>(engine::InstantiateComponent(scene, ob));
        }
    }

    // Destroys every direct child at the end of the frame; they still exist until then.
    static void ClearChildObjects(engine::Transform& transform);
    // The same, skipping the children in `exception`; null skips none.
    static void ClearChildObjects(engine::Transform& transform,
                                  const std::vector<engine::Transform*>* exception);
    // Destroys every direct child within the call.
    static void ClearChildObjectsNow(engine::Transform& transform);
    // Sets `layer` on `obj` and every descendant, inactive ones included.
    static void SetLayerToAll(engine::SceneObject& obj, int layer);

    // ---- aiming in the screen plane (only X and Y take part) ----
    // The angle is measured from the first point towards the second; offsets as named below.
    // "percent"/"time" blend from the transform's world rotation, clamped to 0..1.

    // Rotation (0, 0, angle - 90): the up axis points at `pos`.
    static glm::quat RotateZ(const glm::vec3& from, const glm::vec3& pos);
    // Euler angles of RotateZ(from, pos), each in 0..360.
    static glm::vec3 RotateZVec(const glm::vec3& from, const glm::vec3& pos);
    // Angle - 90 from `t`'s world position; `t` is not changed.
    static glm::quat RotateZReturn(const engine::Transform& t, const glm::vec3& pos);
    static glm::quat RotateZReturn(const engine::Transform& t, const glm::vec3& pos, float percent);
    // Sets the rotation (0, 0, angle): the right axis points at `pos`.
    static void RotateZ(engine::Transform& t, const glm::vec3& pos);
    // Blends towards (0, 0, angle - 90).
    static void RotateZ(engine::Transform& t, const glm::vec3& pos, float percent);
    // The angle from `pos` towards `t`: offset 0, or -90 with a blend.
    static void RotateReverseZ(engine::Transform& t, const glm::vec3& pos);
    static void RotateReverseZ(engine::Transform& t, const glm::vec3& pos, float percent);
    static void RotateZExtraOffset(engine::Transform& t, const glm::vec3& pos, float offset);
    static void RotateZExtraOffset(engine::Transform& t, const glm::vec3& pos, float offset, float time);
    // The angle measured in the X-Y plane, applied about Y: (0, angle + offset, 0).
    static void RotateYExtraOffset(engine::Transform& t, const glm::vec3& pos, float offset);

    // ---- ray queries over box colliders (`layer` is a layer mask: bit n = layer n) ----

    // Scene objects hit on the way from `place` to `pos`, in the order the query reports them.
    static std::vector<engine::SceneObject*> RayCastAllFrom(const glm::vec3& place, const glm::vec3& pos,
                                                            unsigned layer);
    // Scene objects hit within 1000 units along the camera's ray through the screen point `pos`.
    static std::vector<engine::SceneObject*> RayCastAllFromCamera(const engine::Camera& camera,
                                                                  const glm::vec3& pos, unsigned layer);
    // The nearest hit within 1000 units, or null.
    static engine::SceneObject* RayCastFromCamera(const engine::Camera& camera, const glm::vec3& pos,
                                                  unsigned layer);
    // The same with the default mask (every layer but the one that ignores rays).
    static engine::SceneObject* RayCastFromCamera(const engine::Camera& camera, const glm::vec3& pos);
    // The same, also handing back the hit; a miss clears `hitPoint` to the empty record.
    static engine::SceneObject* RayCastFromCamera(const engine::Camera& camera, const glm::vec3& pos,
                                                  engine::RaycastHit& hitPoint);
    // True with the world point of the nearest hit; a miss gives false and the zero vector.
    static bool RayCastFromCamera(const engine::Camera& camera, const glm::vec3& pos, glm::vec3& returnPos,
                                  unsigned layer);

    // ---- canvas positions ----

    // The world position on `parentCanvas` that lies over `worldPos` as the main camera sees it.
    // Raises std::logic_error when the scene has no main camera or the canvas no rectangle.
    static glm::vec3 WorldToUISpace(const engine::Canvas& parentCanvas, const glm::vec3& worldPos);
    // The world position on `parentCanvas` under the screen point `screenPos`.
    static glm::vec3 ScreenToUISpace(const engine::Canvas& parentCanvas, const glm::vec3& screenPos);

    // ---- files ----

    // Names without extension of every file below `path`, at all depths, in listing order; a
    // missing or unreadable folder gives an empty list (an unreadable sub-folder is skipped).
    static std::vector<std::string> GetAllFilesInInnerDictionary(const std::string& path);

    // ---- build symbols: the game has none to change ----

    static bool HasSybmols(std::string_view a) { return false; }
    static void AddSybmols(std::string_view a) {}
    static void RemoveSymbol(std::string_view a) {}

    // ---- numbers ----

    // The multiple of 0.5 nearest to `val`, ties to even (1.25 -> 1.0, 0.75 -> 1.0). `n` is unused.
    static double RoundToHalf(double val, int n = 0);

private:
    template <class T>
    static int TryRead(const JsonCodec::Parsed& json) {
        try {
            T value{};
            JsonCodec::Read(json, value, JsonCodec::Path{});
            return 1;
        } catch (const JsonError&) {
            return 0;
        }
    }
};

}  // namespace roomhop
