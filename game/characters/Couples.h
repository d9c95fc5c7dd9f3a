#pragma once
// The couples catalogue (asset "Data/Couples"): every pair with its child, in authored order,
// which decides the winner when several match. It holds a couple of Eur with Eur, the fallback
// for every pair without one of its own.
//
//     {"_coupleList": [{"Id": "EurEur", "_type1": 0, "_type2": 0, "_childColor": [1, 1, 1, 1],
//                       "_child": {"asset": "Data/Children/Eur"}}, ...]}
#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "game/characters/Couple.h"
#include "game/core/Data.h"

namespace roomhop {

class Couples : public Data {
public:
    static constexpr std::string_view TypeName = "Couples";
    static constexpr std::array<std::string_view, 1> Extensions{".json"};
    static std::shared_ptr<Couples> LoadFromFile(const std::filesystem::path& file, engine::Resources& r);

    Couples() = default;
    Couples(const Couples& other);  // with copies of the children
    Couples& operator=(const Couples&) = delete;

    const std::vector<Couple>& CoupleList() const { return _coupleList; }
    std::vector<Couple>& CoupleList() { return _coupleList; }

    void Init() override;
    // Logs the error "not child " + Id for every couple without a child; changes nothing.
    void CheckCouples() const;
    const Couple* GetCoupleById(std::string_view id) const;
    // The first couple of that pair, in either order; null when none.
    const Couple* GetCouple(CharacterType a, CharacterType b) const;
    // The couple a love between these kinds makes: their own, else the Eur with Eur couple.
    const Couple* GetCoupleOrFallback(CharacterType a, CharacterType b) const;
    // The scene template of the child of a couple drawn from the list. The list must not be
    // empty and the drawn couple must have a child.
    std::shared_ptr<const engine::Template> GetRandomChild(engine::Resources& resources) const;

    static void DeclareFields(engine::FieldTable<Couples>& f);

private:
    std::vector<Couple> _coupleList;
};

}  // namespace roomhop
