#pragma once
// What the analytics wrapper needs of an analytics back end: report one named event with its
// parameters, and send what is buffered now. Failures are thrown to the caller.
#include <string>

#include "game/services/EventParameters.h"

namespace roomhop {

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    virtual void ReportEvent(const std::string& name, const EventParameters& parameters) = 0;
    virtual void SendBufferedEvents() = 0;
};

}  // namespace roomhop
