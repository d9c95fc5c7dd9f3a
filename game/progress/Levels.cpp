/*
 * Turns catalogue JSON into a tree of shared stages and levels, and answers lookups by walking
 * that tree in order. FromJson rejects null entries once, after parsing, and the queries
 * dereference stages and levels on the strength of that check. Results share ownership of the
 * catalogue's own levels, so changing a returned level changes the catalogue.
 */
#include "game/progress/Levels.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "game/util/JsonCodec.h"
#include "game/util/JsonError.h"
#include "game/util/Utils.h"

namespace roomhop {

// Errors carry a path to the bad entry: a null first level in the second stage reports
// $.Stages[1].Levels[0].
std::shared_ptr<Levels> Levels::FromJson(std::string_view text) {
    auto levels = Utils::FromJson<std::shared_ptr<Levels>>(text);
    if (!levels) throw JsonError("$: expected an object, found null");
    // Every walk over the catalogue may then take its entries as present.
    for (size_t s = 0; s < levels->_stages.size(); ++s) {
        const auto& stage = levels->_stages[s];
        if (!stage) throw JsonError("$.Stages[" + std::to_string(s) + "]: expected an object, found null");
        for (size_t l = 0; l < stage->Levels.size(); ++l)
            if (!stage->Levels[l])
                throw JsonError("$.Stages[" + std::to_string(s) + "].Levels[" + std::to_string(l) +
                                "]: expected an object, found null");
    }
    return levels;
}

// Copying a Stage copies only its level pointers, so each level must be cloned as well, or the two
// catalogues would share them. Null entries stay null and keep their positions.
Levels::Levels(const Levels& other) : Data(other) {
    _stages.reserve(other._stages.size());
    for (const auto& stage : other._stages) {
        auto copy = stage ? std::make_shared<Stage>(*stage) : nullptr;
        if (copy)
            for (auto& level : copy->Levels)
                if (level) level = std::make_shared<Level>(*level);
        _stages.push_back(std::move(copy));
    }
}

std::shared_ptr<Levels> Levels::LoadFromFile(const std::filesystem::path& file) {
    std::string error;
    const auto text = engine::AtomicFile::Read(file, &error, JsonCodec::MaxFileBytes);
    if (!text) {
        engine::Log::Error(error);
        return nullptr;
    }
    // Only JsonError becomes a logged null here; other exceptions pass to the caller.
    try {
        return FromJson(*text);
    } catch (const JsonError& e) {
        engine::Log::Error(file.string() + ": " + e.what());
        return nullptr;
    }
}

std::shared_ptr<Level> Levels::GetLevelById(std::string_view stageLevelId) const {
    for (const auto& stage : _stages)
        if (auto level = stage->GetLevel(stageLevelId)) return level;
    return nullptr;
}

// An empty `excepts` matches nothing, so every level is kept.
std::vector<std::shared_ptr<Level>> Levels::GetAllLevels(std::span<const LevelType> excepts) const {
    std::vector<std::shared_ptr<Level>> result;
    for (const auto& stage : _stages)
        for (const auto& level : stage->Levels)
            if (std::find(excepts.begin(), excepts.end(), level->Type) == excepts.end())
                result.push_back(level);
    return result;
}

// Selects by the stage's Type(), not by each level's own Type field.
std::vector<std::shared_ptr<Level>> Levels::GetAllRandomLevels() const {
    std::vector<std::shared_ptr<Level>> result;
    for (const auto& stage : _stages)
        if (stage->Type() == LevelType::Random)
            result.insert(result.end(), stage->Levels.begin(), stage->Levels.end());
    return result;
}

// Styles 2, 0, 2, 1 give 2, 0, 1.
std::vector<int> Levels::GetStyleRange() const {
    std::vector<int> styles;
    for (const auto& stage : _stages)
        for (const auto& level : stage->Levels)
            if (std::find(styles.begin(), styles.end(), level->Style) == styles.end())
                styles.push_back(level->Style);
    return styles;
}

bool Levels::HasScene(std::string_view s) const {
    return std::any_of(_stages.begin(), _stages.end(), [s](const auto& stage) { return stage->HasLevel(s); });
}

}  // namespace roomhop
