#pragma once
// One person or creature that can stand in a room, be the hero or a partner: a record of the
// character catalogue, found by kind and sex or by id.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "game/characters/CharacterType.h"
#include "game/characters/SexType.h"
#include "game/core/Data.h"

namespace roomhop {

struct Character {
    enum class MoveType : int32_t { Ground = 0, Water = 1 };

    // Scene templates are "Game/Prefabs/Characters/3D/" + name; interface ones
    // "Game/Prefabs/Characters/2D/" + name + "Ui". The fallbacks must exist.
    static constexpr std::string_view Folder3D = "Game/Prefabs/Characters/3D/";
    static constexpr std::string_view Folder2D = "Game/Prefabs/Characters/2D/";
    static constexpr std::string_view UiSuffix = "Ui";
    static constexpr std::string_view Fallback3D = "Game/Prefabs/Characters/3D/CharacterEurMale";
    static constexpr std::string_view Fallback2D = "Game/Prefabs/Characters/2D/CharacterEurMaleUi";

    Character() = default;
    // `tags` and `audio` are comma-separated: an empty text gives an empty list, otherwise every
    // piece is kept as it is, empty ones included. Move stays Ground.
    Character(std::string id, std::string templateName, CharacterType type, SexType sex, float size,
              std::string_view tags, bool isAds, std::string_view audio);

    std::string Id;  // saved as the chosen hero; second choice of template name
    CharacterType Type = CharacterType::Eur;
    SexType Sex = SexType::Male;
    MoveType Move = MoveType::Ground;  // carried with the record; nothing reads it
    float Size = 0;                    // size class: picks a defeated character's scream
    std::vector<std::string> Tags;
    bool IsAds = false;              // carried with the record; nothing reads it
    std::string Template;            // first choice of template name
    std::vector<std::string> Audio;  // clip names for love and boss sounds; may be empty

    // The scene template named by Template, else by Id, else the fallback. Loaded on each call.
    std::shared_ptr<const engine::Template> Character3D(engine::Resources& resources) const;
    // The interface template, by the same three steps.
    std::shared_ptr<const engine::Template> Character2D(engine::Resources& resources) const;
    bool HasTag(std::string_view tag) const;

    static void DeclareFields(engine::FieldTable<Character>& f);
};

template <>
struct OrdinalNames<Character::MoveType> {
    static constexpr std::array<std::string_view, 2> Values{"Ground", "Water"};
};

}  // namespace roomhop

template <>
struct engine::FieldCodec<roomhop::Character::MoveType>
    : roomhop::OrdinalEnumCodec<roomhop::Character::MoveType> {};
