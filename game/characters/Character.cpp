/*
 * Builds character records and turns the names they hold into templates. The constructor splits
 * comma-separated text into lists the record owns; the template lookups then go through the
 * record's names in order of preference and end at a fixed fallback. Nothing is cached here, so a
 * changed name takes effect on the next lookup.
 */
#include "game/characters/Character.h"

namespace roomhop {

namespace {

std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> pieces;
    // Without this check the loop would return one empty piece for an empty text.
    if (text.empty()) return pieces;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        pieces.emplace_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (comma == std::string_view::npos) return pieces;
        // For "a,b," start goes 0, 2, 4; 4 equals the length, which substr still accepts, so the
        // last piece is empty.
        start = comma + 1;
    }
}

// An empty name would make a folder path; it simply names nothing.
std::shared_ptr<const engine::Template> LoadNamed(engine::Resources& resources, std::string_view folder,
                                                  const std::string& name, std::string_view suffix) {
    if (name.empty()) return nullptr;
    return resources.Load<engine::Template>(std::string(folder) + name + std::string(suffix));
}

}  // namespace

Character::Character(std::string id, std::string templateName, CharacterType type, SexType sex, float size,
                     std::string_view tags, bool isAds, std::string_view audio)
    : Id(std::move(id)),
      Type(type),
      Sex(sex),
      Size(size),
      Tags(SplitAtCommas(tags)),
      IsAds(isAds),
      Template(std::move(templateName)),
      Audio(SplitAtCommas(audio)) {}

std::shared_ptr<const engine::Template> Character::Character3D(engine::Resources& resources) const {
    if (auto t = LoadNamed(resources, Folder3D, Template, "")) return t;
    if (auto t = LoadNamed(resources, Folder3D, Id, "")) return t;
    return resources.Load<engine::Template>(Fallback3D);
}

std::shared_ptr<const engine::Template> Character::Character2D(engine::Resources& resources) const {
    // The suffix is added to the names only: Template "Fox" loads "FoxUi" from the 2D folder,
    // while Fallback2D already ends in it.
    if (auto t = LoadNamed(resources, Folder2D, Template, UiSuffix)) return t;
    if (auto t = LoadNamed(resources, Folder2D, Id, UiSuffix)) return t;
    return resources.Load<engine::Template>(Fallback2D);
}

bool Character::HasTag(std::string_view tag) const {
    // The match is exact, and splitting trims nothing: tags "a, b" hold " b", so asking for "b"
    // gives false.
    for (const auto& t : Tags)
        if (t == tag) return true;
    return false;
}

void Character::DeclareFields(engine::FieldTable<Character>& f) {
    f.Field("Id", &Character::Id)
        .Field("Type", &Character::Type)
        .Field("Sex", &Character::Sex)
        .Field("Move", &Character::Move)
        .Field("Size", &Character::Size)
        .Field("Tags", &Character::Tags)
        .Field("IsAds", &Character::IsAds)
        .Field("Template", &Character::Template)
        .Field("Audio", &Character::Audio);
}

}  // namespace roomhop
