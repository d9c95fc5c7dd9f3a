/*
 * Keeps the children list and the gold amount as stored variables, each changed by reading the
 * value, altering it and setting it again with saving on. Lookups of a child go through FindKid,
 * which also tidies the list in memory. Gold changes go through ClampGold, so the stored amount
 * stays within range.
 */
#include "game/progress/Profile.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/runtime/Engine.h"

namespace roomhop {
namespace {

// Takes 64 bits so that the sum or difference of two 32-bit amounts arrives without overflow: 30 -
// 50 gives -20, stored as 0.
int32_t ClampGold(int64_t gold) {
    return static_cast<int32_t>(std::clamp<int64_t>(gold, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Appending "" leaves a trailing separator on the saves path. Progress receives this profile while
// it is still being constructed, so its constructor may keep the reference but must not use it.
Profile::Profile()
    : FileStorage(engine::Engine::Current().GetDataFolder()),
      _savesPath((engine::Engine::Current().GetDataFolder() / "Saves" / "").string()),
      _progress(*this) {
    CreateFolder();
}

Profile::~Profile() = default;

// The stored value itself can be null, hence the second fallback. A list made by that fallback is
// not stored until someone sets it.
std::shared_ptr<KidList> Profile::GetKids() {
    auto kids = LoadDefault(ProfileVariableType::Kids, std::make_shared<KidList>());
    return kids ? kids : std::make_shared<KidList>();
}

void Profile::SaveKid(const std::string& n) {
    auto list = GetKids();
    const bool has =
        std::any_of(list->begin(), list->end(), [&](const auto& kid) { return kid && kid->Id == n; });
    if (!has) {
        auto kid = std::make_shared<ChildDto>();
        kid->Id = n;
        list->push_back(std::move(kid));
    }
    Set(ProfileVariableType::Kids, list, true);
}

// Compacts as it searches: looking for B in [null, A, null, B] moves A to the front, stops at B,
// then erases the two slots between, leaving [A, B]. Without a match the whole list is compacted.
std::shared_ptr<ChildDto> Profile::FindKid(std::string_view id) {
    const auto list = GetKids();
    // Nulls left by a damaged file are dropped up to the match (not saved by itself). The kept
    // entries slide down in one pass: erasing each null on its own is quadratic in a long list.
    auto kept = list->begin();
    auto it = list->begin();
    std::shared_ptr<ChildDto> found;
    for (; it != list->end(); ++it) {
        if (!*it) continue;
        if ((*it)->Id && *(*it)->Id == id) {
            found = *it;
            break;
        }
        if (kept != it) *kept = std::move(*it);
        ++kept;
    }
    list->erase(kept, it);
    return found;
}

std::shared_ptr<ChildDto> Profile::GetKid(std::string_view kidId) {
    return FindKid(kidId);
}

bool Profile::HasKid(std::string_view coupleName) {
    return FindKid(coupleName) != nullptr;
}

// Builds a new list rather than merging, so whatever the old entries held is dropped.
void Profile::GetAllChildren(const Children& catalogue) {
    auto list = std::make_shared<KidList>();
    list->reserve(catalogue.ChildrenList().size());
    for (const auto& child : catalogue.ChildrenList()) {
        if (!child) continue;
        auto kid = std::make_shared<ChildDto>();
        kid->Id = child->Id();
        list->push_back(std::move(kid));
    }
    Set(ProfileVariableType::Kids, std::move(list), true);
    Save();
}

void Profile::SaveKids(std::shared_ptr<KidList> kids) {
    Set(ProfileVariableType::Kids, std::move(kids), true);
}

bool Profile::HasGold(int32_t dataCost) {
    return LoadDefault<int32_t>(ProfileVariableType::Gold, 0) >= dataCost;
}

// Does not check the balance: a cost above it just empties the purse. Call HasGold first where the
// player must be able to pay.
bool Profile::SubstractGold(int32_t dataCostQuantity) {
    const int64_t gold = LoadDefault<int32_t>(ProfileVariableType::Gold, 0);
    Set<int32_t>(ProfileVariableType::Gold, ClampGold(gold - dataCostQuantity), true);
    return true;
}

bool Profile::AddGold(int32_t dataCostQuantity) {
    const int64_t gold = LoadDefault<int32_t>(ProfileVariableType::Gold, 0);
    Set<int32_t>(ProfileVariableType::Gold, ClampGold(gold + dataCostQuantity), true);
    return true;
}

}  // namespace roomhop
