#pragma once
// The shadow outline of an animated look: for every part (direct child) of the look, four black
// copies shifted 0.05 units left, right, up and down, drawn behind the part (the copies' container
// is a sorting group of order 0 against the part's 1). The copies play every state the model starts, in the
// same frame, and follow the parts' placement (and whether they are shown) after each frame's updates.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace roomhop {

class CharacterRiggedModel;

class OutlineAnimatorShadow : public engine::Component {
public:
    // One copy: its local scale and the shift added to its local position.
    struct Outline {
        glm::vec3 Size{1};
        glm::vec3 Offset{0};
        engine::Ref<engine::SceneObject> Obj;  // the copy; empty in the pattern
    };
    // One part of the look and the container holding its copies.
    struct CurrentView {
        engine::Ref<engine::SceneObject> Original;
        engine::Ref<engine::SceneObject> Obj;
        std::vector<Outline> Outlines;
    };

    static constexpr float kShift = 0.05f;
    static constexpr int kPartOrder = 1;
    static constexpr int kCopyOrder = 0;

    // Shows or hides every container of copies; the parts stay as they are.
    void Show(bool b);
    const std::vector<CurrentView>& Views() const { return _views; }
    CharacterRiggedModel* RiggedCharacter() const;

protected:
    void OnCreate() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    void OnPlayAnimation(const std::string& a);
    void OnResetAnimation();
    void Follow(const CurrentView& view) const;

    engine::Ref<CharacterRiggedModel> _riggedCharacter;
    std::vector<CurrentView> _views;
    std::vector<Outline> _outlines;
};

}  // namespace roomhop
