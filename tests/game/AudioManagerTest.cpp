/*
 * Checks the audio manager by playing short synthesised clips and reading the engine's record of
 * what was started, with which volume and looping. The fixture writes the clips into a temporary
 * asset folder, builds the engine over it and takes the profile that holds the sound and music
 * switches. Tests then call the manager, advance time with whole frames and compare the record or
 * the volume of a source. Delays and fades move only when frames run, so the frame lengths chosen
 * in a test decide what it sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/progress/Profile.h"
#include "game/services/AudioManager.h"
#include "game/services/TimeManager.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    // The clip files are written before the engine starts. Each lasts one second, which the
    // sequence test counts on.
    AudioManagerTest() {
        for (const char* id : {"ButtonClick", "close", "Sub/ButtonClick", "m1", "m2", "m3", "m4"})
            Clip(id, 1.0);
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {ROOMHOP_ASSETS_DIR, assets.Path()};
        engine = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(engine->GetRegistry());
        profile = GameMaster::GetGameProfile();  // the switches live in the game master's profile
    }
    // A synthesised clip of `seconds` under Game/Audio/.
    void Clip(const std::string& id, double seconds) {
        WriteFile(assets.Path() / "Game" / "Audio" / (id + ".sfx.json"),
                  "{\"duration\": " + std::to_string(seconds) + "}");
    }
    AudioManager& Audio() { return *AudioManager::Instance(); }
    // Runs whole frames until `seconds` are covered: 0.5 at the default step gives 10 frames. The
    // small margin keeps rounding in the float sum from adding an eleventh.
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            engine->Frame(dt);
    }
    // Read from the engine and not from the manager, so it can still be asked after the manager is
    // destroyed.
    const std::deque<engine::AudioPlayRecord>& Plays() const { return engine->GetAudio().GetRecord(); }
    std::vector<std::string> PlayedIds() const {
        std::vector<std::string> out;
        for (const auto& play : Plays())
            out.push_back(play.ClipId);
        return out;
    }
    float MusicVolume() { return Audio().GetMusicSource()->GetVolume(); }

    // Both folders come before the engine, so they are removed only after it is gone.
    TempDataFolder data;
    TempDataFolder assets;
    std::unique_ptr<engine::Engine> engine;
    Profile* profile = nullptr;
    engine::LogCapture log;
};

TEST_F(AudioManagerTest, AMissingClipStaysMissingEvenOnceItsFileAppears) {
    Audio().PlayOneShot("Later");
    EXPECT_TRUE(Plays().empty());
    Clip("Later", 0.5);
    engine->GetResources().ReleaseUnused();  // the engine would find the file now
    // The first request has already stored the miss under this id, so neither the immediate nor
    // the delayed call finds the new file.
    Audio().PlayOneShot("Later");
    Audio().PlayOneShotDelay("Later", 0);
    EXPECT_EQ(Audio().GetClip("Later"), nullptr) << "remembered as missing, not looked for again";
    EXPECT_TRUE(Plays().empty());
    EXPECT_TRUE(log.Lines().empty()) << "a missing one-shot says nothing";

    // A known clip still plays, so the empty record above is not due to the manager having gone
    // silent altogether.
    Audio().PlayOneShot("ButtonClick");
    EXPECT_EQ(PlayedIds(), std::vector<std::string>{"Game/Audio/ButtonClick"});
}

TEST_F(AudioManagerTest, FolderGoesBetweenTheAudioFolderAndIdsNotCachedYet) {
    Audio().SetFolder("Sub");
    // The slash is added by SetFolder, since the folder is put straight in front of the id.
    EXPECT_EQ(Audio().Folder, "Sub/");
    Audio().PlayOneShot("ButtonClick");
    Audio().SetFolder("");
    Audio().PlayOneShot("ButtonClick");  // cached under its id: still the folder's clip
    Audio().PlayOneShot("close");
    // The cache goes by the bare id: the second ButtonClick still comes from Sub, while close was
    // first asked for after the folder was cleared and so has no folder in its path.
    EXPECT_EQ(PlayedIds(), (std::vector<std::string>{"Game/Audio/Sub/ButtonClick",
                                                     "Game/Audio/Sub/ButtonClick", "Game/Audio/close"}));
}

TEST_F(AudioManagerTest, SoundSwitchSetsTheVolumeAfterEachOneShotAndOnChangeAudioTheTracks) {
    profile->Set(ProfileVariableType::SoundOn, false, true);
    Audio().PlayOneShot("ButtonClick");
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_FLOAT_EQ(Plays()[0].LatestVolume, 0) << "started, then silenced";
    EXPECT_FLOAT_EQ(Audio().GetMusicVolume(), 1) << "music has a switch of its own";
    const AudioManager::Track track = Audio().PlayTrack("m1", true);
    ASSERT_TRUE(track);
    // A track made while sound is off starts silent.
    EXPECT_FLOAT_EQ(track->Source->GetVolume(), 0);

    profile->Set(ProfileVariableType::SoundOn, true, true);
    Audio().PlayOneShot("ButtonClick");
    // The profile already says on, but OnChangeAudio has not run, so this one-shot still ends at
    // volume 0.
    EXPECT_FLOAT_EQ(Plays().back().LatestVolume, 0) << "the switch is read only when told";
    Audio().OnChangeAudio();
    // The track that was already there gets its volume back without being played again.
    EXPECT_FLOAT_EQ(track->Source->GetVolume(), 1);
    Audio().PlayOneShot("ButtonClick");
    EXPECT_FLOAT_EQ(Plays().back().LatestVolume, 1);
}

TEST_F(AudioManagerTest, DelayedSoundsWaitGameTimeOrRealTime) {
    TimeManager& time = *TimeManager::Instance();
    Audio().PlayOneShotDelay("ButtonClick", 0);
    EXPECT_EQ(Plays().size(), 1u) << "no delay: at once";
    // Drops the play just checked, so the counts below start from zero.
    engine->GetAudio().ClearRecord();

    Audio().PlayOneShotDelay("ButtonClick", 0.5f);
    Audio().PlayOneShotDelayUnscaled("close", 0.5f);
    // Both sounds are waiting with 0.5 s each. The pause holds game time still, so a full second
    // of frames releases only the unscaled one.
    time.SetPause(true);
    Run(1);
    EXPECT_EQ(PlayedIds(), std::vector<std::string>{"Game/Audio/close"}) << "real time goes on while paused";
    time.SetPause(false);
    // The pause used up none of the delay: 0.4 s of game time is too little, and the next 0.15 s
    // brings it to 0.55 and past the limit.
    Run(0.4f);
    EXPECT_EQ(Plays().size(), 1u);
    Run(0.15f);
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[1].ClipId, "Game/Audio/ButtonClick");
    EXPECT_GE(Plays()[1].GameTime, 0.5);

    Audio().PlayOneShotDelay("ButtonClick", 0.2f);
    // Destroyed with 0.2 s still to wait; the 0.5 s that follow would have been enough to hear the
    // sound.
    Audio().GetSceneObject().GetScene()->DestroyImmediate(Audio().GetSceneObject());
    Run(0.5f);
    EXPECT_EQ(Plays().size(), 2u) << "a delayed sound ends with the manager";
}

TEST_F(AudioManagerTest, MusicFadesOutThenInAndLeavesThePlayingClipAlone) {
    Audio().PlayMusic("m1");
    engine->Frame(0.25f);
    // Out-quad has done 1 - 0.5 * 0.5 = 0.75 of its way at half time, so the volume is down to
    // 0.25. On the way up the same curve gives 0.75.
    EXPECT_NEAR(MusicVolume(), 0.25f, 1e-4f) << "half-way down the 0.5 s fade (out-quad)";
    EXPECT_FALSE(Audio().IsMusicPlaying());
    // This frame completes the fade-out, and only then does the new clip start, at volume 0.
    engine->Frame(0.25f);
    EXPECT_TRUE(Audio().IsMusicPlaying());
    EXPECT_EQ(PlayedIds(), std::vector<std::string>{"Game/Audio/m1"});
    EXPECT_TRUE(Plays()[0].Loop);
    engine->Frame(0.25f);
    EXPECT_NEAR(MusicVolume(), 0.75f, 1e-4f) << "half-way up the 0.5 s fade";
    Run(0.5f);
    EXPECT_FLOAT_EQ(MusicVolume(), 1);

    Audio().PlayMusic("m1");
    Run(1);
    EXPECT_EQ(Plays().size(), 1u) << "the clip already playing is not restarted";
    EXPECT_FLOAT_EQ(MusicVolume(), 1);

    Audio().PlayMusic("m2");
    engine->Frame(0.25f);
    // Half-way through the fade-out towards m2. The fade is dropped, so m2 never starts and the
    // volume stays at 0.25.
    Audio().CheckSettings();  // a settings change cancels the switch where it stands
    Run(1);
    EXPECT_EQ(Plays().size(), 1u);
    EXPECT_NEAR(MusicVolume(), 0.25f, 1e-4f);
}

TEST_F(AudioManagerTest, MusicFadesInToZeroWithMusicOff) {
    profile->Set(ProfileVariableType::MusicOn, false, true);
    Audio().PlayMusic("m1");
    // Longer than both fades of 0.5 s together, so the volume of 0 is the end value and not a
    // passing one.
    Run(1.5f);
    EXPECT_TRUE(Audio().IsMusicPlaying());
    EXPECT_FLOAT_EQ(MusicVolume(), 0);
    Audio().PlayMusic("m2");
    // One short frame is enough here, where a fade from full volume would need ten of them.
    engine->Frame(0.05f);
    EXPECT_TRUE(Audio().IsMusicPlaying()) << "from volume 0 the fade-out is over at once";
    EXPECT_EQ(Plays().back().ClipId, "Game/Audio/m2");
}

TEST_F(AudioManagerTest, SequencePlaysTheRandomOnesInSomeOrderThenTheLastAndStartsOver) {
    Audio().PlayMusicSequence({"m1", "m2", "m3"}, "m4");
    // Eight starts of one-second clips make two full rounds, and the rest of the 9.5 s is slack
    // for the changes between clips.
    Run(9.5f, 0.1f);
    const std::vector<std::string> ids = PlayedIds();
    ASSERT_GE(ids.size(), 8u);
    // Rounds begin at plays 0 and 4: the first three of each are sorted, because their order is
    // random, and the fourth must be m4.
    for (size_t round : {0u, 4u}) {
        std::vector<std::string> first(ids.begin() + round, ids.begin() + round + 3);
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<std::string>{"Game/Audio/m1", "Game/Audio/m2", "Game/Audio/m3"}));
        EXPECT_EQ(ids[round + 3], "Game/Audio/m4");
    }

    Audio().PlayMusic("ButtonClick");  // any other change ends the sequence
    Run(1);
    const size_t played = Plays().size();
    // Six seconds are more than a whole round, so a sequence still alive would have added plays by
    // now.
    Run(6);
    EXPECT_EQ(Plays().size(), played);
    EXPECT_EQ(Plays().back().ClipId, "Game/Audio/ButtonClick");
}

TEST_F(AudioManagerTest, TracksLoopRestartStopAndGo) {
    const AudioManager::Track track = Audio().PlayTrack("m1", false);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->Id, "m1");
    EXPECT_TRUE(track->IsPlaying());
    // The second argument asks for a rebind and the third sets looping. Without a rebind a playing
    // track keeps going, with one it starts again and adds a play.
    Audio().PlayTrack(track, false, true);
    EXPECT_TRUE(track->Source->IsLooping());
    EXPECT_EQ(Plays().size(), 1u) << "playing and not rebound: only the looping changes";
    Audio().PlayTrack(track, true, true);
    EXPECT_EQ(Plays().size(), 2u) << "rebound: restarted";
    Audio().StopTrack(track);
    EXPECT_FALSE(track->IsPlaying());

    // Loading lists the track with the others but leaves it silent.
    const AudioManager::Track quiet = Audio().LoadTrack("m2");
    ASSERT_TRUE(quiet);
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_EQ(Audio().GetTracks().size(), 2u);
    Audio().RemoveTrack(track);
    // Removal is checked after a frame has run. The handle outlives the track and can still be
    // asked whether it is destroyed.
    Run(0.05f);
    EXPECT_TRUE(track->IsDestroyed());
    EXPECT_EQ(Audio().GetTracks().size(), 1u);
    // The list is emptied even though both scene names are the same.
    Audio().OnSceneChange("Game", "Game");
    EXPECT_TRUE(Audio().GetTracks().empty());
    EXPECT_FALSE(quiet->IsDestroyed()) << "forgotten, not destroyed";
    // A null track is accepted by both calls and does nothing that a test could see.
    Audio().StopTrack(nullptr);
    Audio().RemoveTrack(nullptr);
}

TEST_F(AudioManagerTest, TrackOfAMissingClipLogsAndGivesNothing) {
    EXPECT_EQ(Audio().PlayTrack("nope", true), nullptr);
    EXPECT_EQ(Audio().LoadTrack("nope"), nullptr);
    EXPECT_EQ(Audio().PlayTrack(AudioManager::Clip()), nullptr);
    // The texts are compared exactly and in call order. An empty clip handle has no id to show, so
    // its message ends after the space.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Not exist clip nope", "Not exist clipnope", "Not exist clip "}));
    EXPECT_TRUE(Audio().GetTracks().empty());
}

}  // namespace
