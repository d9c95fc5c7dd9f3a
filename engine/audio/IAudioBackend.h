#pragma once
// What the engine asks of a sound output. The platform installs its own (SDL_mixer) through
// AudioSystem::SetBackend; headless runs keep the NullAudioBackend. A synthesised clip
// (AudioClip::GetSynth) is turned into samples with SynthesizeEffect; file clips are loaded from
// AudioClip::GetFile.
//
// Voices are named by handles the backend hands out. Every call with a handle of a voice that
// ended, was stopped or was never handed out does nothing: the engine keeps its own account of
// when a sound ends and may call late.
#include <cstdint>

namespace engine {

class AudioClip;

struct VoiceParams {
    float Volume = 1;  // 0..1, before the master volume
    float Pitch = 1;   // playback speed factor
    bool Loop = false;
    bool OneShot = false;  // fire and forget: the engine never changes it after starting, except
                           // its volume (which follows its source's)
};

class IAudioBackend {
public:
    using VoiceHandle = uint32_t;  // 0 is no voice

    virtual ~IAudioBackend() = default;

    // Starts the clip at once; 0 when it cannot be played (the engine still counts the play).
    virtual VoiceHandle Play(const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceHandle voice) = 0;
    virtual void Pause(VoiceHandle voice) = 0;
    virtual void Resume(VoiceHandle voice) = 0;
    virtual void SetVolume(VoiceHandle voice, float volume) = 0;
    virtual void SetPitch(VoiceHandle voice, float pitch) = 0;
    virtual void SetLoop(VoiceHandle voice, bool loop) = 0;
    // The engine no longer needs the handle; the voice may finish on its own.
    virtual void Release(VoiceHandle voice) = 0;
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine
