#pragma once
// The player's saved state: one JSON file per ProfileVariableType constant in the folder Saves/
// of the data folder (Saves/Kids, Saves/Progress, Saves/Gold, ...; each file exists once its
// variable was set with saving). Owns the Progress, whose record is the Progress variable, and
// offers the small operations on the children collection and on gold.
//
// Construction creates the folder and the Progress but reads nothing; Init restores or starts
// the progression.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/characters/Children.h"
#include "game/progress/ChildDto.h"
#include "game/progress/FileStorage.h"
#include "game/progress/ProfileVariableType.h"
#include "game/progress/Progress.h"

namespace roomhop {

class Profile : public FileStorage<ProfileVariableType> {
public:
    // Over the running engine's persistent data folder. The game master makes the game's one
    // profile; everything else reaches it through the game master (GameMaster::GetGameProfile).
    Profile();
    ~Profile() override;

    Progress& GetProgress() { return _progress; }
    const Progress& GetProgress() const { return _progress; }

    void Init() { _progress.Init(); }

    // The stored list itself: changing it changes the profile in memory.
    std::shared_ptr<KidList> GetKids();
    // Adds the child unless it is already there, and rewrites the file either way.
    void SaveKid(const std::string& n);
    // The stored entry with that id (ordinal comparison), or null. Null entries met on the way
    // are dropped from the list in memory.
    std::shared_ptr<ChildDto> GetKid(std::string_view kidId);
    bool HasKid(std::string_view coupleName);
    // Replaces the collection with one fresh entry per child of the children catalogue, in
    // catalogue order, and saves.
    void GetAllChildren(const Children& catalogue);
    void SaveKids(std::shared_ptr<KidList> kids);

    // Gold never goes below zero (nor past the largest integer); both always succeed.
    bool HasGold(int32_t dataCost);
    bool SubstractGold(int32_t dataCostQuantity);
    bool AddGold(int32_t dataCostQuantity);

protected:
    const std::string& GetPath() const override { return _savesPath; }

private:
    std::shared_ptr<ChildDto> FindKid(std::string_view id);

    std::string _savesPath;
    Progress _progress;
};

}  // namespace roomhop
