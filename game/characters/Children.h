#pragma once
// The children catalogue (asset "Data/Children"): every child of the game in collection order,
// each a reference to its own asset:
//
//     {"_childrenList": [{"asset": "Data/Children/Eur"}, {"asset": "Data/Children/EurAfr"}, ...]}
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/characters/CharacterType.h"
#include "game/characters/Child.h"
#include "game/core/Data.h"

namespace roomhop {

class Children : public Data {
public:
    static constexpr std::string_view TypeName = "Children";
    static constexpr std::array<std::string_view, 1> Extensions{".json"};
    static std::shared_ptr<Children> LoadFromFile(const std::filesystem::path& file, engine::Resources& r);

    // Pairs a child id with a rarity value; nothing in the game makes or reads one.
    struct DtoChildren {
        std::string Id;
        int32_t Rarity = 0;
    };

    Children() = default;
    Children(const Children& other);  // with copies of the children
    Children& operator=(const Children&) = delete;

    const std::vector<std::shared_ptr<Child>>& ChildrenList() const { return _childrenList; }
    std::vector<std::shared_ptr<Child>>& ChildrenList() { return _childrenList; }

    void Init() override;
    // The first child with exactly that id; else the error "not exist child " + id and null.
    std::shared_ptr<Child> GetChild(std::string_view id) const;
    // The child of a pair by name: a + b or b + a (whichever comes first in the list), else a or b
    // alone; null, silently, when none.
    std::shared_ptr<Child> GetChild(CharacterType a, CharacterType b) const;
    // The scene template of a child drawn from the list. The list must not be empty.
    std::shared_ptr<const engine::Template> GetRandomChild(engine::Resources& resources) const;
    void UpdateData() {}

    static void DeclareFields(engine::FieldTable<Children>& f);

private:
    std::vector<std::shared_ptr<Child>> _childrenList;
};

}  // namespace roomhop
