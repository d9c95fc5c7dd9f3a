#pragma once
// The game's way to an advertising service. Callbacks may be empty.
#include <functional>
#include <string>

namespace roomhop {

class IAdsService {
public:
    using Callback = std::function<void(bool)>;
    virtual ~IAdsService() = default;

    virtual void Init() = 0;
    // `a` receives whether the reward is earned.
    virtual bool ShowReward(const std::string& from, const Callback& a) = 0;
    // `a` receives whether the interstitial was shown.
    virtual bool ShowInter(const std::string& from, const Callback& a) = 0;
    virtual bool IsCanShowReward() const = 0;
    virtual bool ShowBanner() = 0;
};

}  // namespace roomhop
