// The SDL_mixer sound output on SDL's dummy audio driver (no sound card needed). The device's
// own callback is paused, so each test mixes buffers itself and sees exactly what would be heard.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthEffect.h"
#include "engine/platform/SdlMixerAudioBackend.h"

namespace roomhop::test {
namespace {

class PlatformMixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string error;
        _backend = engine::SdlMixerAudioBackend::Open(error);
        ASSERT_NE(_backend, nullptr) << error;
        SDL_PauseAudio(1);  // the test drives mixing
    }
    void TearDown() override { _backend.reset(); }

    // Peak level of the next `seconds` of output.
    int Peak(double seconds) {
        const int frames = static_cast<int>(seconds * _backend->GetSampleRate());
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        _backend->Mix(out.data(), frames);
        int peak = 0;
        for (int16_t s : out)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }

    static std::shared_ptr<engine::AudioClip> Tone(float duration) {
        engine::SynthEffect e;
        e.WaveType = engine::SynthEffect::Wave::Square;
        e.StartPitch = e.EndPitch = 440;
        e.Duration = duration;
        e.Attack = 0.001f;
        e.Decay = 0.001f;
        e.Sustain = 1;
        e.Release = 0.001f;
        return engine::AudioClip::CreateSynth("tone", e);
    }

    std::unique_ptr<engine::SdlMixerAudioBackend> _backend;
};

TEST_F(PlatformMixerAudio, SynthesisedClipSoundsForItsLengthThenEnds) {
    auto clip = Tone(0.2f);
    const auto voice = _backend->Play(*clip, {});
    ASSERT_NE(voice, 0u);
    EXPECT_GT(Peak(0.1), 8000);
    EXPECT_TRUE(_backend->IsPlaying(voice));
    Peak(0.11);
    EXPECT_FALSE(_backend->IsPlaying(voice));
    EXPECT_EQ(Peak(0.05), 0);
    // Calls on an ended voice do nothing.
    _backend->SetVolume(voice, 1);
    _backend->Resume(voice);
    EXPECT_EQ(_backend->GetVoiceCount(), 0u);
}

TEST_F(PlatformMixerAudio, LoopingVoiceRunsUntilItsLoopIsTurnedOffOrItIsStopped) {
    auto clip = Tone(0.05f);
    engine::VoiceParams loop;
    loop.Loop = true;
    const auto voice = _backend->Play(*clip, loop);
    EXPECT_GT(Peak(0.3), 8000);
    EXPECT_TRUE(_backend->IsPlaying(voice));
    _backend->SetLoop(voice, false);
    Peak(0.06);
    EXPECT_FALSE(_backend->IsPlaying(voice));

    const auto again = _backend->Play(*clip, loop);
    _backend->Stop(again);
    EXPECT_FALSE(_backend->IsPlaying(again));
    EXPECT_EQ(Peak(0.05), 0);
}

TEST_F(PlatformMixerAudio, VolumePauseAndPitchShapeTheVoice) {
    auto clip = Tone(0.2f);
    const auto voice = _backend->Play(*clip, {});
    const int full = Peak(0.02);
    _backend->SetVolume(voice, 0.25f);
    const int quarter = Peak(0.02);
    EXPECT_NEAR(quarter, full / 4, full / 20);
    _backend->SetMasterVolume(0);
    EXPECT_EQ(Peak(0.02), 0);
    _backend->SetMasterVolume(1);

    _backend->Pause(voice);
    EXPECT_EQ(Peak(0.5), 0);
    EXPECT_TRUE(_backend->IsPlaying(voice)) << "a paused voice keeps its place";
    _backend->Resume(voice);
    EXPECT_GT(Peak(0.02), 0);

    // At double speed, a 0.2 s clip is over after 0.1 s.
    engine::VoiceParams fast;
    fast.Pitch = 2;
    const auto quick = _backend->Play(*clip, fast);
    Peak(0.11);
    EXPECT_FALSE(_backend->IsPlaying(quick));
}

TEST_F(PlatformMixerAudio, WavFilesDecodeToTheDeviceRateAndBadFilesPlayNothing) {
    auto wav = engine::AudioClip::LoadFromFile(std::string(ROOMHOP_TEST_DATA_DIR) + "/platform/beep.wav");
    ASSERT_NE(wav, nullptr);
    auto samples = _backend->Decode(*wav);
    ASSERT_NE(samples, nullptr);
    // 0.25 s at 22050 Hz comes out as 0.25 s at the device's rate.
    EXPECT_NEAR(static_cast<double>(samples->FrameCount()) / _backend->GetSampleRate(), 0.25, 0.01);
    EXPECT_NE(_backend->Play(*wav, {}), 0u);
    EXPECT_GT(Peak(0.1), 6000);

    auto missing = engine::AudioClip::Create("missing", 1.0);  // made in code: no file, no effect
    EXPECT_EQ(_backend->Play(*missing, {}), 0u);
}

// The recording backend of headless runs decodes nothing, so a clip the device cannot take would
// pass every other test: each shipped sound file is decoded here as a window run would.
TEST_F(PlatformMixerAudio, EveryShippedSoundFileDecodes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ROOMHOP_ASSETS_DIR)) {
        const std::string extension = entry.path().extension().string();
        const bool synth = entry.path().filename().string().ends_with(".sfx.json");
        if (extension != ".wav" && extension != ".ogg" && !synth) continue;
        ++files;
        auto clip = engine::AudioClip::LoadFromFile(entry.path());
        ASSERT_NE(clip, nullptr) << entry.path();
        auto samples = _backend->Decode(*clip);
        ASSERT_NE(samples, nullptr) << entry.path() << ": " << SDL_GetError();
        EXPECT_GT(samples->FrameCount(), 0u) << entry.path();
    }
    EXPECT_GT(files, 0) << "the game ships its music as a file";
}

}  // namespace
}  // namespace roomhop::test
