#pragma once
// Analytics events as they leave the game, recorded by a stand-in back end: the name, the
// parameters as text in their order, and the game time they were sent at when an engine is given.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/services/IAnalyticsSdk.h"

namespace roomhop::testing {

struct RecordedEvent {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Parameters;  // values as text, in order
    double GameTime = 0;
};

class RecordingEventSdk : public IAnalyticsSdk {
public:
    explicit RecordingEventSdk(std::vector<RecordedEvent>& events, const engine::Engine* engine = nullptr)
        : _events(events), _engine(engine) {}
    void ReportEvent(const std::string& name, const EventParameters& parameters) override {
        RecordedEvent e{name, {}, _engine ? _engine->GetTime().GameTime : 0.0};
        for (const auto& [key, value] : parameters.Entries())
            e.Parameters.emplace_back(key, std::holds_alternative<std::string>(value)
                                               ? std::get<std::string>(value)
                                               : std::to_string(std::get<int32_t>(value)));
        _events.push_back(std::move(e));
    }
    void SendBufferedEvents() override {}

private:
    std::vector<RecordedEvent>& _events;
    const engine::Engine* _engine;
};

}  // namespace roomhop::testing
