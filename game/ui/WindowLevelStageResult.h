#pragma once
// Shown by the level flow when the last level of a stage is won: the hero, the partner and their
// child stand in three containers, and the one button pays the stage reward (150 gold), runs the
// level flow's action and closes the window for good.
//
// The models are the records' scene templates (sized in world units), scaled up to canvas units
// and moved to the interface layer; the child's bobbing is taken off so it stands still. Failures
// while building them are logged and the window stays usable.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/ui/WindowBase.h"

namespace roomhop {

struct Character;
class Child;

class WindowLevelStageResult : public WindowBase {
public:
    static constexpr std::string_view TypeName = "WindowLevelStageResult";
    static constexpr int32_t StageReward = 150;
    // The registered name of the sine-wave bobbing behaviour that the child model loses.
    static constexpr std::string_view BobbingBehaviour = "AnimationSinMove";

    // Fills the window. Null records stand for the catalogues' defaults: the Eur male hero, the
    // Eur female partner, the Eur + Eur child. `pu` may be empty.
    void Init(const Character* char1, const Character* char2, const Child* child, std::function<void()> pu);
    // Adds the reward, runs the action, then closed and destroyed with the "close" sound (no
    // "ButtonClick").
    void OnClickNext();

    static void DeclareFields(engine::FieldTable<WindowLevelStageResult>& f);

private:
    void BuildModels(const Character* char1, const Character* char2, const Child* child);

    engine::Ref<engine::Transform> _mainCharacterContainer;
    engine::Ref<engine::Transform> _partnerContainer;
    engine::Ref<engine::Transform> _childContainer;
    engine::Ref<engine::Text> _title;
    std::function<void()> _onClose;
};

}  // namespace roomhop
