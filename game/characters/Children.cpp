/*
 * Holds the list of children and finds one by id, by a pair of kinds or at random. The lookups
 * scan in list order and return the catalogue's own shared objects, so a change made through a
 * result is seen by everyone using this catalogue.
 */
#include "game/characters/Children.h"

#include "engine/core/Log.h"
#include "game/util/Utils.h"

namespace roomhop {

std::shared_ptr<Children> Children::LoadFromFile(const std::filesystem::path& file, engine::Resources& r) {
    return ReadCatalogueFile<Children>(file, &r);
}

// Copying the vector alone would share the children between both catalogues. Null entries are
// copied as null, so positions stay the same.
Children::Children(const Children& other) : Data(other) {
    _childrenList.reserve(other._childrenList.size());
    for (const auto& child : other._childrenList)
        _childrenList.push_back(CopyOf(child));
}

void Children::Init() {
    for (const auto& child : _childrenList)
        if (child) child->Init();
}

std::shared_ptr<Child> Children::GetChild(std::string_view id) const {
    for (const auto& child : _childrenList)
        if (child && child->Id() == id) return child;
    engine::Log::Error("not exist child " + std::string(id));
    return nullptr;
}

std::shared_ptr<Child> Children::GetChild(CharacterType a, CharacterType b) const {
    const std::string nameA = NameOf(a);
    const std::string nameB = NameOf(b);
    const std::string aName = nameA + nameB;
    const std::string bName = nameB + nameA;
    for (const auto& child : _childrenList)
        if (child && (child->Id() == aName || child->Id() == bName)) return child;
    // A separate pass, so that a pair child wins over a single one wherever it stands: with the
    // list Eur, EurAfr, the kinds Afr and Eur give EurAfr, not the earlier Eur.
    for (const auto& child : _childrenList)
        if (child && (child->Id() == nameA || child->Id() == nameB)) return child;
    return nullptr;
}

std::shared_ptr<const engine::Template> Children::GetRandomChild(engine::Resources& resources) const {
    // The draw may land on a null entry, which gives a null template.
    const auto child = Utils::RandomElement(_childrenList);
    return child ? child->GetChild3D(resources) : nullptr;
}

void Children::DeclareFields(engine::FieldTable<Children>& f) {
    f.Field("_childrenList", &Children::_childrenList);
}

}  // namespace roomhop
