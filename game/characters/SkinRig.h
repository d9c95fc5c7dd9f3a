#pragma once
// A set of alternative looks of one character, exactly one of them shown. A rig follows the
// skin stored in the player's progress (from its first frame, through the profile's change event)
// unless it is disabled; forced changes (Set, ForceRandom) apply either way. Code that needs a rig
// to keep a look of its own (room characters, the selection window) disables it before its first
// frame.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
class FieldTable;
}

namespace roomhop {

class SkinRig : public engine::Component {
public:
    struct SkinObject {
        std::string Name;                         // the skin id the progress stores
        engine::Ref<engine::SceneObject> Object;  // holds the look
        engine::Ref<engine::SceneObject> Wear;    // where equipment is held in it; may be empty
        static void DeclareFields(engine::FieldTable<SkinObject>& f);
    };

    static void DeclareFields(engine::FieldTable<SkinRig>& f);

    void Disable() { _disabled = true; }
    bool IsDisabled() const { return _disabled; }
    // A look drawn with the engine's generator, shown even when disabled; its index, or -1 when
    // there are no looks.
    int ForceRandom();
    // Shows look `i` even when disabled; an index outside the list does nothing.
    void Set(int i);
    // The look shown now; null before any was shown.
    const SkinObject* CurrentSkin() const;
    const std::vector<SkinObject>& Skins() const { return _skins; }

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    // The look named `skinName`, else the first; ignored while disabled unless forced.
    void SetSkin(std::string_view skinName, bool force);
    void Show(size_t index);
    void FollowStoredSkin();

    std::vector<SkinObject> _skins;
    bool _disabled = false;
    int _current = -1;
};

}  // namespace roomhop
