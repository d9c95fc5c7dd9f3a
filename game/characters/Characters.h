#pragma once
// The character catalogue (asset "Data/Characters"): every character record in authored order,
// which decides the winner when several match. Lookups return null when nothing matches and
// log nothing: the caller decides.
//
//     {"_characters": [{"Id": "EurMale", "Type": 0, "Sex": 0, "Size": 1, "Tags": [],
//                       "Template": "CharacterEurMale", "Audio": ["LoveEur"]}, ...]}
#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "game/characters/Character.h"
#include "game/core/Data.h"

namespace roomhop {

class Characters : public Data {
public:
    static constexpr std::string_view TypeName = "Characters";
    static constexpr std::array<std::string_view, 1> Extensions{".json"};
    static std::shared_ptr<Characters> LoadFromFile(const std::filesystem::path& file, engine::Resources& r);

    const std::vector<Character>& CharactersList() const { return _characters; }
    std::vector<Character>& CharactersList() { return _characters; }

    // The first record of that kind and sex; no sex stands in for another.
    const Character* GetCharacter(CharacterType type, SexType sex) const;
    // The first record with exactly that id.
    const Character* GetCharacter(std::string_view id) const;
    // Editor refresh hook: the records are the file itself, so there is nothing to rebuild.
    void UpdateData() {}

    static void DeclareFields(engine::FieldTable<Characters>& f);

private:
    std::vector<Character> _characters;
};

}  // namespace roomhop
