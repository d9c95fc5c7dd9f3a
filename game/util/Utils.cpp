/*
 * Builds the text, scene, aiming, ray and file helpers on a few small file-local functions. Base64
 * text passes through one UTF-8 repair step, before encoding and after decoding. Aiming calls
 * measure one angle in the X-Y plane, add their own offset, and then either set the rotation or
 * blend towards it. Ray queries and child clearing first pick a scene: the one the object belongs
 * to, or the current engine's scene when it has none. No state is kept here between calls, but
 * several calls need a current engine.
 */
#include "game/util/Utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Ref.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace roomhop {
namespace {

// The position of a character is its six-bit value: encoding indexes into this string and decoding
// searches it, so the order must not change.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Replaces each ill-formed sequence by U+FFFD, one per maximal invalid subpart, the way a
// decoder reading the bytes as text does; well-formed text comes back unchanged.
std::string ToWellFormedUtf8(std::string_view in) {
    // The reserve is only a first guess: a replaced byte becomes three, so ill-formed input can
    // outgrow it.
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // A length still zero after these tests means the byte cannot start a sequence: a stray
        // continuation byte, 0xC0, 0xC1, or 0xF5 and above.
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;   // no overlong forms
            if (b == 0xED) high = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        }
        if (length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        // Counts the bytes that fit so far, the lead byte included. Only the second byte has the
        // narrowed range; later ones may be anything from 0x80 to 0xBF. The end of the input stops
        // the count just as a bad byte does.
        size_t good = 1;
        while (good < length && i + good < in.size()) {
            const auto c = static_cast<unsigned char>(in[i + good]);
            const bool ok = good == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
            if (!ok) break;
            ++good;
        }
        if (good == length) {
            out.append(in.substr(i, length));
        } else {
            out += kReplacement;
        }
        // Skips only the bytes that fitted, so the offending byte is read afresh. For E2 82 41 the
        // count stops at 2, one U+FFFD is written, and 41 still comes out as "A". Since the count
        // starts at 1, the loop always advances.
        i += good;
    }
    return out;
}

// Gives 0 to 63, or -1 for a character outside the alphabet. The fill sign "=" also gives -1,
// which is how the decoder catches it in a wrong place.
int Base64Value(char c) {
    const auto at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The aiming angle in degrees from `from` towards `pos` in the X-Y plane.
float AimDegrees(const glm::vec3& from, const glm::vec3& pos) {
    // The result lies between -180 and 180, with 0 along +X and 90 along +Y. Equal points give 0
    // rather than an error.
    return std::atan2(pos.y - from.y, pos.x - from.x) * 57.29578f;
}

glm::quat AboutZ(float degrees) {
    return engine::Transform::EulerToQuat(glm::vec3(0, 0, degrees));
}

// A tree outside any scene has no scene of its own; the current engine's scene destroys it.
engine::Scene& SceneOf(engine::SceneObject& o) {
    // The fallback reads the current engine, so one must exist when the object has no scene.
    return o.GetScene() ? *o.GetScene() : engine::Engine::Current().GetScene();
}

constexpr float kCameraRayLength = 1000;

engine::Scene& SceneOf(const engine::Component& c) {
    return c.GetScene() ? *c.GetScene() : engine::Engine::Current().GetScene();
}

// Gives one entry per hit in the same order; an object reported twice appears twice.
std::vector<engine::SceneObject*> ObjectsOf(const std::vector<engine::RaycastHit>& hits) {
    std::vector<engine::SceneObject*> objects;
    objects.reserve(hits.size());
    for (const auto& hit : hits)
        objects.push_back(hit.GetSceneObject());
    return objects;
}

}  // namespace

std::string Utils::Base64Encode(std::string_view plainText) {
    const std::string bytes = ToWellFormedUtf8(plainText);
    std::string out;
    // Rounds up to whole groups of three bytes, each giving four characters: 4 bytes give (4 + 2)
    // / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts to unsigned char matter: where char is signed, a byte of 0x80 or more would be
        // sign-extended and overwrite the bits of its neighbours.
        const uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes may remain. They are shifted to the top of the 24 bits as if zeros
    // followed, and "=" stands for each missing byte: "M" gives "TQ==" and "Ma" gives "TWE=".
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Utils::Base64Decode(std::string_view base64EncodedData) {
    const std::string_view text = base64EncodedData;
    if (text.size() % 4 != 0)
        throw std::invalid_argument("invalid Base64 text: length is not a multiple of 4");
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Fill counts only in the last group, and a third-place "=" only when the fourth is one
        // too. Any other "=" is left to the lookup below, which rejects it.
        const int fill = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::array<int, 4> v{};
        for (size_t k = 0; k < 4 - static_cast<size_t>(fill); ++k) {
            v[k] = Base64Value(text[i + k]);
            if (v[k] < 0) {
                throw std::invalid_argument("invalid Base64 text: unexpected character at " +
                                            std::to_string(i + k));
            }
        }
        // Filled places stay zero in `v`, so they add no bits. "TQ==" gives 19 and 16, the word
        // 0x4D0000, and with a fill of 2 only the byte 0x4D is kept.
        const uint32_t word = static_cast<uint32_t>(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
        bytes += static_cast<char>(word >> 16 & 0xFF);
        if (fill < 2) bytes += static_cast<char>(word >> 8 & 0xFF);
        if (fill < 1) bytes += static_cast<char>(word & 0xFF);
    }
    // Repair waits until all groups are joined, because a multi-byte character can straddle two
    // groups and would look broken in each.
    return ToWellFormedUtf8(bytes);
}

void Utils::ClearChildObjects(engine::Transform& transform) {
    ClearChildObjects(transform, nullptr);
}

void Utils::ClearChildObjects(engine::Transform& transform,
                              const std::vector<engine::Transform*>* exception) {
    engine::SceneObject& parent = transform.GetSceneObject();
    engine::Scene& scene = SceneOf(parent);
    // Walking the live list works because Destroy leaves the children in place until the end of
    // the frame. An immediate destroy here would change the list during the walk.
    for (const auto& child : parent.GetChildren()) {
        if (exception &&
            std::find(exception->begin(), exception->end(), &child->GetTransform()) != exception->end())
            continue;
        scene.Destroy(*child);
    }
}

void Utils::ClearChildObjectsNow(engine::Transform& transform) {
    engine::SceneObject& parent = transform.GetSceneObject();
    engine::Scene& scene = SceneOf(parent);
    // Destroying a child takes it out of the list being walked, and its hooks may change the
    // list, so the children are gathered first and each is checked before it goes.
    std::vector<engine::Ref<engine::SceneObject>> children;
    for (const auto& child : parent.GetChildren())
        children.emplace_back(child.get());
    for (const auto& child : children)
        if (child) scene.DestroyImmediate(*child);
}

void Utils::SetLayerToAll(engine::SceneObject& obj, int layer) {
    obj.ForEachInTree([layer](engine::SceneObject& o) { o.SetLayer(layer); }, true);
}

glm::quat Utils::RotateZ(const glm::vec3& from, const glm::vec3& pos) {
    // Turning back by 90 makes the up axis, not the right axis, face the target: a point straight
    // above measures 90 and gives a rotation of 0.
    return AboutZ(AimDegrees(from, pos) - 90);
}

glm::vec3 Utils::RotateZVec(const glm::vec3& from, const glm::vec3& pos) {
    return engine::Transform::QuatToEuler(RotateZ(from, pos));
}

glm::quat Utils::RotateZReturn(const engine::Transform& t, const glm::vec3& pos) {
    return RotateZ(t.GetPosition(), pos);
}

glm::quat Utils::RotateZReturn(const engine::Transform& t, const glm::vec3& pos, float percent) {
    return engine::Transform::Nlerp(t.GetRotation(), RotateZReturn(t, pos), percent);
}

void Utils::RotateZ(engine::Transform& t, const glm::vec3& pos) {
    // No 90 is taken off here, unlike in the overload with `percent`. For a point straight above,
    // this sets 90 while the blend heads for 0, so the two are not interchangeable even at a
    // percent of 1.
    t.SetRotation(AboutZ(AimDegrees(t.GetPosition(), pos)));
}

void Utils::RotateZ(engine::Transform& t, const glm::vec3& pos, float percent) {
    t.SetRotation(RotateZReturn(t, pos, percent));
}

void Utils::RotateReverseZ(engine::Transform& t, const glm::vec3& pos) {
    // Swapping the two points turns the angle by 180 degrees, so the right axis faces away from
    // `pos`.
    t.SetRotation(AboutZ(AimDegrees(pos, t.GetPosition())));
}

void Utils::RotateReverseZ(engine::Transform& t, const glm::vec3& pos, float percent) {
    const glm::quat target = AboutZ(AimDegrees(pos, t.GetPosition()) - 90);
    t.SetRotation(engine::Transform::Nlerp(t.GetRotation(), target, percent));
}

void Utils::RotateZExtraOffset(engine::Transform& t, const glm::vec3& pos, float offset) {
    t.SetRotation(AboutZ(AimDegrees(t.GetPosition(), pos) + offset));
}

void Utils::RotateZExtraOffset(engine::Transform& t, const glm::vec3& pos, float offset, float time) {
    // The offset is applied as given, with no 90 taken off, so a full blend reaches the same
    // rotation as the overload without `time`.
    const glm::quat target = AboutZ(AimDegrees(t.GetPosition(), pos) + offset);
    t.SetRotation(engine::Transform::Nlerp(t.GetRotation(), target, time));
}

void Utils::RotateYExtraOffset(engine::Transform& t, const glm::vec3& pos, float offset) {
    const float degrees = AimDegrees(t.GetPosition(), pos) + offset;
    t.SetRotation(engine::Transform::EulerToQuat(glm::vec3(0, degrees, 0)));
}

std::vector<engine::SceneObject*> Utils::RayCastAllFrom(const glm::vec3& place, const glm::vec3& pos,
                                                        unsigned layer) {
    const glm::vec3 offset = pos - place;
    const float distance = glm::length(offset);
    // Points that nearly coincide get a zero direction, since dividing by a length near zero would
    // give NaN or an unstable direction.
    const glm::vec3 direction = distance > 1e-5f ? offset / distance : glm::vec3(0);
    // The length passed is the distance between the points, so objects beyond `pos` are left out.
    return ObjectsOf(engine::Physics3D::RaycastAll(engine::Engine::Current().GetScene(), place, direction,
                                                   distance, layer));
}

std::vector<engine::SceneObject*> Utils::RayCastAllFromCamera(const engine::Camera& camera,
                                                              const glm::vec3& pos, unsigned layer) {
    const engine::Ray ray = camera.ScreenPointToRay(pos);
    return ObjectsOf(
        engine::Physics3D::RaycastAll(SceneOf(camera), ray.Origin, ray.Direction, kCameraRayLength, layer));
}

engine::SceneObject* Utils::RayCastFromCamera(const engine::Camera& camera, const glm::vec3& pos,
                                              unsigned layer) {
    const engine::Ray ray = camera.ScreenPointToRay(pos);
    engine::RaycastHit hit;
    if (!engine::Physics3D::Raycast(SceneOf(camera), ray.Origin, ray.Direction, hit, kCameraRayLength, layer))
        return nullptr;
    return hit.GetSceneObject();
}

engine::SceneObject* Utils::RayCastFromCamera(const engine::Camera& camera, const glm::vec3& pos) {
    return RayCastFromCamera(camera, pos, engine::Layers::DefaultRaycastMask);
}

engine::SceneObject* Utils::RayCastFromCamera(const engine::Camera& camera, const glm::vec3& pos,
                                              engine::RaycastHit& hitPoint) {
    const engine::Ray ray = camera.ScreenPointToRay(pos);
    if (!engine::Physics3D::Raycast(SceneOf(camera), ray.Origin, ray.Direction, hitPoint, kCameraRayLength,
                                    engine::Layers::DefaultRaycastMask)) {
        // Drops whatever the caller's record held before, so an earlier hit cannot be mistaken for
        // this one.
        hitPoint = engine::RaycastHit{};
        return nullptr;
    }
    return hitPoint.GetSceneObject();
}

bool Utils::RayCastFromCamera(const engine::Camera& camera, const glm::vec3& pos, glm::vec3& returnPos,
                              unsigned layer) {
    const engine::Ray ray = camera.ScreenPointToRay(pos);
    engine::RaycastHit hit;
    if (!engine::Physics3D::Raycast(SceneOf(camera), ray.Origin, ray.Direction, hit, kCameraRayLength,
                                    layer)) {
        // The zero vector is also a possible hit point, so callers must go by the returned bool.
        returnPos = glm::vec3(0);
        return false;
    }
    returnPos = hit.Point;
    return true;
}

glm::vec3 Utils::WorldToUISpace(const engine::Canvas& parentCanvas, const glm::vec3& worldPos) {
    // The camera is looked up in the canvas's own scene, which need not be the current one.
    const engine::Camera* main = engine::Camera::GetMain(SceneOf(parentCanvas));
    if (!main) throw std::logic_error("WorldToUISpace: the scene has no main camera");
    return ScreenToUISpace(parentCanvas, main->WorldToScreenPoint(worldPos));
}

glm::vec3 Utils::ScreenToUISpace(const engine::Canvas& parentCanvas, const glm::vec3& screenPos) {
    const auto* rect = parentCanvas.GetComponent<engine::RectTransform>();
    if (!rect)
        throw std::logic_error("ScreenToUISpace: the canvas has no rectangle: " +
                               parentCanvas.GetSceneObject().GetPath());
    // A point that misses the canvas plane counts as its origin; callers never look.
    glm::vec2 local{0};
    // The event camera, not the world camera: an overlay keeps the camera a window handed it,
    // but its units are still screen pixels.
    if (!rect->ScreenPointToLocalPoint(glm::vec2(screenPos), parentCanvas.GetEventCamera(), local))
        local = glm::vec2(0);
    // The local point has a depth of 0, so the result lies in the canvas's plane; after a miss it
    // is the world position of the canvas's origin.
    return parentCanvas.GetTransform().TransformPoint(glm::vec3(local, 0));
}

std::vector<std::string> Utils::GetAllFilesInInnerDictionary(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    // The error-code overloads turn file system failures into an early end instead of an
    // exception. A failure partway through returns the names gathered so far.
    std::error_code error;
    if (!fs::is_directory(path, error)) return names;
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // A separate code keeps one unreadable entry from ending the walk, whose loop condition
        // tests `error`.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        // Only the last extension goes, so "a.tar.gz" gives "a.tar". Folders are not kept, so
        // files of the same name in different folders give repeated names.
        names.push_back(fs::path(path + "/" + it->path().filename().string()).stem().string());
    }
    return names;
}

double Utils::RoundToHalf(double val, int n) {
    // Ties go to the even integer. floor(d + 0.5) would also round d = 0.5 - 2^-54 up, since the
    // sum rounds to 1.0; comparing the exact fractional part avoids that.
    const double doubled = val * 2;
    const double below = std::floor(doubled);
    const double fraction = doubled - below;  // exact for every finite double
    double rounded = below;
    // The test is against 0, not 1, because fmod keeps the sign: -1.25 doubles to -2.5 with a
    // floor of -3, fmod gives -1, and the result is -2 * 0.5 = -1.0.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0)) rounded = below + 1;
    return rounded * 0.5;
}

}  // namespace roomhop
