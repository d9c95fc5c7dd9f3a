#pragma once
// How far the level camera looks past the hero's room, set by each level: a one-tower level is
// framed on its tower rather than pushed to the left of the view. Applied when the level is made,
// before the hero controller first places the camera; the next level brings its own.
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class LevelCameraFrame final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "LevelCameraFrame";

    const glm::vec3& Offset() const { return _offset; }

    static void DeclareFields(engine::FieldTable<LevelCameraFrame>& f) {
        f.Field("Offset", &LevelCameraFrame::_offset);
    }

protected:
    void OnCreate() override;

private:
    glm::vec3 _offset{0};
};

}  // namespace roomhop
