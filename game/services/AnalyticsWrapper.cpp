/*
 * Passes analytics events to a back end that is created on first use.
 */
#include "game/services/AnalyticsWrapper.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "game/services/FileAnalyticsSdk.h"

namespace roomhop {

void AnalyticsWrapper::SendEvent(const std::string& s, const EventParameters& dic) {
    engine::Log::Info("Send event " + s);
    IAnalyticsSdk& sdk = Sdk();
    sdk.ReportEvent(s, dic);
    sdk.SendBufferedEvents();
}

IAnalyticsSdk& AnalyticsWrapper::Sdk() {
    // A back end given to SetSdk earlier is kept, and then the file one is never created.
    if (!_sdk)
        _sdk = std::make_unique<FileAnalyticsSdk>(GetEngine().GetDataFolder() / FileAnalyticsSdk::FileName);
    return *_sdk;
}

}  // namespace roomhop
