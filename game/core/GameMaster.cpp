/*
 * Builds the persistent side of the game once per engine and gives static access to it. OnAwaken
 * prepares the ads and reminder services, then Init makes the catalogue loader, the profile and
 * the controllers in that order, each step relying on the ones before. The init and quit flags
 * live in per-engine state rather than in the object, so they are shared by all game masters of
 * one engine.
 */
#include "game/core/GameMaster.h"

#include <cstdint>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/characters/Children.h"
#include "game/characters/Couples.h"
#include "game/core/Data.h"
#include "game/core/EngineState.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AudioManager.h"
#include "game/services/DesktopNotificationService.h"

namespace roomhop {
namespace {

// "Once per process" here means once per engine, like the singletons' slots: a test that makes
// a fresh engine gets a fresh game master that initialises again.
struct ProcessState {
    bool IsInit = false;
    bool IsApplicationQuit = false;
};

// Ask for the state at each use instead of keeping the reference: the check for a new engine
// happens only inside this call.
ProcessState& State() {
    return EngineState<ProcessState>();
}

}  // namespace

// The asset carries no data. Its presence is what Init tests through `_dataAsset`, so a file that
// fails ReadObject gives null.
std::shared_ptr<GameMaster::DataBaseAsset> GameMaster::DataBaseAsset::LoadFromFile(
    const std::filesystem::path& file) {
    if (!data_detail::ReadObject(file)) return nullptr;
    return std::make_shared<DataBaseAsset>();
}

void GameMaster::DeclareFields(engine::FieldTable<GameMaster>& f) {
    f.Field("_data", &GameMaster::_dataAsset).Field("_first", &GameMaster::_first);
}

void GameMaster::OnAwaken() {
    Manager::OnAwaken();
    engine::SceneObject& object = GetSceneObject();
    EmptyAdsService* ads = object.GetComponent<EmptyAdsService>();
    _adsService = ads ? ads : &object.AddComponent<EmptyAdsService>();
    // Made before Init, which hands this service to the push controller.
    _localPushNotificationsService = std::make_shared<DesktopNotificationService>(
        GetEngine().GetDataFolder() / DesktopNotificationService::FileName);
    Init();
}

void GameMaster::Init() {
    ProcessState& state = State();
    if (state.IsInit) return;
    engine::EngineContext& engine = GetEngine();

    engine.GetScreen().TargetFrameRate = 60;
    engine.GetScreen().AutoRotateToLandscape = false;

    if (_dataAsset) {
        _data = std::make_unique<DataBase>(engine.GetResources());
        // Captures nothing, so the query does not depend on this object being alive.
        _data->SetApplicationQuitQuery([] { return GameMaster::IsApplicationQuit(); });
        _data->Init();
        // Both are loaded before any save is read.
        _data->LoadData<Children>();
        _data->LoadData<Couples>();
    } else {
        engine::Log::Error("GameMaster has no catalogue loader: its template " +
                           std::string(Paths::SingletonFolder) + "GameMasterPrefab names none in \"_data\"");
    }

    // The profile's progress finds this game master (registered at its creation) and takes the
    // level catalogue from its loader.
    _profile = std::make_unique<Profile>();
    // Set before the controllers run, so a nested Init() returns at once instead of building a
    // second profile; GetProfile() already answers by then.
    state.IsInit = true;

    _controllers = std::make_unique<Controllers>(*GetScene());
    // The controller gets its service before Initialize, and the profile's own Init runs between
    // the two controller passes.
    if (LocalPushNotificationsController* push = _controllers->GetPushController())
        push->SetService(_localPushNotificationsService);
    _controllers->Initialize();
    _profile->Init();
    _controllers->LateInitialize();
}

void GameMaster::SetLocalPushNotificationsService(std::shared_ptr<ILocalPushNotificationService> service) {
    _localPushNotificationsService = std::move(service);
    // Before Init there are no controllers, so only the field changes.
    if (LocalPushNotificationsController* push = _controllers ? _controllers->GetPushController() : nullptr)
        push->SetService(_localPushNotificationsService);
}

Profile* GameMaster::GetGameProfile() {
    GameMaster* master = Instance();
    return master ? master->GetProfile() : nullptr;
}

void GameMaster::SendEvent(const std::string& name, const EventParameters& parameters) {
    if (AnalyticsWrapper* analytics = AnalyticsWrapper::Instance()) analytics->SendEvent(name, parameters);
}

// With sound available, the calls off, on, on play "BuildAppear", then "WinConfetti", then
// nothing.
void GameMaster::ForceDeveloperMode(bool on) {
    AudioManager* audio = AudioManager::Instance();
    if (!on) {
        _first = true;
        if (audio) audio->PlayOneShot("BuildAppear");
        return;
    }
    if (_first && audio) audio->PlayOneShot("WinConfetti");
    _first = false;
}

bool GameMaster::IsApplicationQuit() {
    return State().IsApplicationQuit;
}

void GameMaster::OnAppQuit() {
    Manager::OnAppQuit();
    State().IsApplicationQuit = true;
}

}  // namespace roomhop
