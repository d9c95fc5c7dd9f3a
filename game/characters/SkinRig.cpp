/*
 * Switches between a character's looks by activating one look's object and deactivating the
 * others. Requests by index, by name or by chance all end in Show, which records the choice in
 * _current. From the first frame on, a profile subscription applies the stored skin id again after
 * progress changes, and OnDestroy ends it.
 */
#include "game/characters/SkinRig.h"

#include <numeric>
#include <vector>

#include "engine/scene/FieldTable.h"
#include "game/core/GameMaster.h"
#include "game/progress/Profile.h"
#include "game/util/Utils.h"

namespace roomhop {

void SkinRig::SkinObject::DeclareFields(engine::FieldTable<SkinObject>& f) {
    f.Field("Name", &SkinObject::Name).Field("Object", &SkinObject::Object).Field("Wear", &SkinObject::Wear);
}

void SkinRig::DeclareFields(engine::FieldTable<SkinRig>& f) {
    f.Field("_skins", &SkinRig::_skins).Field("_disabled", &SkinRig::_disabled);
}

const SkinRig::SkinObject* SkinRig::CurrentSkin() const {
    // The sign is tested before the cast, since -1, the value before the first Show, would turn
    // into a huge size_t.
    return _current >= 0 && size_t(_current) < _skins.size() ? &_skins[size_t(_current)] : nullptr;
}

int SkinRig::ForceRandom() {
    if (_skins.empty()) return -1;
    std::vector<int> indices(_skins.size());
    std::iota(indices.begin(), indices.end(), 0);
    const int index = Utils::RandomElement(indices);
    Show(size_t(index));
    return index;
}

void SkinRig::Set(int i) {
    if (i < 0 || size_t(i) >= _skins.size()) return;
    Show(size_t(i));
}

void SkinRig::SetSkin(std::string_view skinName, bool force) {
    if (_disabled && !force) return;
    if (_skins.empty()) return;
    // Stays 0 when no name matches, so an unknown id falls back to the first look; of equal names
    // the first wins.
    size_t index = 0;
    for (size_t i = 0; i < _skins.size(); ++i)
        if (_skins[i].Name == skinName) {
            index = i;
            break;
        }
    Show(index);
}

void SkinRig::Show(size_t index) {
    _current = int(index);
    // Everything goes off before the chosen look goes on, so an object shared by two entries still
    // ends up active.
    for (const SkinObject& skin : _skins)
        if (skin.Object) skin.Object->SetActive(false);
    if (engine::SceneObject* look = _skins[index].Object.Get()) look->SetActive(true);
}

void SkinRig::FollowStoredSkin() {
    Profile* profile = GameMaster::GetGameProfile();
    const std::optional<std::string>* id = profile ? &profile->GetProgress().CharacterSkinId() : nullptr;
    SetSkin(id && id->has_value() ? std::string_view(**id) : std::string_view(), false);
}

void SkinRig::OnFirstFrame() {
    if (Profile* profile = GameMaster::GetGameProfile())
        profile->Subscribe(*this, [this](const Profile::Change& change) {
            // Any progress change arrives here, so a look forced on an enabled rig gives way to
            // the stored one.
            if (change.ValueType == ProfileVariableType::Progress) FollowStoredSkin();
        });
    FollowStoredSkin();
}

void SkinRig::OnDestroy() {
    // Instance() gives nothing once the app quits, while the rig may still be torn down after it.
    if (GameMaster* master = GameMaster::Registered())
        if (Profile* profile = master->GetProfile()) profile->Unsubscribe(*this);
}

}  // namespace roomhop
