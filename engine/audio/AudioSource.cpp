/*
 * Drives voices in the audio system and works out from the real clock where each one is, rather
 * than asking the system. A voice stores a clip position and the time it was true; the position
 * now follows from the time passed and the shared pitch. Whatever changes the speed or the paused
 * state must first fix the positions reached so far through Reanchor. Finished one-shots stay in
 * the list until Prune releases them or Stop clears it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Above zero, so an unpaused clip keeps advancing and one that does not loop reaches its end.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 3;
}  // namespace

// Bound to the setters, so values that come in through the table get the same clamping as those
// set from code.
void AudioSource::DeclareFields(FieldTable<AudioSource>& f) {
    f.Property("clip", &AudioSource::GetClip, &AudioSource::SetClip)
        .Property("volume", &AudioSource::GetVolume, &AudioSource::SetVolume)
        .Property("pitch", &AudioSource::GetPitch, &AudioSource::SetPitch)
        .Property("loop", &AudioSource::IsLooping, &AudioSource::SetLoop)
        .Property("mute", &AudioSource::IsMuted, &AudioSource::SetMute)
        .Property("playOnEnable", &AudioSource::GetPlayOnEnable, &AudioSource::SetPlayOnEnable);
}

AudioSystem& AudioSource::GetAudio() const {
    return GetEngine().GetAudio();
}

double AudioSource::Now() const {
    return GetEngine().GetTime().RealTime;
}

void AudioSource::OnEnable() {
    if (_playOnEnable && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Setting the same clip again leaves it playing. One-shots hold their own clips and are not
// touched.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip) return;
    if (_main.Id) {
        GetAudio().StopVoice(_main.Id);
        _main = Voice{};
    }
    _clip = std::move(clip);
}

// With ClipTime 1, Anchor 10 and pitch 2, the position at time 11.5 is 1 + 1.5 * 2 = 4. While
// paused it stays at ClipTime. A looping voice's position keeps growing past the clip's length.
double AudioSource::PositionOf(const Voice& v, double now) const {
    return v.ClipTime + (_paused ? 0.0 : (now - v.Anchor) * _pitch);
}

bool AudioSource::HasEnded(const Voice& v, double now) const {
    if (!v.Id) return true;
    if (v.Loop) return false;
    return PositionOf(v, now) >= v.Clip->GetLength();
}

float AudioSource::VolumeOf(const Voice& v) const {
    return _mute ? 0.0f : _volume * v.Scale;
}

// Call it before changing _pitch or _paused, since PositionOf reads both. ClipTime is set before
// Anchor because it is computed from the old one.
void AudioSource::Reanchor(double now) {
    _main.ClipTime = PositionOf(_main, now);
    _main.Anchor = now;
    for (Voice& v : _oneShots) {
        v.ClipTime = PositionOf(v, now);
        v.Anchor = now;
    }
}

void AudioSource::ApplyVolume() {
    // Outside a scene the new value is just kept; Play and PlayOneShot pass the current volume
    // when they start a voice.
    if (!GetScene()) return;
    AudioSystem& audio = GetAudio();
    if (_main.Id) audio.SetVoiceVolume(_main.Id, VolumeOf(_main));
    for (const Voice& v : _oneShots)
        audio.SetVoiceVolume(v.Id, VolumeOf(v));
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
    pitch = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, kMinPitch, kMaxPitch);
    if (pitch == _pitch) return;
    // With nothing playing there is no position to preserve, so the clock is not needed.
    if (!GetScene() || (!_main.Id && _oneShots.empty())) {
        _pitch = pitch;
        return;
    }
    // Positions so far were reached at the old speed.
    Reanchor(Now());
    _pitch = pitch;
    AudioSystem& audio = GetAudio();
    if (_main.Id) audio.SetVoicePitch(_main.Id, pitch);
    for (const Voice& v : _oneShots)
        audio.SetVoicePitch(v.Id, pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (!_main.Id) return;
    const double now = Now();
    if (HasEnded(_main, now)) return;  // a finished clip is not brought back by looping it
    const double length = _main.Clip->GetLength();
    if (_main.Loop && !loop && length > 0) {
        // Ends at the end of the pass it is in.
        _main.ClipTime = std::fmod(PositionOf(_main, now), length);
        _main.Anchor = now;
    }
    _main.Loop = loop;
    GetAudio().SetVoiceLoop(_main.Id, loop);
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    Log::Info(std::string("cannot ") + what + " on an inactive audio source: " + GetSceneObject().GetPath());
    return false;
}

void AudioSource::Play() {
    if (!_clip || !CanPlay("play")) return;
    AudioSystem& audio = GetAudio();
    const double now = Now();
    // Reanchored while still paused, so the held time is not counted as played for the one-shots
    // that go on. The main clip restarts below, so it is not resumed.
    if (_paused) {
        Reanchor(now);
        _paused = false;
        for (const Voice& v : _oneShots)
            audio.ResumeVoice(v.Id);
    }
    if (_main.Id) audio.StopVoice(_main.Id);
    _main = Voice{};
    _main.Clip = _clip;
    _main.Loop = _loop;
    _main.Anchor = now;
    VoiceParams params;
    params.Volume = VolumeOf(_main);
    params.Pitch = _pitch;
    params.Loop = _loop;
    _main.Id = audio.StartVoice(*_clip, params, *this);
}

void AudioSource::Stop() {
    // Cleared even when nothing plays, so a stopped source is not left paused.
    _paused = false;
    if (!_main.Id && _oneShots.empty()) return;
    AudioSystem& audio = GetAudio();
    audio.StopVoice(_main.Id);
    _main = Voice{};
    for (const Voice& v : _oneShots)
        audio.StopVoice(v.Id);
    _oneShots.clear();
}

void AudioSource::Pause() {
    if (_paused || !GetScene()) return;
    const double now = Now();
    // Finished one-shots are released first, so they are not paused and later resumed. An idle
    // source can be paused too.
    Prune(now);
    Reanchor(now);
    _paused = true;
    AudioSystem& audio = GetAudio();
    if (_main.Id) audio.PauseVoice(_main.Id);
    for (const Voice& v : _oneShots)
        audio.PauseVoice(v.Id);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    // The position is still frozen here, so this only moves the anchors to now; clearing _paused
    // first would count the whole pause as playing time.
    Reanchor(Now());
    _paused = false;
    AudioSystem& audio = GetAudio();
    if (_main.Id) audio.ResumeVoice(_main.Id);
    for (const Voice& v : _oneShots)
        audio.ResumeVoice(v.Id);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !CanPlay("play a one-shot")) return;
    const double now = Now();
    Prune(now);
    Voice v;
    v.Clip = std::move(clip);
    // A negative or non-finite scale becomes silence; there is no upper limit, so a scale may
    // amplify.
    v.Scale = std::max(0.0f, std::isfinite(volumeScale) ? volumeScale : 0.0f);
    v.Anchor = now;
    VoiceParams params;
    params.Volume = VolumeOf(v);
    params.Pitch = _pitch;
    params.OneShot = true;
    AudioSystem& audio = GetAudio();
    v.Id = audio.StartVoice(*v.Clip, params, *this);
    if (_paused) audio.PauseVoice(v.Id);  // joins the hold; UnPause starts it
    _oneShots.push_back(std::move(v));
}

// Runs only from PlayOneShot and Pause, so the list may hold finished voices in between.
void AudioSource::Prune(double now) {
    if (_oneShots.empty()) return;
    AudioSystem& audio = GetAudio();
    std::erase_if(_oneShots, [&](const Voice& v) {
        if (!HasEnded(v, now)) return false;
        audio.ReleaseVoice(v.Id);
        return true;
    });
}

bool AudioSource::IsPlaying() const {
    return _main.Id && !_paused && !HasEnded(_main, Now());
}

double AudioSource::GetTime() const {
    if (!_main.Id) return 0;
    const double length = _main.Clip->GetLength();
    const double p = PositionOf(_main, Now());
    if (_main.Loop && length > 0) return std::fmod(p, length);
    // A clip that ran to its end reports its full length until it is stopped, replaced or
    // restarted.
    return std::min(p, length);
}

int AudioSource::GetPlayingOneShotCount() const {
    if (_oneShots.empty()) return 0;
    const double now = Now();
    // Counts by position, because ended voices may still be waiting for Prune.
    return static_cast<int>(
        std::count_if(_oneShots.begin(), _oneShots.end(), [&](const Voice& v) { return !HasEnded(v, now); }));
}

}  // namespace engine
