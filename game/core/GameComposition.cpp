#include "game/core/GameComposition.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/characters/ScriptedSelect.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/core/LevelMaster.h"
#include "game/progress/Level.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/progress/Stage.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/FileAnalyticsSdk.h"
#include "game/tower/PlayDump.h"
#include "game/tower/ScriptedDrag.h"
#include "game/ui/WindowBase.h"
#include "game/ui/WindowManager.h"

namespace roomhop {
namespace {

using Json = nlohmann::ordered_json;

// The events of this run, newest last, as the dump lists them.
using SentEvents = std::deque<Json>;

// Passes every event on to the file back end and keeps a copy for the dump.
class RecordingAnalyticsSdk final : public IAnalyticsSdk {
public:
    RecordingAnalyticsSdk(std::unique_ptr<IAnalyticsSdk> inner, std::shared_ptr<SentEvents> sent)
        : _inner(std::move(inner)), _sent(std::move(sent)) {}

    void ReportEvent(const std::string& name, const EventParameters& parameters) override {
        _inner->ReportEvent(name, parameters);
        Json entry;
        entry["name"] = name;
        Json values = Json::object();
        for (const EventParameters::Entry& entry : parameters.Entries())
            std::visit([&values, &entry](const auto& v) { values[entry.first] = v; }, entry.second);
        entry["parameters"] = std::move(values);
        _sent->push_back(std::move(entry));
        if (_sent->size() > GameComposition::MaxDumpedEvents) _sent->pop_front();
    }
    void SendBufferedEvents() override { _inner->SendBufferedEvents(); }

private:
    std::unique_ptr<IAnalyticsSdk> _inner;
    std::shared_ptr<SentEvents> _sent;
};

Json OrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

Json WindowsSection(const engine::Scene& scene) {
    Json out;
    out["open"] = Json::array();
    out["current"] = nullptr;
    // Found, not looked up: the dump must not make one, and it also runs after the quit.
    const WindowManager* manager = scene.FindFirstActive<WindowManager>();
    if (!manager) return out;
    std::vector<WindowBase*> open;
    for (const auto& window : manager->GetWindows())
        if (WindowBase* w = window.Get(); w && w->GetSceneObject().IsActiveInHierarchy()) open.push_back(w);
    // Bottom first, as they are drawn.
    std::stable_sort(open.begin(), open.end(), [](const WindowBase* a, const WindowBase* b) {
        return a->GetSortingOrder() < b->GetSortingOrder();
    });
    for (const WindowBase* w : open)
        out["open"].push_back(w->GetSceneObject().GetName());
    if (const WindowBase* current = manager->GetActiveWindow())
        out["current"] = current->GetSceneObject().GetName();
    return out;
}

Json GameSection(engine::Engine& engine, const SentEvents& sent) {
    Json out;
    const engine::Scene& scene = engine.GetScene();
    GameMaster* master = scene.FindFirstActive<GameMaster>();
    Profile* profile = master ? master->GetProfile() : nullptr;
    Progress* progress = profile ? &profile->GetProgress() : nullptr;
    const LevelMaster* levelMaster = scene.FindFirstActive<LevelMaster>();

    Json stage = nullptr;
    if (progress && progress->CurrentStage()) {
        stage = Json::object();
        stage["number"] = progress->CurrentStage()->Number;
        stage["isRandom"] = progress->CurrentStage()->IsRandom;
    }
    out["stage"] = std::move(stage);

    // The level the level master built; before it has, the one the progression stands on.
    std::shared_ptr<Level> level = levelMaster ? levelMaster->Level() : nullptr;
    if (!level && progress) level = progress->CurrentLevel();
    Json levelJson = nullptr;
    if (level) {
        levelJson = Json::object();
        levelJson["id"] = level->Id;
        levelJson["number"] = level->Number;
        levelJson["loop"] = profile ? profile->LoadDefault<int32_t>(ProfileVariableType::Loop, 0) : 0;
        levelJson["levelNumber"] = progress ? progress->LevelNumber() : 0;
        levelJson["isStarted"] = levelMaster && levelMaster->IsStarted();
        levelJson["isEnd"] = levelMaster && levelMaster->IsEnd();
    }
    out["level"] = std::move(levelJson);

    Json hero = nullptr;
    if (progress) {
        hero = Json::object();
        hero["characterId"] = OrNull(progress->CharacterId());
        hero["skinId"] = OrNull(progress->CharacterSkinId());
    }
    out["hero"] = std::move(hero);
    out["windows"] = WindowsSection(scene);

    Json profileJson = nullptr;
    if (profile) {
        profileJson = Json::object();
        profileJson["gold"] = profile->LoadDefault<int32_t>(ProfileVariableType::Gold, 0);
        const auto kids = profile->GetKids();
        profileJson["kids"] = kids ? kids->size() : 0;
    }
    out["profile"] = std::move(profileJson);
    Json analytics = Json::array();
    for (const Json& event : sent)
        analytics.push_back(event);
    out["analytics"] = std::move(analytics);
    // Tower play, read from the scene: null outside a level with towers.
    out["play"] = PlayDump::Section(scene);
    return out;
}

}  // namespace

void GameComposition::Compose(IGameHost& host) {
    auto sent = std::make_shared<SentEvents>();
    host.SetStartScene(std::string(StartScene));
    host.SetEngineSetUp([sent](engine::Engine& engine) {
        RegisterGameComponents(engine.GetRegistry());
        // Events still go to the file in the data folder; the dump lists them too.
        if (AnalyticsWrapper* analytics = AnalyticsWrapper::Instance())
            analytics->SetSdk(std::make_unique<RecordingAnalyticsSdk>(
                std::make_unique<FileAnalyticsSdk>(engine.GetDataFolder() / FileAnalyticsSdk::FileName),
                sent));
    });
    // Dragging the hero onto a room, through the real pointer path (see ScriptedDrag).
    host.AddScriptVerb(ScriptedDrag::Verb, ScriptedDrag::Check, ScriptedDrag::Run);
    // Choosing the hero in the selection window, through the real pointer path (see ScriptedSelect).
    host.AddScriptVerb(ScriptedSelect::Verb, ScriptedSelect::Check, ScriptedSelect::Run);
    host.SetGameSection([sent](engine::Engine& engine) { return GameSection(engine, *sent); });
}

}  // namespace roomhop
