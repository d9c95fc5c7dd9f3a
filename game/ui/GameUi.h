#pragma once
// The heads-up display of the level scene (a plain behaviour, not a window): the level number
// ("LEVEL " + the progression's level number counted from 1), the number of kids collected,
// buttons that open the settings and the children collection windows, and a black cover that
// fades out over the first second of the scene and then lets taps through. Both labels follow
// every level the level master loads.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace roomhop {

class GameUi : public engine::Component {
public:
    static constexpr std::string_view TypeName = "GameUi";
    // The display's template, which the game scene includes.
    static constexpr std::string_view TemplatePath = "Game/Prefabs/GameUi";
    static constexpr float FadeSeconds = 1;

    // "ButtonClick", then the settings window.
    void OnClickSettings();
    // "ButtonClick", then the children collection window.
    void OnClickCollection();

    static void DeclareFields(engine::FieldTable<GameUi>& f);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void OnLoadLevel();

    engine::Ref<engine::Image> _fade;
    engine::Ref<engine::Text> _levelNumber;
    engine::Ref<engine::Text> _kidsCount;
};

}  // namespace roomhop
