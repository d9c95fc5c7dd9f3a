#pragma once
// Sound through SDL_mixer (opened on first use, see MixerLibrary.h). SDL_mixer opens the device
// and decodes WAV and OGG files into the device's format; the voices themselves are mixed here
// (hooked in as SDL_mixer's music stream), because the engine changes pitch, loop and volume of
// a playing voice, which SDL_mixer's own channels cannot do. Synthesised clips are rendered once
// with SynthesizeEffect.
//
// Decoded sounds are cached per file (or per effect); a clip that cannot be decoded plays as
// nothing (one error line, once). Voice calls from the engine and the device's mixing thread
// meet under one lock, held only for table updates and one buffer's mixing.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine {

struct MixerLibrary;

class SdlMixerAudioBackend final : public IAudioBackend {
public:
    struct Samples {
        std::vector<int16_t> Frames;  // interleaved stereo at the device rate
        size_t FrameCount() const { return Frames.size() / 2; }
    };

    // Null and `error` when there is no sound device.
    static std::unique_ptr<SdlMixerAudioBackend> Open(std::string& error);
    ~SdlMixerAudioBackend() override;

    VoiceHandle Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceHandle voice) override;
    void Pause(VoiceHandle voice) override;
    void Resume(VoiceHandle voice) override;
    void SetVolume(VoiceHandle voice, float volume) override;
    void SetPitch(VoiceHandle voice, float pitch) override;
    void SetLoop(VoiceHandle voice, bool loop) override;
    void Release(VoiceHandle voice) override;
    void SetMasterVolume(float volume) override;

    int GetSampleRate() const { return _rate; }
    bool IsPlaying(VoiceHandle voice);
    size_t GetVoiceCount();
    // Mixes `frames` stereo frames into `out` as the device would; public for tests.
    void Mix(int16_t* out, int frames);
    // The decoded sound of a clip (cached); null when it cannot be decoded.
    std::shared_ptr<const Samples> Decode(const AudioClip& clip);

private:
    struct Voice {
        std::shared_ptr<const Samples> Sound;
        double Position = 0;  // in frames; fractional while the pitch is not 1
        float Volume = 1;
        float Pitch = 1;
        bool Loop = false;
        bool Paused = false;
    };
    SdlMixerAudioBackend() = default;
    static void MixCallback(void* self, uint8_t* stream, int length);

    int _rate = 48000;
    const MixerLibrary* _mix = nullptr;  // null until the device is open
    std::mutex _lock;
    std::map<VoiceHandle, Voice> _voices;
    VoiceHandle _next = 1;
    float _master = 1;
    std::map<std::string, std::shared_ptr<const Samples>> _cache;
    std::vector<int32_t> _accumulator;
};

}  // namespace engine
