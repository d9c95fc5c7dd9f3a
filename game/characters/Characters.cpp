/*
 * Reads the character catalogue and searches it front to back. The lookups return pointers into
 * the catalogue's own vector, so a result is good only while the catalogue lives and nobody adds
 * or removes records through the mutable CharactersList().
 */
#include "game/characters/Characters.h"

namespace roomhop {

std::shared_ptr<Characters> Characters::LoadFromFile(const std::filesystem::path& file,
                                                     engine::Resources& r) {
    return ReadCatalogueFile<Characters>(file, &r);
}

const Character* Characters::GetCharacter(CharacterType type, SexType sex) const {
    for (const auto& c : _characters)
        if (c.Type == type && c.Sex == sex) return &c;
    return nullptr;
}

const Character* Characters::GetCharacter(std::string_view id) const {
    for (const auto& c : _characters)
        if (c.Id == id) return &c;
    return nullptr;
}

void Characters::DeclareFields(engine::FieldTable<Characters>& f) {
    f.Field("_characters", &Characters::_characters);
}

}  // namespace roomhop
