// libFuzzer target over everything the game reads back from its save folder and its level
// catalogue. The first byte picks what the rest of the input becomes:
//   0 Saves/Kids, 1 Saves/Progress, 2 Saves/Gold, 3 Saves/VibroOn, 4 Saves/Loop: the file is put
//     into a save folder and a whole start-up runs over it (Profile, Init, the kid lookups, the
//     switches, then a few levels of play), with every write-back;
//   5 Data/Levels: the text is laid over the shipped catalogue and a new game is played over what
//     the game's catalogue loader makes of it (no catalogue at all when it does not read).
// One game (an engine and its game master) runs for the whole process; each input gets a fresh
// profile over the reset save folder, as a restart would.
// Every input is also read as each saved type. A crash, a sanitizer report or an exception
// escaping the game is a finding; JSON errors are the expected outcome for most inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "fuzz/ScratchFolder.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/progress/Levels.h"
#include "game/progress/Profile.h"
#include "game/util/Utils.h"

namespace {

namespace fs = std::filesystem;
using roomhop::ProfileVariableType;

// One save folder and one asset overlay per fuzzing process.
const fs::path& DataFolder() {
    static const fuzz::ScratchFolder folder("roomhop-fuzz");
    return folder.Path();
}

const fs::path& Overlay() {
    static const fuzz::ScratchFolder folder("roomhop-fuzz-assets");
    return folder.Path();
}

// The engine, made once over the shipped assets with the overlay over them. It lives until the
// process ends and is never destroyed: at exit the game's per-engine state it would tear down
// may already be gone.
engine::Engine& GameEngine() {
    static engine::Engine* const engine = [] {
        engine::EngineSettings settings;
        settings.DataFolder = DataFolder();
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), Overlay()};
        auto* made = new engine::Engine(settings);
        roomhop::RegisterGameComponents(made->GetRegistry());
        return made;
    }();
    return *engine;
}

// The game started on that engine, once.
roomhop::GameMaster& Game() {
    static roomhop::GameMaster* const master = [] {
        GameEngine();
        return roomhop::GameMaster::Instance();
    }();
    if (!master || !master->GetData()) std::abort();
    return *master;
}

// Makes the catalogue loader read Data/Levels again on its next use (the overlay's when there is
// one, else the shipped one).
void ReloadLevels() {
    roomhop::GameMaster& master = Game();
    master.GetData()->UnLoadData<roomhop::Levels>();
    GameEngine().GetResources().ClearCache();
}

void Play() {
    roomhop::Profile profile;
    profile.GetKids();
    profile.HasKid("Kid A");
    profile.GetKid("Kid B");
    profile.SaveKid("Kid C");
    profile.AddGold(150);
    profile.SubstractGold(40);
    profile.LoadDefault(ProfileVariableType::VibroOn, true);
    profile.LoadDefault<int32_t>(ProfileVariableType::Loop, 0);
    profile.Init();
    auto& progress = profile.GetProgress();
    int loaded = 0;
    const engine::Connection onLoad =
        progress.OnLoadLevelEvent.Connect([&](const std::shared_ptr<roomhop::Level>&) { ++loaded; });
    progress.ContinueInitialize();
    for (int i = 0; i < 4; ++i) {
        progress.CompleteLevel(i % 3 != 1);
        if (i % 3 == 1)
            progress.RestartLevel();
        else
            progress.LoadNextLevel();
    }
    progress.IsLastGroupInStage();
    progress.IsLastLevelInGroup();
    progress.IsCurrentStageComplete();
    progress.GetNextStageFirstLevel();
    progress.GetCurrentProgressDto();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    fs::create_directories(Overlay() / "Data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    roomhop::Utils::TryFromJsonEach<int32_t, bool, std::shared_ptr<roomhop::KidList>,
                                    std::shared_ptr<roomhop::ProgressDto>, std::shared_ptr<roomhop::Levels>>(
        text);

    Game();
    std::error_code ec;
    fs::remove_all(DataFolder() / "Saves", ec);
    static constexpr ProfileVariableType files[] = {ProfileVariableType::Kids, ProfileVariableType::Progress,
                                                    ProfileVariableType::Gold, ProfileVariableType::VibroOn,
                                                    ProfileVariableType::Loop};
    const unsigned pick = data[0] % 6;
    if (pick < 5) {
        fs::create_directories(DataFolder() / "Saves");
        std::ofstream(DataFolder() / "Saves" /
                          std::string(roomhop::ProfileVariableNames[static_cast<size_t>(files[pick])]),
                      std::ios::binary)
            << text;
        Play();
    } else {
        std::ofstream(Overlay() / "Data" / "Levels.json", std::ios::binary | std::ios::trunc) << text;
        ReloadLevels();
        Play();
        fs::remove(Overlay() / "Data" / "Levels.json", ec);
        ReloadLevels();
    }
    return 0;
}
