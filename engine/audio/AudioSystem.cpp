/*
 * Starts voices on the current backend, logs each start, and passes later changes on by voice id.
 * StartVoice hands out an id that maps to the backend's handle and to the number of the play; the
 * other voice calls look the id up and do nothing when it is unknown. The log is a sliding window:
 * _dropped counts the plays taken off its front, so a play's number less _dropped is its index in
 * _record.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/EngineContext.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"

namespace engine {

AudioSystem::AudioSystem(EngineContext& engine)
    : _engine(engine), _backend(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The incoming backend has not heard the volume set so far, so it is told here.
    _backend->SetMasterVolume(_masterVolume);
    _voices.clear();  // the old backend took its voices with it
}

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    _backend->SetMasterVolume(_masterVolume);
}

void AudioSystem::ClearRecord() {
    // Counting cleared plays as dropped keeps the numbering running: a voice started earlier now
    // has a Play below _dropped and cannot write into a later record.
    _dropped += _record.size();
    _record.clear();
}

void AudioSystem::SetRecordLimit(size_t limit) {
    // At least one, so the trim in StartVoice never removes the play it has just added.
    _recordLimit = std::max<size_t>(1, limit);
    while (_record.size() > _recordLimit) {
        _record.pop_front();
        ++_dropped;
    }
}

Json AudioSystem::DumpRecord() const {
    Json out = Json::array();
    // The dumped volume is the one at the start; later changes go to LatestVolume, which is left
    // out.
    for (const AudioPlayRecord& r : _record)
        out.push_back(Json{{"clip", r.ClipId},
                           {"time", r.GameTime},
                           {"volume", r.Volume},
                           {"loop", r.Loop},
                           {"oneShot", r.OneShot}});
    return out;
}

std::string AudioSystem::GetClipId(const AudioClip& clip) const {
    std::string path = _engine.GetResources().GetPathOf(&clip);
    return path.empty() ? clip.GetName() : path;
}

AudioSystem::VoiceId AudioSystem::StartVoice(const AudioClip& clip, const VoiceParams& params,
                                             const AudioSource& source) {
    AudioPlayRecord r;
    r.ClipId = GetClipId(clip);
    r.GameTime = _engine.GetTime().GameTime;
    r.RealTime = _engine.GetTime().RealTime;
    r.Volume = params.Volume;
    r.LatestVolume = params.Volume;
    r.Pitch = params.Pitch;
    r.Loop = params.Loop;
    r.OneShot = params.OneShot;
    r.SourcePath = source.GetSceneObject().GetPath();
    _record.push_back(std::move(r));
    // Taken before the trim, which shifts indexes but not numbers: with 10 dropped and 3 records
    // after the push, this is play 12, found at index 12 - 10 = 2.
    const size_t play = _dropped + _record.size() - 1;
    if (_record.size() > _recordLimit) {
        _record.pop_front();
        ++_dropped;
    }
    const VoiceId id = _nextVoice++;
    // Stored even when Play returns 0, so the voice counts as live and its volume changes still
    // reach the log.
    _voices[id] = Voice{_backend->Play(clip, params), play};
    return id;
}

AudioSystem::Voice* AudioSystem::FindVoice(VoiceId voice) {
    const auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

void AudioSystem::StopVoice(VoiceId voice) {
    const auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    if (it->second.Handle) _backend->Stop(it->second.Handle);
    _voices.erase(it);
}

void AudioSystem::ReleaseVoice(VoiceId voice) {
    const auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    if (it->second.Handle) _backend->Release(it->second.Handle);
    _voices.erase(it);
}

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume) {
    Voice* v = FindVoice(voice);
    if (!v) return;
    if (v->Handle) _backend->SetVolume(v->Handle, volume);
    if (v->Play >= _dropped) _record[v->Play - _dropped].LatestVolume = volume;
}

void AudioSystem::SetVoicePitch(VoiceId voice, float pitch) {
    if (Voice* v = FindVoice(voice); v && v->Handle) _backend->SetPitch(v->Handle, pitch);
}

void AudioSystem::SetVoiceLoop(VoiceId voice, bool loop) {
    if (Voice* v = FindVoice(voice); v && v->Handle) _backend->SetLoop(v->Handle, loop);
}

void AudioSystem::PauseVoice(VoiceId voice) {
    if (Voice* v = FindVoice(voice); v && v->Handle) _backend->Pause(v->Handle);
}

void AudioSystem::ResumeVoice(VoiceId voice) {
    if (Voice* v = FindVoice(voice); v && v->Handle) _backend->Resume(v->Handle);
}

}  // namespace engine
