#pragma once
// One child that a couple can have: an asset of its own, "Data/Children/<Id>" ({"_rarity": 0}),
// whose file name is its id. Ids join kind names ("EurAfr"); the default child is "Eur".
// Catalogues keep copies of their own (see the codec below), so a change made in play never
// reaches the stored asset.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "game/core/Data.h"

namespace roomhop {

class Child : public Data {
public:
    enum class RarityType : int32_t { Usual = 0, Cool = 1, Super = 2, Rare = 3, Epic = 4 };

    static constexpr std::array<std::string_view, 1> Extensions{".json"};
    static std::shared_ptr<Child> LoadFromFile(const std::filesystem::path& file, engine::Resources& r);

    // Scene template "Game/Prefabs/Kid/3D/Baby" + Id, interface one "Game/Prefabs/Kid/2D/Baby" +
    // Id + "Ui"; the fallbacks must exist.
    static constexpr std::string_view Folder3D = "Game/Prefabs/Kid/3D/Baby";
    static constexpr std::string_view Folder2D = "Game/Prefabs/Kid/2D/Baby";
    static constexpr std::string_view Fallback3D = "Game/Prefabs/Kid/3D/BabyEur";
    static constexpr std::string_view Fallback2D = "Game/Prefabs/Kid/2D/BabyEurUi";

    Child() = default;
    Child(std::string id, RarityType rarity) : _id(std::move(id)), _rarity(rarity) {}

    const std::string& Id() const { return _id; }
    RarityType Rarity() const { return _rarity; }
    void SetRarity(RarityType a) { _rarity = a; }

    // The child's own scene template; else one error line "Not exist Game/Prefabs/Kid/3D/Baby"
    // + Id and the default baby.
    std::shared_ptr<const engine::Template> GetChild3D(engine::Resources& resources) const;
    // The child's own interface template, else the default one, silently.
    std::shared_ptr<const engine::Template> GetChild2D(engine::Resources& resources) const;
    bool Has3D(engine::Resources& resources) const;
    bool Has2D(engine::Resources& resources) const;

    static void DeclareFields(engine::FieldTable<Child>& f);

private:
    std::string _id;
    RarityType _rarity = RarityType::Usual;
};

template <>
struct OrdinalNames<Child::RarityType> {
    static constexpr std::array<std::string_view, 5> Values{"Usual", "Cool", "Super", "Rare", "Epic"};
};

// A catalogue copy's own copy of a child (null stays null).
inline std::shared_ptr<Child> CopyOf(const std::shared_ptr<Child>& child) {
    return child ? std::make_shared<Child>(*child) : nullptr;
}

}  // namespace roomhop

template <>
struct engine::FieldCodec<roomhop::Child::RarityType>
    : roomhop::OrdinalEnumCodec<roomhop::Child::RarityType> {};

// A child field, {"asset": "Data/Children/Eur"}: the stored asset is loaded (once, through the
// resources) and the catalogue keeps a copy of its own.
template <>
struct engine::FieldCodec<std::shared_ptr<roomhop::Child>> {
    static bool Load(const Json& j, std::shared_ptr<roomhop::Child>& out, FieldLoadContext& ctx) {
        std::shared_ptr<const roomhop::Child> stored;
        if (!FieldCodec<std::shared_ptr<const roomhop::Child>>::Load(j, stored, ctx)) return false;
        out = stored ? std::make_shared<roomhop::Child>(*stored) : nullptr;
        return true;
    }
    static Json Dump(const std::shared_ptr<roomhop::Child>& child, const FieldDumpContext&) {
        return child ? Json(child->Id()) : Json(nullptr);
    }
    static void Copy(const std::shared_ptr<roomhop::Child>& src, std::shared_ptr<roomhop::Child>& dst,
                     const FieldCopyContext&) {
        dst = src;
    }
};
