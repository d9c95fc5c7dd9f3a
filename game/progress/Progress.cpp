/*
 * Moves the player through stages and levels and writes the position to the profile after each
 * change. Init rebuilds the current stage from the saved record, or generates one, and
 * ContinueInitialize then raises the event that gets a level built. Later moves go through
 * LoadLevel, which sets the stage, then the level, then raises the event. That order matters: a
 * level is accepted only if the current stage holds it, and the next level may come from the next
 * stage, which StartStage has to settle first.
 */
#include "game/progress/Progress.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "game/core/DataBase.h"
#include "game/core/GameMaster.h"
#include "game/progress/Profile.h"
#include "game/progress/ProfileVariableType.h"

namespace roomhop {
namespace {

// Saved counters and stage numbers come from a file; a hostile maximum must not overflow.
int32_t PlusOne(int32_t value) {
    return value == std::numeric_limits<int32_t>::max() ? value : value + 1;
}

std::shared_ptr<Level> FirstLevelOf(const std::shared_ptr<Stage>& stage) {
    if (!stage || stage->Levels.empty()) return nullptr;
    return stage->Levels.front();
}

// Static, so that GenerateStage can bind a reference to it when there is no catalogue.
const std::vector<std::shared_ptr<Stage>>& NoStages() {
    static const std::vector<std::shared_ptr<Stage>> none;
    return none;
}

// The game master makes the profile in its own start, so it is only looked up here: asking
// Instance() would make a second game master while the first is still starting.
std::shared_ptr<const Levels> GameLevels() {
    GameMaster* master = GameMaster::Registered();
    DataBase* data = master ? master->GetData() : nullptr;
    return data ? data->LoadData<Levels>() : nullptr;
}

}  // namespace

// The profile is still under construction here, so only its reference is kept; reading the saved
// record waits for Init.
Progress::Progress(Profile& profile) : _profile(profile), _levelsStaticStatic(GameLevels()) {}

// Copies the plain fields first, because StartStage and StartLevel below both save, and would
// otherwise overwrite the record with defaults.
void Progress::Init() {
    auto dto = _profile.LoadDefault(ProfileVariableType::Progress, std::make_shared<ProgressDto>());
    if (!dto) dto = std::make_shared<ProgressDto>();
    _characterId = dto->CharacterId;
    _characterSkinId = dto->CharacterSkinId;
    _isCurrentLevelComplete = dto->IsLevelCompleted;
    _levelNumber = dto->LevelNumber;

    std::shared_ptr<Level> toPlay;
    if (dto->Stage && !dto->Stage->Levels.empty()) {
        const StageDto& saved = *dto->Stage;
        // A restored stage is a new object, not the catalogue's, so it can be filled and altered
        // without touching the shared catalogue.
        auto stage = std::make_shared<Stage>();
        stage->Number = saved.Number;
        stage->IsRandom = saved.IsRandom;
        // The catalogue's first level for each id, as GetLevelById finds it, looked up once: a
        // long saved stage over a long catalogue must not cost their product.
        std::unordered_map<std::string_view, std::shared_ptr<Level>> byId;
        // try_emplace keeps the first level seen for a repeated id. The keys view the catalogue's
        // own strings, which _levelsStaticStatic keeps alive.
        if (_levelsStaticStatic)
            for (const auto& catalogueStage : _levelsStaticStatic->Stages())
                for (const auto& level : catalogueStage->Levels)
                    if (level) byId.try_emplace(level->Id, level);
        for (size_t idx = 0; idx < saved.Levels.size(); ++idx) {
            const LevelDto& savedLevel = saved.Levels[idx];
            // The id only selects a catalogue level; everything played comes from the catalogue.
            std::shared_ptr<Level> p;
            if (savedLevel.Id)
                if (const auto found = byId.find(*savedLevel.Id); found != byId.end()) p = found->second;
            // One missing or unknown id discards the whole saved stage, including levels already
            // restored, and play starts at the first level of a generated stage.
            if (!p) {
                stage = GenerateStage(dto->LastStages);
                toPlay = FirstLevelOf(stage);
                break;
            }
            // Copied because the random-stage fields below are written into it; the catalogue's
            // level must stay as loaded.
            auto q = std::make_shared<Level>(*p);
            // Levels of a random stage keep the group and style they were saved with, and take
            // their position in the stage as Number. Other stages use the catalogue's values
            // unchanged.
            if (saved.IsRandom) {
                q->Type = LevelType::Usual;
                q->Group = savedLevel.Group;
                q->Style = savedLevel.Style;
                q->Number = static_cast<int32_t>(idx);
                q->Stage = saved.Number;
            }
            stage->Levels.push_back(q);
            // std::cmp_equal compares signed with unsigned by value, so a saved -1 matches no
            // index. With no match, the first level is chosen after the loop.
            if (std::cmp_equal(idx, dto->LastLevel)) toPlay = q;
        }
        StartStage(stage, nullptr);
        if (!toPlay) toPlay = FirstLevelOf(_currentStage);
    } else {
        StartStage(GenerateStage(dto->LastStages), nullptr);
        toPlay = FirstLevelOf(_currentStage);
    }
    // Must follow StartStage, since StartLevel refuses a level outside the current stage. With no
    // level current yet, it leaves the restored win flag and level number alone.
    StartLevel(toPlay);
    Save();
}

// Picks in order: the first tutorial stage for a number of 0 or less, stage 0 when the cycle ends,
// or the usual stage with that number. Unless the cycle ended, a failed pick falls back to the
// first usual stage, then to the first stage of the catalogue.
std::shared_ptr<Stage> Progress::GenerateStage(int nextStageNumber) {
    const auto& stages = _levelsStaticStatic ? _levelsStaticStatic->Stages() : NoStages();
    const int playable = CountStages([](const Stage& s) { return s.Type() != LevelType::Random; });
    std::shared_ptr<Stage> result;
    if (nextStageNumber <= 0 && playable > 0) {
        result = GetFirstStage(LevelType::Tutorial);
    } else {
        // Takes stages to be numbered from 0 without gaps: with five stages, current number 4
        // gives 4 + 1 = 5 and the cycle ends. The sum is made in 64 bits so that a maximal saved
        // number cannot overflow.
        if (_currentStage && std::cmp_equal(static_cast<int64_t>(_currentStage->Number) + 1, stages.size())) {
            // The last stage is current: the cycle starts over, and counts.
            const int32_t loop = _profile.LoadDefault<int32_t>(ProfileVariableType::Loop, 0);
            _profile.Set<int32_t>(ProfileVariableType::Loop, PlusOne(loop), true);
            for (const auto& stage : stages)
                if (stage->Number == 0) return stage;
            return nullptr;
        }
        for (const auto& stage : stages) {
            if (stage->Type() == LevelType::Usual && stage->Number == nextStageNumber) {
                result = stage;
                break;
            }
        }
    }
    if (!result) result = GetFirstStage(LevelType::Usual);
    if (!result) result = GetFirstStage();
    return result;
}

// Starting the stage that is already current changes nothing, not even the next stage when `b` is
// given.
void Progress::StartStage(const std::shared_ptr<Stage>& a, const std::shared_ptr<Stage>& b) {
    if (a == _currentStage) return;
    // Set before GenerateStage runs, which reads _currentStage to detect the end of the cycle.
    _currentStage = a;
    std::shared_ptr<Stage> next = b;
    if (!next) {
        next = _nextStage;
        // The remembered next stage is kept only if it lies beyond `a`. Moving from stage 2 into
        // its next stage 3 finds 3 <= 3, so stage 4 is asked for.
        if (!next || !a || next->Number <= a->Number) next = a ? GenerateStage(PlusOne(a->Number)) : nullptr;
    }
    _nextStage = next;
    Save();
}

// Returns false and changes nothing when the current stage does not hold `a`. Restarting the
// current level returns true without counting it again.
bool Progress::StartLevel(const std::shared_ptr<Level>& a) {
    if (a == _currentLevel) return true;
    if (!_currentStage || !_currentStage->HasLevel(a)) return false;
    // Only a move from one level to another counts as a new level and clears the win flag; the
    // first start after Init keeps both as restored.
    if (_currentLevel) {
        _isCurrentLevelComplete = false;
        _levelNumber = PlusOne(_levelNumber);
    }
    _currentLevel = a;
    // GetNextLevel reads _currentLevel, so this must come after the assignment.
    _nextLevel = GetNextLevel();
    Save();
    return true;
}

// Arguments are taken by value because LoadNextLevel passes _nextStage and _nextLevel, which the
// two calls below overwrite. By reference, the event would be raised for the level after the
// intended one.
void Progress::LoadLevel(std::shared_ptr<Stage> s, std::shared_ptr<Level> a) {
    StartStage(s, nullptr);
    StartLevel(a);
    OnLoadLevelEvent.Raise(a);
}

// In the second case stage and level are already current, so LoadLevel changes no state and only
// raises the event.
void Progress::ContinueInitialize() {
    if (_currentLevel && _currentLevel->Type == LevelType::Tutorial && _isCurrentLevelComplete)
        LoadNextLevel();
    else
        LoadLevel(_currentStage, _currentLevel);
}

// On the last level of a stage, _nextLevel already belongs to _nextStage, so the two must be
// loaded together.
void Progress::LoadNextLevel() {
    if (IsLastLevelInStage(_currentLevel))
        LoadLevel(_nextStage, _nextLevel);
    else
        LoadLevel(_currentStage, _nextLevel);
}

void Progress::RestartLevel() {
    // A local copy keeps the level alive and the event's argument unchanged even if a handler
    // moves to another level.
    const std::shared_ptr<Level> level = _currentLevel;
    OnLoadLevelEvent.Raise(level);
}

// The result lasts until StartLevel moves to another level, and ContinueInitialize uses it after a
// restart of the game.
void Progress::CompleteLevel(bool isWin) {
    _isCurrentLevelComplete = isWin;
    Save();
}

void Progress::SetCharacter(std::optional<std::string> id) {
    _characterId = std::move(id);
    Save();
}

void Progress::SetCharacterSkin(std::optional<std::string> id) {
    _characterSkinId = std::move(id);
    Save();
}

void Progress::Save() {
    auto record = std::make_shared<ProgressDto>();
    if (_currentStage) {
        auto stage = std::make_shared<StageDto>();
        stage->Levels.reserve(_currentStage->Levels.size());
        // Only these three fields are stored per level; Init takes the rest from the catalogue by
        // id.
        for (const auto& level : _currentStage->Levels)
            stage->Levels.push_back(LevelDto{level->Id, level->Group, level->Style});
        stage->Number = _currentStage->Number;
        stage->IsRandom = _currentStage->IsRandom;
        record->Stage = std::move(stage);
    } else {
        record->Stage = nullptr;  // only with a catalogue that has no stage
    }
    // LevelIndex gives a negative number when the stage does not hold the level, and Init then
    // falls back to the first level.
    record->LastLevel = _currentStage ? _currentStage->LevelIndex(_currentLevel) : -1;
    record->LastStages = CountStages([](const Stage& s) { return s.Type() == LevelType::Usual; });
    record->IsLevelCompleted = _isCurrentLevelComplete;
    record->CharacterId = _characterId;
    record->LevelNumber = _levelNumber;
    record->CharacterSkinId = _characterSkinId;
    _profile.Set(ProfileVariableType::Progress, std::move(record), true);
}

// ---- navigation queries ----

bool Progress::IsLastLevelInStage(const std::shared_ptr<Level>&) const {
    if (!_currentStage) return false;
    // The size is cast before subtracting, so an empty stage gives -1 rather than a huge unsigned
    // number. The index is then -1 too, the answer is true, and LoadNextLevel goes on to the next
    // stage.
    return GetLevelInStageIndex() == static_cast<int>(_currentStage->Levels.size()) - 1;
}

// Compares ids, not pointers, so a separate copy of the level still matches.
int Progress::GetLevelInStageIndex() const {
    if (!_currentStage || !_currentLevel) return -1;
    const auto& levels = _currentStage->Levels;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]->Id == _currentLevel->Id) return static_cast<int>(i);
    return -1;
}

// In a stage of three levels, index 0 leads to index 1, and index 2 leads to the first level of
// the next stage. If the current level is not in the stage, the stage's first level comes next.
std::shared_ptr<Level> Progress::GetNextLevel() const {
    if (!_currentStage) return nullptr;
    const auto& levels = _currentStage->Levels;
    const int i = _currentStage->LevelIndex(_currentLevel);
    if (i < 0) return FirstLevelOf(_currentStage);
    if (static_cast<size_t>(i) + 1 < levels.size()) return levels[static_cast<size_t>(i) + 1];
    return FirstLevelOf(_nextStage);
}

std::shared_ptr<Stage> Progress::GetFirstStage(LevelType type) const {
    if (!_levelsStaticStatic) return nullptr;
    for (const auto& stage : _levelsStaticStatic->Stages())
        if (stage->Type() == type) return stage;
    return nullptr;
}

std::shared_ptr<Stage> Progress::GetFirstStage() const {
    if (!_levelsStaticStatic || _levelsStaticStatic->Stages().empty()) return nullptr;
    return _levelsStaticStatic->Stages().front();
}

// Skips empty stages, so the result need not come from the stage GetFirstStage() returns.
std::shared_ptr<Level> Progress::GetFirstLevel() const {
    if (!_levelsStaticStatic) return nullptr;
    for (const auto& stage : _levelsStaticStatic->Stages())
        if (!stage->Levels.empty()) return stage->Levels.front();
    return nullptr;
}

// Tests each level's own Type, whereas GetFirstStage(type) tests the stage's.
std::shared_ptr<Level> Progress::GetFirstLevel(LevelType type) const {
    if (!_levelsStaticStatic) return nullptr;
    for (const auto& stage : _levelsStaticStatic->Stages())
        for (const auto& level : stage->Levels)
            if (level->Type == type) return level;
    return nullptr;
}

// Falls back to the catalogue's first usual level when the next stage is null or empty.
std::shared_ptr<Level> Progress::GetNextStageFirstLevel() const {
    if (auto level = FirstLevelOf(_nextStage)) return level;
    return GetFirstLevel(LevelType::Usual);
}

bool Progress::IsLastStage() const {
    return IsLastStage(_currentStage);
}

bool Progress::IsLastStage(const std::shared_ptr<Stage>& stage) const {
    if (!stage) return false;
    return stage->Number >= CountStages([](const Stage& s) { return s.Type() != LevelType::Random; });
}

// This is the highest number, not a count of distinct groups: levels in groups 1, 1 and 3 give 3.
int Progress::GetGroupCountInStage(const std::shared_ptr<Stage>& s) const {
    if (!s || s->Levels.empty()) return 0;
    int highest = s->Levels.front()->Group;
    for (const auto& level : s->Levels)
        highest = std::max(highest, level->Group);
    return highest;
}

bool Progress::IsLastGroupInStage() const {
    return IsLastGroupInStage(_currentStage, _currentLevel);
}

bool Progress::IsLastGroupInStage(const std::shared_ptr<Stage>& stage,
                                  const std::shared_ptr<Level>& level) const {
    return level && level->Group == GetGroupCountInStage(stage);
}

int Progress::GetLevelsCountInGroup() const {
    return GetLevelsCountInGroup(_currentStage, _currentLevel);
}

int Progress::GetLevelsCountInGroup(const std::shared_ptr<Stage>& stage,
                                    const std::shared_ptr<Level>& l) const {
    if (!stage || !l) return 0;
    return static_cast<int>(std::count_if(stage->Levels.begin(), stage->Levels.end(),
                                          [&](const auto& level) { return level->Group == l->Group; }));
}

int Progress::GetLevelIndexInGroup() const {
    return GetLevelIndexInGroup(_currentStage, _currentLevel);
}

// Matches by pointer, so a copy with the same id gives -1. With groups 1, 1, 2, 2 the fourth level
// has position 1, as only the third precedes it in its group.
int Progress::GetLevelIndexInGroup(const std::shared_ptr<Stage>& s, const std::shared_ptr<Level>& l) const {
    if (!s || !l) return -1;
    int position = 0;
    for (const auto& level : s->Levels) {
        if (level->Group != l->Group) continue;
        if (level == l) return position;
        ++position;
    }
    return -1;
}

bool Progress::IsFirstLevelInGroup() const {
    return GetLevelIndexInGroup() == 0;
}

bool Progress::IsLastLevelInGroup() const {
    return IsLastLevelInGroup(_currentStage, _currentLevel);
}

// Position 1 in a group of two gives 1 + 1 = 2, so it is the last. A null stage or level gives -1
// + 1 = 0 against a count of 0, which is also true.
bool Progress::IsLastLevelInGroup(const std::shared_ptr<Stage>& s, const std::shared_ptr<Level>& l) const {
    return GetLevelIndexInGroup(s, l) + 1 == GetLevelsCountInGroup(s, l);
}

// Judges by position alone: true once the last level is current, whether or not it has been won.
bool Progress::IsCurrentStageComplete() const {
    if (!_currentStage || !_currentLevel) return false;
    const int i = _currentStage->LevelIndex(_currentLevel);
    return i >= 0 && i == static_cast<int>(_currentStage->Levels.size()) - 1;
}

std::shared_ptr<ProgressDto> Progress::GetCurrentProgressDto() const {
    return _profile.Load<std::shared_ptr<ProgressDto>>(ProfileVariableType::Progress);
}

// Takes a plain function pointer, so only lambdas without captures can be passed. Without a
// catalogue the count is 0.
int Progress::CountStages(bool (*predicate)(const Stage&)) const {
    if (!_levelsStaticStatic) return 0;
    const auto& stages = _levelsStaticStatic->Stages();
    return static_cast<int>(
        std::count_if(stages.begin(), stages.end(), [&](const auto& s) { return predicate(*s); }));
}

}  // namespace roomhop
