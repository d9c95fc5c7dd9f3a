#pragma once
// Sound output for the whole engine: the backend (NullAudioBackend until the platform installs
// its own), the master volume and the play log. Sources (AudioSource) start and steer their
// voices through here, so every play is logged whatever the backend.
//
// The log keeps the newest GetRecordLimit() plays; GetDroppedRecordCount() tells how many older
// ones were let go.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioPlayRecord.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/scene/FieldContext.h"

namespace engine {
class EngineContext;
class AudioClip;
class AudioSource;

class AudioSystem {
public:
    // The engine's own name for a voice, valid whatever the backend does with its handles.
    using VoiceId = uint64_t;  // 0 is no voice

    explicit AudioSystem(EngineContext& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Install before anything plays: voices of the old backend are not carried over.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    IAudioBackend& GetBackend() { return *_backend; }

    float GetMasterVolume() const { return _masterVolume; }
    void SetMasterVolume(float volume);

    const std::deque<AudioPlayRecord>& GetRecord() const { return _record; }
    void ClearRecord();
    size_t GetRecordLimit() const { return _recordLimit; }
    void SetRecordLimit(size_t limit);
    size_t GetDroppedRecordCount() const { return _dropped; }
    // The log as JSON, for the state dump: [{"clip", "time", "volume", "loop", "oneShot"}, ...].
    Json DumpRecord() const;

    // The id a clip has in the log: its resource path, or its name when it was not loaded.
    std::string GetClipId(const AudioClip& clip) const;

    // Used by AudioSource. Starting logs the play; unknown ids are ignored by the rest.
    VoiceId StartVoice(const AudioClip& clip, const VoiceParams& params, const AudioSource& source);
    void StopVoice(VoiceId voice);
    // The voice ended by itself in the engine's account: forget it without cutting its tail.
    void ReleaseVoice(VoiceId voice);
    void SetVoiceVolume(VoiceId voice, float volume);
    void SetVoicePitch(VoiceId voice, float pitch);
    void SetVoiceLoop(VoiceId voice, bool loop);
    void PauseVoice(VoiceId voice);
    void ResumeVoice(VoiceId voice);
    size_t GetLiveVoiceCount() const { return _voices.size(); }

private:
    EngineContext& _engine;
    std::unique_ptr<IAudioBackend> _backend;
    float _masterVolume = 1;
    std::deque<AudioPlayRecord> _record;
    size_t _recordLimit = 4096;
    size_t _dropped = 0;
    struct Voice {
        IAudioBackend::VoiceHandle Handle = 0;  // 0 when the backend could not play it
        size_t Play = 0;                        // number of its play in the log, counting dropped ones
    };
    Voice* FindVoice(VoiceId voice);

    std::unordered_map<VoiceId, Voice> _voices;
    VoiceId _nextVoice = 1;
};

}  // namespace engine
