#pragma once
// Keeps a button that offers a rewarded ad in its available look (`_enable` shown) or its
// unavailable look (`_disable` shown): an ad cannot be watched without a network connection or
// while the game master's ads service cannot show a reward. The look is set at creation and
// switched in the frame the answer changes; `_logo` spins clockwise half a turn per real second.
//
//     { "type": "ButtonAdsChecker", "_enable": { "ref": "Available" },
//       "_disable": { "ref": "Unavailable" }, "_logo": { "ref": "Available/Logo" } }
#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "game/services/IAdsService.h"
#include "game/services/INetworkState.h"

namespace roomhop {

class ButtonAdsChecker : public engine::Component {
public:
    static constexpr float LogoDegreesPerSecond = -180;

    // True while an ad cannot be watched.
    bool GetState() const { return _state; }

    // Where the answers come from; by default the machine's network state and the game master's
    // ads service. Set before the object first becomes active to decide the first look too; an
    // ads service set here must outlive the component (null: the game master's again).
    void SetNetworkState(std::shared_ptr<const INetworkState> network);
    void SetAdsService(const IAdsService* ads) { _ads = ads; }

    static void DeclareFields(engine::FieldTable<ButtonAdsChecker>& f);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    bool CannotWatch() const;
    void ShowState();

    engine::Ref<engine::SceneObject> _disable;
    engine::Ref<engine::SceneObject> _enable;
    engine::Ref<engine::SceneObject> _logo;
    bool _state = false;
    std::shared_ptr<const INetworkState> _network;
    const IAdsService* _ads = nullptr;
};

}  // namespace roomhop
