#pragma once
// The player's position in the game: the current stage and level, the next ones, the count of
// levels played, the chosen hero and skin, and whether the current level was won. Stages are
// played by number and start over from stage 0 after the last, counting the cycles in the
// profile's Loop variable. Saved as the profile's Progress record after every change, and
// rebuilt from it at start-up. A saved level id is only ever looked up in the catalogue.
//
// The level master drives it and listens to OnLoadLevelEvent, raised synchronously: the handler
// has built the level by the time LoadLevel, LoadNextLevel or RestartLevel returns.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "game/progress/Level.h"
#include "game/progress/LevelType.h"
#include "game/progress/Levels.h"
#include "game/progress/ProgressDto.h"
#include "game/progress/Stage.h"

namespace roomhop {

class Profile;

class Progress {
public:
    // The level to build and play (null only with a catalogue that has no level at all).
    engine::Event<const std::shared_ptr<Level>&> OnLoadLevelEvent;

    // Takes the level catalogue from the game master's catalogue loader; without a game master
    // or a loader it counts as a catalogue without stages.
    explicit Progress(Profile& profile);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    const std::shared_ptr<Level>& CurrentLevel() const { return _currentLevel; }
    const std::shared_ptr<Stage>& CurrentStage() const { return _currentStage; }
    const std::shared_ptr<Stage>& NextStage() const { return _nextStage; }
    const std::shared_ptr<Level>& NextLevel() const { return _nextLevel; }
    // How many times a new level was started since the first game; 0 for the very first level.
    int32_t LevelNumber() const { return _levelNumber; }
    // Null or empty: no hero chosen yet.
    const std::optional<std::string>& CharacterId() const { return _characterId; }
    const std::optional<std::string>& CharacterSkinId() const { return _characterSkinId; }
    bool IsCurrentLevelComplete() const { return _isCurrentLevelComplete; }

    // Restores the saved progression, or starts a new one, and saves it.
    void Init();
    // Raises OnLoadLevelEvent for the level to play after start-up: a won tutorial level moves
    // on, anything else is played (again).
    void ContinueInitialize();
    // Makes `a` current with `b` as the next stage, or a computed one when `b` is null.
    void StartStage(const std::shared_ptr<Stage>& a, const std::shared_ptr<Stage>& b);
    // StartStage(s), StartLevel(a), then the event, raised even when `a` is not in the stage.
    void LoadLevel(std::shared_ptr<Stage> s, std::shared_ptr<Level> a);
    void LoadNextLevel();
    // Raises OnLoadLevelEvent for the current level; the state does not change.
    void RestartLevel();
    void CompleteLevel(bool isWin);
    void SetCharacter(std::optional<std::string> id);
    void SetCharacterSkin(std::optional<std::string> id);
    // Writes the record; every call rewrites the file and raises the profile's change event.
    void Save();

    // ---- navigation queries (read-only) ----
    // "Same-group levels" are the stage's levels with the given level's Group, in stage order.

    // Whether the current level is the last of the current stage (the argument is not used).
    bool IsLastLevelInStage(const std::shared_ptr<Level>& l) const;
    // Position of the first level of the current stage with the current level's Id, -1 if none.
    int GetLevelInStageIndex() const;
    std::shared_ptr<Level> GetNextLevel() const;
    std::shared_ptr<Stage> GetFirstStage(LevelType type) const;
    std::shared_ptr<Stage> GetFirstStage() const;
    std::shared_ptr<Level> GetFirstLevel() const;
    std::shared_ptr<Level> GetFirstLevel(LevelType type) const;
    std::shared_ptr<Level> GetNextStageFirstLevel() const;
    bool IsLastStage() const;
    bool IsLastStage(const std::shared_ptr<Stage>& stage) const;
    // The highest Group among the stage's levels (0 for none).
    int GetGroupCountInStage(const std::shared_ptr<Stage>& s) const;
    bool IsLastGroupInStage() const;
    bool IsLastGroupInStage(const std::shared_ptr<Stage>& stage, const std::shared_ptr<Level>& level) const;
    int GetLevelsCountInGroup() const;
    int GetLevelsCountInGroup(const std::shared_ptr<Stage>& stage, const std::shared_ptr<Level>& l) const;
    int GetLevelIndexInGroup() const;
    int GetLevelIndexInGroup(const std::shared_ptr<Stage>& s, const std::shared_ptr<Level>& l) const;
    bool IsFirstLevelInGroup() const;
    bool IsLastLevelInGroup() const;
    bool IsLastLevelInGroup(const std::shared_ptr<Stage>& s, const std::shared_ptr<Level>& l) const;
    bool IsCurrentStageComplete() const;
    // The stored record, read from the file if the profile has not read it yet.
    std::shared_ptr<ProgressDto> GetCurrentProgressDto() const;

private:
    // The stage numbered `nextStageNumber`, going back to stage 0 (and counting a Loop) when the
    // current stage is the catalogue's last.
    std::shared_ptr<Stage> GenerateStage(int nextStageNumber);
    bool StartLevel(const std::shared_ptr<Level>& a);
    int CountStages(bool (*predicate)(const Stage&)) const;

    Profile& _profile;
    std::shared_ptr<Level> _currentLevel;
    std::shared_ptr<Stage> _currentStage;
    std::shared_ptr<Stage> _nextStage;
    std::shared_ptr<Level> _nextLevel;
    int32_t _levelNumber = -1;
    std::optional<std::string> _characterId;
    std::optional<std::string> _characterSkinId;
    bool _isCurrentLevelComplete = false;
    std::shared_ptr<const Levels> _levelsStaticStatic;
};

}  // namespace roomhop
