/*
 * Polls each frame whether a rewarded ad can be watched and swaps two objects when the answer
 * changes. CannotWatch works out the answer, `_state` keeps the last one, and ShowState turns it
 * into the visible look.
 */
#include "game/ui/ButtonAdsChecker.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/EngineContext.h"
#include "engine/scene/Transform.h"
#include "game/core/GameMaster.h"
#include "game/services/SystemNetworkState.h"

namespace roomhop {

namespace {
// One for every button, so they share the kept answer.
std::shared_ptr<const INetworkState> MachineNetwork() {
    static const auto network = std::make_shared<SystemNetworkState>();
    return network;
}
}  // namespace

void ButtonAdsChecker::DeclareFields(engine::FieldTable<ButtonAdsChecker>& f) {
    f.Field("_disable", &ButtonAdsChecker::_disable)
        .Field("_enable", &ButtonAdsChecker::_enable)
        .Field("_logo", &ButtonAdsChecker::_logo)
        .Field("_state", &ButtonAdsChecker::_state);
}

void ButtonAdsChecker::SetNetworkState(std::shared_ptr<const INetworkState> network) {
    _network = std::move(network);
}

// The network is asked first, and without a connection the ads service is not consulted. An
// injected service comes before the game master's, which is looked up on each call, so one that
// appears later is picked up; with neither, the answer is true.
bool ButtonAdsChecker::CannotWatch() const {
    const INetworkState& network = _network ? *_network : *MachineNetwork();
    if (!network.IsConnected()) return true;
    const IAdsService* ads = _ads;
    if (!ads)
        if (GameMaster* master = GameMaster::Instance()) ads = master->GetAdsService();
    return !ads || !ads->IsCanShowReward();
}

void ButtonAdsChecker::ShowState() {
    if (_enable) _enable->SetActive(!_state);
    if (_disable) _disable->SetActive(_state);
}

void ButtonAdsChecker::OnCreate() {
    _state = CannotWatch();
    // Called without comparing: `_state` starts false, so a first answer of false would not count
    // as a change in OnFrame and the look would never be set.
    ShowState();
}

void ButtonAdsChecker::OnFrame() {
    if (const bool state = CannotWatch(); state != _state) {
        _state = state;
        ShowState();
    }
    if (_logo) {
        engine::Transform& logo = _logo->GetTransform();
        // Unscaled time keeps the logo turning while the game's time scale is 0. A frame of 0.02
        // seconds turns it by -3.6 degrees.
        const float degrees = GetEngine().GetTime().UnscaledDeltaTime * LogoDegreesPerSecond;
        logo.SetLocalRotation(logo.GetLocalRotation() *
                              glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    }
}

}  // namespace roomhop
