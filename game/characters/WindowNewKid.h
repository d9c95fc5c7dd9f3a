#pragma once
// The overlay of a birth: the new baby pops out where the couple stands, flies to the middle of
// the screen, bobs there under the banner of its rarity and laughs; a few seconds later the
// whole overlay fades out and the window closes itself. It has no controls.
//
// The level flow shows it once at the start of a level and hides it at once, so the first birth
// finds it made; each birth then calls Show<WindowNewKid>() and Init(child, place, false). A new
// Init while the overlay fades restarts the fade, so it stays up until a while after the last one.
//
// The second Init reveals a picture already on the overlay: rare and epic children get a decoy
// that spirals in from the picture to the centre, where the real one appears. Nothing in the
// level flow calls it.
//
// Spent pictures go once they have shrunk away (each one holds an endless bob).
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/characters/Child.h"
#include "game/ui/WindowBase.h"

namespace roomhop {

class WindowNewKid : public WindowBase {
public:
    static constexpr std::string_view TypeName = "WindowNewKid";

    // A birth at the world point `place` of the level. With `has`, a rare or epic child plays
    // only its rarity sound (no laugh). A null child does nothing but log.
    void Init(std::shared_ptr<const Child> data, const glm::vec3& place, bool has);
    // The reveal of `baby`, a picture already on the overlay (destroyed for rare and epic
    // children, whose decoy spirals in from it).
    void Init(std::shared_ptr<const Child> data, engine::SceneObject* baby, bool has);

    // A picture of `child` under the kid container that pops, bobs at the centre and shrinks
    // away after extraWait + 1 seconds; null when the child has no picture to show.
    engine::SceneObject* CreateChild(const Child& child, float extraWait);
    // The same, popping at the overlay point `place` and flying to the centre first.
    engine::SceneObject* CreateChild(const Child& child, const glm::vec3& place, float extraWait);
    // The decoy's spiral from the overlay point `p` to the centre, ending with the real picture
    // (none for a null child).
    void FakeChildAppear(std::shared_ptr<const Child> child, const glm::vec3& p);

    static void DeclareFields(engine::FieldTable<WindowNewKid>& f);

private:
    engine::Ref<engine::SceneObject> BannerOf(Child::RarityType rarity) const;
    void ShowBanner(Child::RarityType rarity);
    void PlaySounds(Child::RarityType rarity, bool has);
    void StartFade(float delay);
    engine::SceneObject* MakePicture(const Child& child);
    void Pop(engine::Transform& picture, const glm::vec3& scale);
    void Vanish(engine::SceneObject& picture, float extraWait);
    void Bob(engine::Transform& picture);

    engine::Ref<engine::Transform> _kidContainer;
    engine::Ref<engine::SceneObject> _usual;
    engine::Ref<engine::SceneObject> _cool;
    engine::Ref<engine::SceneObject> _super;
    engine::Ref<engine::SceneObject> _rare;
    engine::Ref<engine::SceneObject> _ultraRare;
    engine::Ref<engine::SceneObject> _rootAnimation;  // part of the template; nothing drives it
    engine::Ref<engine::Transform> _center;
    engine::Ref<engine::SceneObject> _fakeKid;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}  // namespace roomhop
