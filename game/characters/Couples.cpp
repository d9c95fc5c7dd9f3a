/*
 * Finds couples by id or by pair of kinds and reaches their children. Lookups scan from the front
 * and return pointers into the list itself, so adding or removing couples can leave them dangling.
 * Null means no match.
 */
#include "game/characters/Couples.h"

#include "engine/core/Log.h"
#include "game/util/Utils.h"

namespace roomhop {

std::shared_ptr<Couples> Couples::LoadFromFile(const std::filesystem::path& file, engine::Resources& r) {
    return ReadCatalogueFile<Couples>(file, &r);
}

Couples::Couples(const Couples& other) : Data(other), _coupleList(other._coupleList) {
    // Copying the list copied only the shared pointers; without this loop both catalogues would
    // hold the same Child objects, and a change made through one would show in the other.
    for (auto& couple : _coupleList)
        couple.SetChild(CopyOf(couple.GetChild()));
}

void Couples::Init() {
    for (auto& couple : _coupleList)
        couple.Init();
}

void Couples::CheckCouples() const {
    for (const auto& couple : _coupleList)
        if (!couple.GetChild()) engine::Log::Error("not child " + couple.Id());
}

const Couple* Couples::GetCoupleById(std::string_view id) const {
    for (const auto& couple : _coupleList)
        if (couple.Id() == id) return &couple;
    return nullptr;
}

const Couple* Couples::GetCouple(CharacterType a, CharacterType b) const {
    for (const auto& couple : _coupleList)
        if ((couple.Type1() == a && couple.Type2() == b) || (couple.Type1() == b && couple.Type2() == a))
            return &couple;
    return nullptr;
}

const Couple* Couples::GetCoupleOrFallback(CharacterType a, CharacterType b) const {
    if (const Couple* own = GetCouple(a, b)) return own;
    // This is an ordinary lookup too, so the result is still null when the list has no Eur with
    // Eur couple.
    return GetCouple(CharacterType::Eur, CharacterType::Eur);
}

std::shared_ptr<const engine::Template> Couples::GetRandomChild(engine::Resources& resources) const {
    const Couple& couple = Utils::RandomElement(_coupleList);
    return couple.GetChild() ? couple.GetChild()->GetChild3D(resources) : nullptr;
}

void Couples::DeclareFields(engine::FieldTable<Couples>& f) {
    f.Field("_coupleList", &Couples::_coupleList);
}

}  // namespace roomhop
