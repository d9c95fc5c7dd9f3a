#pragma once
// The shadow outline of an animated look: for every part (direct child) of the look, four black
// copies shifted 0.05 units left, right, up and down, drawn behind the part (the copies' container
// is a sorting group of order 0 against the part's 1). The copies play every state the model
// starts, in the same frame, and after each frame's updates take the part's evaluated pose (every
// bone's placement, shown state and sprite), its placement and whether it is shown: their own
// animators, wobbles and swings stand still, so a copy costs no clip sampling of its own.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
class Sprite;
class SpriteRenderer;
}  // namespace engine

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
    // A bone of the part and the same bone in each of its copies. What the copies were last
    // given is remembered, so a bone that stood still costs one look at its part. Each handle
    // comes with the pointer it gave when last checked (null once gone): the handles are checked
    // again only after some object went, not bone by bone every frame.
    struct Bone {
        struct Copy {
            engine::Ref<engine::SceneObject> To;
            engine::Ref<engine::SpriteRenderer> Sprite;
            engine::SceneObject* ToNow = nullptr;
            engine::SpriteRenderer* SpriteNow = nullptr;
        };
        engine::Ref<engine::SceneObject> From;
        engine::Ref<engine::SpriteRenderer> FromSprite;  // empty where the part's bone has none
        engine::SceneObject* FromNow = nullptr;
        engine::SpriteRenderer* FromSpriteNow = nullptr;
        std::vector<Copy> Copies;
        uint32_t Version = 0;  // the part's local version the copies hold
        bool Active = false;
        bool Given = false;  // false: the copies are written whatever the part shows
        const engine::Sprite* SpriteShown = nullptr;
    };

    void OnPlayAnimation(const std::string& a);
    void OnResetAnimation();
    void Follow(const CurrentView& view, std::vector<Bone>& bones);
    // The copies' own animators have just written their bones: every bone is given again.
    void ForgetGiven();
    // Brings the bones' pointers up to date when some object has gone since they were checked.
    void CheckBones();

    engine::Ref<CharacterRiggedModel> _riggedCharacter;
    std::vector<CurrentView> _views;
    std::vector<std::vector<Bone>> _bones;    // per view: every copy's bones below its root
    uint64_t _bonesCheckedAt = ~uint64_t(0);  // Object::GoneCount() when the pointers were checked
    std::vector<Outline> _outlines;
};

}  // namespace roomhop
