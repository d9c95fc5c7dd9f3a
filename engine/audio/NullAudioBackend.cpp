/*
 * Keeps a table of voices in place of sound: Play adds an entry under a fresh handle, the setters
 * edit it, and Stop or Release removes it. Calls with a handle that is not in the table change
 * nothing, as the interface demands.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

IAudioBackend::VoiceHandle NullAudioBackend::Play(const AudioClip& clip, const VoiceParams& params) {
    const VoiceHandle handle = _next++;
    // After handle 4294967295 the unsigned counter wraps to 0, which is skipped.
    if (_next == 0) _next = 1;  // 0 means no voice
    _voices[handle] = VoiceState{clip.GetName(), params, false};
    return handle;
}

NullAudioBackend::VoiceState* NullAudioBackend::Find(VoiceHandle voice) {
    const auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

const NullAudioBackend::VoiceState* NullAudioBackend::FindVoice(VoiceHandle voice) const {
    const auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

// Same effect as Release: with no sound there is no tail to cut or to let ring.
void NullAudioBackend::Stop(VoiceHandle voice) {
    _voices.erase(voice);
}
void NullAudioBackend::Release(VoiceHandle voice) {
    _voices.erase(voice);
}
void NullAudioBackend::Pause(VoiceHandle voice) {
    if (VoiceState* v = Find(voice)) v->Paused = true;
}
void NullAudioBackend::Resume(VoiceHandle voice) {
    if (VoiceState* v = Find(voice)) v->Paused = false;
}
void NullAudioBackend::SetVolume(VoiceHandle voice, float volume) {
    if (VoiceState* v = Find(voice)) v->Params.Volume = volume;
}
void NullAudioBackend::SetPitch(VoiceHandle voice, float pitch) {
    if (VoiceState* v = Find(voice)) v->Params.Pitch = pitch;
}
void NullAudioBackend::SetLoop(VoiceHandle voice, bool loop) {
    if (VoiceState* v = Find(voice)) v->Params.Loop = loop;
}

}  // namespace engine
