#pragma once
// The headless sound output: plays nothing, but keeps every voice the engine holds with its
// current settings, so tests can see what would be heard. (The log of plays itself is kept by
// AudioSystem, whatever the backend.)
#include <map>
#include <string>

#include "engine/audio/IAudioBackend.h"

namespace engine {

class NullAudioBackend final : public IAudioBackend {
public:
    struct VoiceState {
        std::string ClipName;
        VoiceParams Params;
        bool Paused = false;
    };

    VoiceHandle Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceHandle voice) override;
    void Pause(VoiceHandle voice) override;
    void Resume(VoiceHandle voice) override;
    void SetVolume(VoiceHandle voice, float volume) override;
    void SetPitch(VoiceHandle voice, float pitch) override;
    void SetLoop(VoiceHandle voice, bool loop) override;
    void Release(VoiceHandle voice) override;
    void SetMasterVolume(float volume) override { _masterVolume = volume; }

    float GetMasterVolume() const { return _masterVolume; }
    // Null for a voice that was stopped or released.
    const VoiceState* FindVoice(VoiceHandle voice) const;
    size_t GetVoiceCount() const { return _voices.size(); }

private:
    VoiceState* Find(VoiceHandle voice);

    std::map<VoiceHandle, VoiceState> _voices;
    VoiceHandle _next = 1;
    float _masterVolume = 1;
};

}  // namespace engine
