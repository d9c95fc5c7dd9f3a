#pragma once
// The level catalogue: every level of the game, grouped into stages, in catalogue order. Loaded
// once by DataBase::LoadData<Levels>() from the asset "Data/Levels" and shared read-only. Every
// lookup walks stages in order.
//
// The asset is a JSON object {"Stages": [{"Number", "Levels": [{"Id", "Number", "Stage",
// "Group", "Style", "Arrows", "AvailableRandom", "StaticStyle", "Type"}...], "IsRandom"}...]},
// Type being 0 (tutorial), 1 (usual) or 2 (random). Missing fields keep their defaults. It is
// read with the saves' codec, as the progress record holds the same stages and levels.
#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/core/Data.h"
#include "game/progress/Level.h"
#include "game/progress/LevelType.h"
#include "game/progress/Stage.h"
#include "game/util/JsonField.h"

namespace roomhop {

class Levels : public Data {
public:
    static constexpr std::string_view TypeName = "Levels";
    static constexpr std::array<std::string_view, 1> Extensions{".json"};
    // Null, with one error line naming the file and what is wrong, for a file that is not a
    // catalogue.
    static std::shared_ptr<Levels> LoadFromFile(const std::filesystem::path& file);
    static std::shared_ptr<Levels> LoadFromFile(const std::filesystem::path& file, engine::Resources&) {
        return LoadFromFile(file);
    }

    // Reads a catalogue. Raises JsonError, naming where, for text that is not one, including a
    // null where a stage or a level should be.
    static std::shared_ptr<Levels> FromJson(std::string_view text);

    Levels() = default;
    // A copy has stages and levels of its own; within it, stages hold its own levels, so
    // identity lookups (Stage::HasLevel, LevelIndex) keep working on the copy.
    Levels(const Levels& other);
    Levels& operator=(const Levels&) = delete;

    const std::vector<std::shared_ptr<Stage>>& Stages() const { return _stages; }
    std::vector<std::shared_ptr<Stage>>& Stages() { return _stages; }

    // The first level with that id, in stage order.
    std::shared_ptr<Level> GetLevelById(std::string_view stageLevelId) const;
    // Every level, stage by stage, leaving out the types in `excepts`.
    std::vector<std::shared_ptr<Level>> GetAllLevels(std::span<const LevelType> excepts = {}) const;
    // Every level of the stages whose Type is Random.
    std::vector<std::shared_ptr<Level>> GetAllRandomLevels() const;
    // The distinct Style values of all levels, in order of first appearance.
    std::vector<int> GetStyleRange() const;
    bool HasScene(std::string_view s) const;
    // Editor refresh hook: the catalogue keeps no derived tables, so there is nothing to do.
    void UpdateData() {}

    static constexpr auto JsonFields() { return std::tuple{JsonField("Stages", &Levels::_stages)}; }

private:
    std::vector<std::shared_ptr<Stage>> _stages;
};

}  // namespace roomhop
