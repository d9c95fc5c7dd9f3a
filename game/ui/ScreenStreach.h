#pragma once
// Stretches its object so that an object of `_size` (world units at scale 1) fills the main
// camera's view, and centres it on the camera: once at creation, then after every frame's updates
// unless `_once` is set, in which case the behaviour removes itself after the first stretch.
//
// `_type` and `_fallow` are kept for the templates that set them; the stretch always sets both
// axes (and a Z scale of 0) and always centres on the camera.
#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {
class Camera;
class Transform;
struct Screen;
}  // namespace engine

namespace roomhop {

class ScreenStreach final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ScreenStreach";
    enum class Type { X = 0, Y = 1, All = 2 };

    // Scale ((2 O / Hs) x Ws / Sx, 2 O / Sy, 0) and position (camera x, camera y, own z), with O the
    // camera's orthographic size and Ws x Hs the screen in pixels. Nothing without a camera, a
    // screen or an object size.
    static void Stretch(engine::Transform& transform, const engine::Camera* camera,
                        const engine::Screen& screen, glm::vec2 size);

    glm::vec3 GetOriginalScale() const { return _originalScale; }

    static void DeclareFields(engine::FieldTable<ScreenStreach>& f);

protected:
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    void Stretch();

    Type _type = Type::All;
    bool _fallow = false;
    glm::vec3 _size{1, 1, 1};
    bool _once = false;
    glm::vec3 _originalScale{1, 1, 1};
};

}  // namespace roomhop

template <>
struct engine::EnumNames<roomhop::ScreenStreach::Type> {
    static constexpr std::array<engine::EnumName<roomhop::ScreenStreach::Type>, 3> Values{{
        {"X", roomhop::ScreenStreach::Type::X},
        {"Y", roomhop::ScreenStreach::Type::Y},
        {"All", roomhop::ScreenStreach::Type::All},
    }};
};
