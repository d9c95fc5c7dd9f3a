#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "game/progress/Profile.h"
#include "game/util/Utils.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using Var = ProfileVariableType;

namespace {

// What the game does when a level is won, over and over. Round r sets r gold, collects child r
// and moves to the next level, making LevelNumber r; a player restarted after a kill goes on from
// its saved LevelNumber. So at any moment LevelNumber <= kids <= gold <= LevelNumber + 1.
// The player starts the whole game; `ready` gets a byte once its engine exists, so the parent's
// delays count from the game master's start (which reads and writes the saves) and not from the
// engine's set-up, and a second byte once that start is over.
[[noreturn]] void PlayUntilKilled(const fs::path& dataFolder, int ready) {
    const char byte = 1;
    GameRun game(dataFolder, ShippedAssets(), [ready, byte] {
        if (::write(ready, &byte, 1) != 1) ::_exit(4);
    });
    if (::write(ready, &byte, 1) != 1) ::_exit(4);
    Profile& profile = game.GetProfile();
    for (int i = 0; i < 1000000; ++i) {
        const int32_t round = profile.GetProgress().LevelNumber() + 1;
        profile.Set<int32_t>(Var::Gold, round, true);
        profile.SaveKid("Kid " + std::to_string(round));
        profile.GetProgress().CompleteLevel(true);
        profile.GetProgress().LoadNextLevel();
    }
    ::_exit(0);
}

struct CrashRun {
    int Kills = 0;
    int32_t LastGold = 0;
};

// Forks a player and kills it after a random delay, again and again, checking the files after
// each kill. Every other kill lands inside the game's start (timed on the last player that was
// let finish it, since a sanitizer's start is many times slower and a loaded machine's varies);
// the rest wait for the start to end and land within `maxDelayMicros` of play, so the player is
// sure to get its saves in however slow the start is.
CrashRun KillRepeatedly(const fs::path& parent, int maxDelayMicros, std::chrono::milliseconds budget) {
    TempDataFolder folder(parent);
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, maxDelayMicros);
    const auto deadline = std::chrono::steady_clock::now() + budget;
    CrashRun run;
    int startMicros = 0;
    while (run.Kills < 400 && std::chrono::steady_clock::now() < deadline) {
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "pipe failed";
            break;
        }
        const pid_t child = ::fork();
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            break;
        }
        if (child == 0) {
            ::close(ready[0]);
            PlayUntilKilled(folder.Path(), ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        const auto engineMade = std::chrono::steady_clock::now();
        const bool duringStart = run.Kills % 2 == 1;
        bool startOver = false;
        if (started && !duringStart) {
            startOver = ::read(ready[0], &byte, 1) == 1;
            startMicros = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - engineMade)
                                               .count());
        }
        ::close(ready[0]);
        if (!started || (!duringStart && !startOver)) {
            ADD_FAILURE() << "the player never " << (started ? "finished its start" : "made its engine");
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            break;
        }
        const int delay =
            duringStart ? std::uniform_int_distribution<int>(0, startMicros)(random) : delayMicros(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
            ADD_FAILURE() << "the child stopped by itself";
            break;
        }
        ++run.Kills;

        // Every file present reads as its type: nothing torn, nothing empty.
        const std::string goldText = ReadFile(folder.Saves() / "Gold");
        const std::string kidsText = ReadFile(folder.Saves() / "Kids");
        const std::string progressText = ReadFile(folder.Saves() / "Progress");
        const std::string loopText = ReadFile(folder.Saves() / "Loop");
        if (progressText == "<missing>") continue;  // killed before the first save
        SCOPED_TRACE("kill " + std::to_string(run.Kills) + ": Gold=" + goldText +
                     " Progress=" + progressText);
        ProgressDto progress;
        KidList kids;
        int32_t gold = 0;
        try {
            progress = Utils::FromJson<ProgressDto>(progressText);
            if (goldText != "<missing>") gold = Utils::FromJson<int32_t>(goldText);
            if (kidsText != "<missing>") kids = Utils::FromJson<KidList>(kidsText);
            if (loopText != "<missing>") Utils::FromJson<int32_t>(loopText);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            break;
        }
        const auto kidCount = static_cast<int32_t>(kids.size());
        EXPECT_LE(progress.LevelNumber, kidCount);
        EXPECT_LE(kidCount, gold);
        EXPECT_LE(gold, progress.LevelNumber + 1);
        EXPECT_GE(gold, run.LastGold) << "a value went back";
        run.LastGold = gold;
        if (::testing::Test::HasFailure()) break;
    }
    return run;
}

TEST(SaveCrashTest, AKillAtAnyMomentLeavesEveryFileWholeWithTheOldOrTheNewValue) {
    // In memory a save takes microseconds, so short delays land inside writes many times over;
    // on the disk a save waits for the flushes, so the delays are longer and the kills fewer.
    std::vector<std::pair<fs::path, CrashRun>> runs;
    if (fs::is_directory("/dev/shm"))
        runs.emplace_back("/dev/shm", KillRepeatedly("/dev/shm", 3000, std::chrono::milliseconds(4500)));
    runs.emplace_back(fs::temp_directory_path(),
                      KillRepeatedly(fs::temp_directory_path(), 150000, std::chrono::milliseconds(3500)));
    for (const auto& [where, run] : runs) {
        std::cout << "[ kills    ] " << run.Kills << " in " << where.string() << ", last gold "
                  << run.LastGold << "\n";
        ::testing::Test::RecordProperty("kills " + where.string(), run.Kills);
        EXPECT_GE(run.Kills, 10) << where;
        EXPECT_GT(run.LastGold, 0) << "the player never got to save in " << where;
    }
}

}  // namespace
