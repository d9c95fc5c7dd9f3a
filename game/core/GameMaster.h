#pragma once
// The root service of the game: made by the first GameMaster::Instance() (the level master and
// the display ask at their creation), normally from the template
// "Game/Prefabs/Singleton/GameMasterPrefab". At its creation it initialises the persistent side
// of the game once per engine: frame rate and orientation, the catalogue loader with the children
// and couples catalogues, the Profile with its Progress, the reminder controller, the saved
// progression. It owns the Profile, the catalogue loader, the controllers, the ads service (an
// EmptyAdsService on its own object) and the reminder service (file-backed, in the data folder).
//
// The template names the catalogue loader with the field "_data": {"asset": <a DataBaseAsset>},
// shipped as "Game/Prefabs/Singleton/DataBase" (a JSON object; its keys are not read). Without
// it, as when there is no template, the game master has no catalogues: an error line says so
// and the profile gets no level catalogue.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldTable.h"
#include "game/core/Controllers.h"
#include "game/core/DataBase.h"
#include "game/core/Manager.h"
#include "game/progress/Profile.h"
#include "game/services/EmptyAdsService.h"
#include "game/services/EventParameters.h"
#include "game/services/ILocalPushNotificationService.h"

namespace roomhop {

class GameMaster : public Manager<GameMaster> {
public:
    static constexpr std::string_view TypeName = "GameMaster";

    // The editor-made asset a game master template points at to have a catalogue loader.
    struct DataBaseAsset {
        static constexpr std::array<std::string_view, 1> Extensions{".json"};
        static std::shared_ptr<DataBaseAsset> LoadFromFile(const std::filesystem::path& file);
    };

    // The ads service that ad buttons consult.
    IAdsService* GetAdsService() const { return _adsService.Get(); }
    // Null until Init ran.
    Controllers* GetControllers() const { return _controllers.get(); }
    const std::shared_ptr<ILocalPushNotificationService>& GetLocalPushNotificationsService() const {
        return _localPushNotificationsService;
    }
    void SetLocalPushNotificationsService(std::shared_ptr<ILocalPushNotificationService> service);
    // Null until Init ran.
    Profile* GetProfile() const { return _profile.get(); }
    // The game's profile, through Instance() (made on first use); null once the app quits.
    static Profile* GetGameProfile();
    // The catalogue loader; null without one on the template.
    DataBase* GetData() const { return _data.get(); }

    // Once per engine; a second game master of the same engine does nothing here.
    void Init();
    // Every analytics event of the game goes through here to the analytics wrapper.
    static void SendEvent(const std::string& name, const EventParameters& parameters);
    // The settings window's hidden gesture: off plays "BuildAppear" and arms it; on plays
    // "WinConfetti" when armed; either way on disarms it.
    void ForceDeveloperMode(bool on);
    // Set when the application quits; the catalogue loader stops unloading from then on.
    static bool IsApplicationQuit();

    static void DeclareFields(engine::FieldTable<GameMaster>& f);

protected:
    void OnAwaken() override;
    void OnAppQuit() override;

private:
    engine::Ref<EmptyAdsService> _adsService;
    std::unique_ptr<Controllers> _controllers;
    std::shared_ptr<ILocalPushNotificationService> _localPushNotificationsService;
    // Declared before the profile: the profile's progress holds catalogues the loader made.
    std::unique_ptr<DataBase> _data;
    std::unique_ptr<Profile> _profile;
    std::shared_ptr<const DataBaseAsset> _dataAsset;
    bool _first = false;
};

}  // namespace roomhop
