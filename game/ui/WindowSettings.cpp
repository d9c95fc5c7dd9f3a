/*
 * Shows the stored sound and vibration choices on two switches and writes them back to the profile
 * when they change. The switches are filled in OnCreate, not at each show; from then on each
 * handler copies its switch's own state into the profile. The count of taps on the version label
 * belongs to one showing, so OnShow clears it.
 */
#include "game/ui/WindowSettings.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "game/core/GameMaster.h"
#include "game/services/AudioManager.h"

namespace roomhop {
namespace {

void PlayClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot("ButtonClick");
}

}  // namespace

std::string_view WindowSettings::BuildVersion() {
    return ROOMHOP_VERSION;
}

void WindowSettings::DeclareFields(engine::FieldTable<WindowSettings>& f) {
    f.Field("_root", &WindowSettings::_root)
        .Field("_ver", &WindowSettings::_ver)
        .Field("_toggleControl", &WindowSettings::_toggleControl)
        .Field("_toggleSound", &WindowSettings::_toggleSound)
        .Field("_toggleVibro", &WindowSettings::_toggleVibro)
        .Field("_clickTimer", &WindowSettings::_clickTimer)
        .Field("_versionTapThreshold", &WindowSettings::_versionTapThreshold);
}

void WindowSettings::OnCreate() {
    WindowBase::OnCreate();
    if (_ver) _ver->SetText("v" + std::string(BuildVersion()));
    Profile* profile = GameMaster::GetGameProfile();
    // Without notifying: showing the stored state is no change of it (no click, no save).
    if (_toggleVibro) {
        // Without a profile the switch shows on, the same as for a value never saved; the test on
        // the left keeps a null profile from being used.
        _toggleVibro->SetIsOnWithoutNotify(!profile ||
                                           profile->LoadDefault<bool>(ProfileVariableType::VibroOn, true));
        _toggleVibro->GetSceneObject().SetActive(true);
    }
    if (_toggleSound)
        _toggleSound->SetIsOnWithoutNotify(!profile ||
                                           profile->LoadDefault<bool>(ProfileVariableType::SoundOn, true));
}

void WindowSettings::OnShow(const WindowManager::WindowSettings& settings) {
    WindowBase::OnShow(settings);
    _clickTimer = 0;
}

void WindowSettings::OnClickSound() {
    PlayClick();
    if (Profile* profile = GameMaster::GetGameProfile(); profile && _toggleSound)
        profile->Set(ProfileVariableType::SoundOn, _toggleSound->IsOn(), true);
    // Comes after the new value is stored, so the profile is up to date when the audio manager is
    // told. It is told even when there was no profile to store to.
    if (AudioManager* audio = AudioManager::Instance()) audio->OnChangeAudio();
}

void WindowSettings::OnClickVibro() {
    PlayClick();
    if (Profile* profile = GameMaster::GetGameProfile(); profile && _toggleVibro)
        profile->Set(ProfileVariableType::VibroOn, _toggleVibro->IsOn(), true);
}

void WindowSettings::OnClickClose() {
    PlayClick();
    Close();
}

void WindowSettings::OnClickVersion() {
    PlayClick();
    // With the threshold at 5, taps one to five only count; the sixth makes 6 > 5, switches the
    // mode on and starts the count again from zero.
    if (++_clickTimer > _versionTapThreshold) {
        _clickTimer = 0;
        if (GameMaster* master = GameMaster::Instance()) master->ForceDeveloperMode(true);
    }
}

}  // namespace roomhop
