#pragma once
// Keeps its object at a fixed point of the screen: every frame it moves to the world point under
// the main camera's viewport point `Pivot` (0..1 from the bottom-left corner), at z = 0.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class AttachScreenPivot final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "AttachScreenPivot";

    glm::vec2 Pivot{0.5f, 0.5f};

    static void DeclareFields(engine::FieldTable<AttachScreenPivot>& f);

protected:
    void OnFrame() override;
};

}  // namespace roomhop
