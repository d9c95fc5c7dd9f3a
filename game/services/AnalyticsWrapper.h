#pragma once
// The one way analytics events leave the game: SendEvent logs "Send event <name>", reports the
// event to the analytics back end, then asks it to send its buffer now, in that order. Failures
// of the back end reach the caller. Without a back end set, the first event opens the file one
// in the data folder (FileAnalyticsSdk).
#include <memory>
#include <string>
#include <string_view>

#include "game/core/Manager.h"
#include "game/services/EventParameters.h"
#include "game/services/IAnalyticsSdk.h"

namespace roomhop {

class AnalyticsWrapper : public Manager<AnalyticsWrapper> {
public:
    static constexpr std::string_view TypeName = "AnalyticsWrapper";

    void SendEvent(const std::string& s, const EventParameters& dic);
    void SetSdk(std::unique_ptr<IAnalyticsSdk> sdk) { _sdk = std::move(sdk); }

private:
    IAnalyticsSdk& Sdk();

    std::unique_ptr<IAnalyticsSdk> _sdk;
};

}  // namespace roomhop
