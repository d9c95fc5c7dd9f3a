/*
 * Loads one child record and finds its templates by building resource paths from its id. The Get
 * methods fall back to the default baby, while the Has methods ask only for the child's own
 * template.
 */
#include "game/characters/Child.h"

#include "engine/core/Log.h"

namespace roomhop {

std::shared_ptr<Child> Child::LoadFromFile(const std::filesystem::path& file, engine::Resources& r) {
    auto child = ReadCatalogueFile<Child>(file, &r);
    // The id is not a declared field, so it has to be set here: EurAfr.json gives "EurAfr", and
    // from that the interface path "Game/Prefabs/Kid/2D/BabyEurAfrUi".
    if (child) child->_id = file.stem().string();
    return child;
}

std::shared_ptr<const engine::Template> Child::GetChild3D(engine::Resources& resources) const {
    const std::string path = std::string(Folder3D) + _id;
    if (auto t = resources.Load<engine::Template>(path)) return t;
    engine::Log::Error("Not exist " + path);
    return resources.Load<engine::Template>(Fallback3D);
}

std::shared_ptr<const engine::Template> Child::GetChild2D(engine::Resources& resources) const {
    if (auto t = resources.Load<engine::Template>(std::string(Folder2D) + _id + "Ui")) return t;
    return resources.Load<engine::Template>(Fallback2D);
}

bool Child::Has3D(engine::Resources& resources) const {
    return resources.Load<engine::Template>(std::string(Folder3D) + _id) != nullptr;
}

bool Child::Has2D(engine::Resources& resources) const {
    return resources.Load<engine::Template>(std::string(Folder2D) + _id + "Ui") != nullptr;
}

void Child::DeclareFields(engine::FieldTable<Child>& f) {
    f.Field("_rarity", &Child::_rarity);
}

}  // namespace roomhop
