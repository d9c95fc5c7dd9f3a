#pragma once
// The ads service the game carries: shows nothing and reports every request as done at once.
#include "engine/scene/Component.h"
#include "game/services/IAdsService.h"

namespace roomhop {

class EmptyAdsService : public engine::Component, public IAdsService {
public:
    void Init() override {}
    bool ShowReward(const std::string&, const Callback& a) override {
        if (a) a(true);
        return true;
    }
    bool ShowInter(const std::string&, const Callback& a) override {
        if (a) a(true);
        return true;
    }
    bool IsCanShowReward() const override { return true; }
    bool ShowBanner() override { return true; }
};

}  // namespace roomhop
