/*
 * Plays sound by three routes: a shared source for one-shots, a looping source for music, and a
 * separate source for each track. All of them get their clips through GetClip, which fills the
 * cache _catch. CheckSettings turns the saved switches into _soundVolume and _musicVolume, so it
 * runs on awakening, before anything plays. Music changes go through PlayMusic, which fades out,
 * swaps the clip and fades in; a sequence is a coroutine that calls it for one clip after another.
 */
#include "game/services/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameMaster.h"
#include "game/core/Paths.h"
#include "game/progress/Profile.h"
#include "game/util/Utils.h"

namespace roomhop {
namespace {

// The switches live in the game master's profile; without one (the app quitting) both count
// as never saved: on.
bool SwitchOn(ProfileVariableType type) {
    Profile* profile = GameMaster::GetGameProfile();
    return profile ? profile->LoadDefault<bool>(type, true) : true;
}

}  // namespace

// Destroys the source component only, not the scene object it shares with the manager. RemoveTrack
// also drops the list entry.
void AudioManager::AudioTrack::DestroyTrack() {
    if (engine::AudioSource* source = Source.Get()) source->GetScene()->Destroy(*source);
}

void AudioManager::DeclareFields(engine::FieldTable<AudioManager>& f) {
    f.Field("Folder", &AudioManager::Folder)
        .Field("_musicVolume", &AudioManager::_musicVolume)
        .Field("_soundVolume", &AudioManager::_soundVolume)
        .Field("_musicMultiplierVolume", &AudioManager::_musicMultiplierVolume);
}

void AudioManager::OnAwaken() {
    SingletonMono::OnAwaken();
    engine::SceneObject& object = GetSceneObject();
    _musicSource = &object.AddComponent<engine::AudioSource>();
    _soundSource = &object.AddComponent<engine::AudioSource>();
    _trackLists.clear();
    _catch.clear();
    _musicSource->SetLoop(true);
    // Replaces any volumes loaded through the field table with those of the saved switches.
    CheckSettings();
}

void AudioManager::CheckSettings() {
    _musicVolume = SwitchOn(ProfileVariableType::MusicOn) ? 1.0f : 0.0f;
    _soundVolume = SwitchOn(ProfileVariableType::SoundOn) ? 1.0f : 0.0f;
    // A running fade would still be heading for the volume that was in force when it began.
    engine::TweenManager& tweens = GetEngine().GetTweens();
    if (_musicSource) tweens.Kill(*_musicSource);
    if (_soundSource) tweens.Kill(*_soundSource);
}

// Call after a switch changes. Tracks follow the sound switch, not the music switch.
void AudioManager::OnChangeAudio() {
    CheckSettings();
    for (const Track& track : _trackLists)
        if (engine::AudioSource* source = track->Source.Get()) source->SetVolume(_soundVolume);
}

void AudioManager::SetFolder(std::string_view s) {
    // "ui" is stored as "ui/", ready to be put between the audio folder and a clip id; an empty
    // name adds nothing to the path.
    Folder = s.empty() ? std::string() : std::string(s) + "/";
}

// The cache key is the bare id, without Folder. A failed load is cached as null, so a missing clip
// is asked of the resources only once.
AudioManager::Clip AudioManager::GetClip(const std::string& id) {
    if (const auto cached = _catch.find(id); cached != _catch.end()) return cached->second;
    const std::string path = std::string(Paths::AudioFolder) + Folder + id;
    Clip clip = GetEngine().GetResources().Load<engine::AudioClip>(path);
    _catch.emplace(id, clip);
    return clip;
}

AudioManager::Clip AudioManager::GetClip(Clip clip) {
    if (!clip) return nullptr;
    // An entry already cached under this name stays, yet the caller still gets back the clip it
    // passed in.
    _catch.try_emplace(clip->GetName(), clip);
    return clip;
}

void AudioManager::PreLoad() {
    // The manager is passed as a parameter because a coroutine keeps its parameters, whereas
    // captures would die with this temporary lambda.
    StartTask([](AudioManager& self) -> engine::Task {
        co_await engine::NextFrame();
        engine::Resources& resources = self.GetEngine().GetResources();
        for (const std::string& path : resources.List<engine::AudioClip>(Paths::AudioFolder))
            if (Clip clip = resources.Load<engine::AudioClip>(path))
                self._catch.try_emplace(clip->GetName(), clip);
    }(*this));
}

void AudioManager::PlayOneShot(const std::string& id) {
    Clip clip = GetClip(id);
    engine::AudioSource* source = _soundSource.Get();
    if (!clip || !source) return;
    source->PlayOneShot(clip);
    source->SetVolume(_soundVolume);
}

void AudioManager::PlayOneShotDelay(const std::string& id, float delay) {
    PlayOneShotDelay(id, delay, false);
}

void AudioManager::PlayOneShotDelayUnscaled(const std::string& id, float delay) {
    PlayOneShotDelay(id, delay, true);
}

// Fetches the clip before waiting, so an unknown id is dropped at once and no loading is left for
// the moment of playing.
void AudioManager::PlayOneShotDelay(const std::string& id, float delay, bool realTime) {
    Clip clip = GetClip(id);
    if (!clip) return;
    if (delay <= 0) {
        PlayOneShot(id);
        return;
    }
    // One coroutine for both clocks: the wait is chosen here, outside it.
    const engine::TaskWait wait = realTime ? engine::TaskWait(engine::WaitRealSeconds(delay))
                                           : engine::TaskWait(engine::WaitSeconds(delay));
    StartTask(PlayDelayed(std::move(clip), wait));
}

engine::Task AudioManager::PlayDelayed(Clip clip, engine::TaskWait wait) {
    co_await wait;
    // Looked up after the wait, since the source may have been destroyed meanwhile.
    if (engine::AudioSource* source = _soundSource.Get()) source->PlayOneShot(clip);
}

// The list shares ownership of the track, but the track refers to its source only through a weak
// handle.
AudioManager::Track AudioManager::MakeTrack(std::string id, Clip clip) {
    auto track = std::make_shared<AudioTrack>();
    track->Id = std::move(id);
    engine::AudioSource& source = GetSceneObject().AddComponent<engine::AudioSource>();
    source.SetClip(std::move(clip));
    track->Source = &source;
    _trackLists.push_back(track);
    return track;
}

// Each call adds a new source, even for an id already playing, so the same clip can overlap
// itself. Nothing here removes the track when the clip ends; that is left to RemoveTrack.
AudioManager::Track AudioManager::PlayTrack(const std::string& id, bool loop) {
    Clip clip = GetClip(id);
    if (!clip) {
        engine::Log::Error("Not exist clip " + id);
        return nullptr;
    }
    Track track = MakeTrack(id, std::move(clip));
    engine::AudioSource& source = *track->Source;
    source.SetVolume(_soundVolume);
    source.SetLoop(loop);
    source.Play();
    return track;
}

AudioManager::Track AudioManager::PlayTrack(Clip c) {
    Clip clip = GetClip(std::move(c));
    if (!clip) {
        engine::Log::Error("Not exist clip ");
        return nullptr;
    }
    Track track = MakeTrack(clip->GetName(), clip);
    engine::AudioSource& source = *track->Source;
    source.SetVolume(_soundVolume);
    source.Play();
    return track;
}

// Prepares a track without starting it; the PlayTrack overload that takes a Track starts it later.
AudioManager::Track AudioManager::LoadTrack(const std::string& id) {
    Clip clip = GetClip(id);
    if (!clip) {
        engine::Log::Error("Not exist clip" + id);
        return nullptr;
    }
    Track track = MakeTrack(id, std::move(clip));
    track->Source->SetVolume(_soundVolume);
    return track;
}

void AudioManager::PlayTrack(const Track& track, bool rebind, bool loop) {
    engine::AudioSource* source = track ? track->Source.Get() : nullptr;
    if (!source) return;
    source->SetLoop(loop);
    // Without rebind a playing track carries on and only its loop flag changes; with rebind it
    // starts again.
    if (source->IsPlaying() && !rebind) return;
    source->SetVolume(_soundVolume);
    source->Play();
}

void AudioManager::StopTrack(const Track& track) {
    // A source destroyed behind the manager's back is simply gone: the weak handle says so.
    if (engine::AudioSource* source = track ? track->Source.Get() : nullptr) source->Stop();
}

void AudioManager::RemoveTrack(const Track& track) {
    if (!track) return;
    track->DestroyTrack();
    // Other holders may keep the track object; once its source is gone, PlayTrack and StopTrack
    // ignore it.
    std::erase(_trackLists, track);
}

void AudioManager::OnSceneChange(const std::string&, const std::string&) {
    _trackLists.clear();
}

bool AudioManager::IsMusicPlaying() const {
    const engine::AudioSource* music = _musicSource.Get();
    return music && music->GetClip() && music->IsPlaying();
}

void AudioManager::PlayMusic(const std::string& id) {
    PlayMusic(id, false);
}

void AudioManager::PlayMusic(const std::string& id, bool fromSequence) {
    // A direct request ends the running sequence, which would otherwise replace this music later.
    // The sequence passes true so that it does not stop its own task.
    if (!fromSequence) StopTask(_sequenceRoutine);
    Clip clip = GetClip(id);
    engine::AudioSource* music = _musicSource.Get();
    if (!music) return;
    // Asking for the clip that is already playing does not restart it.
    if (music->GetClip() == clip && music->IsPlaying()) return;
    // Drops an unfinished fade-out, so that an older request cannot swap the clip after this one.
    // The new fade-out lasts half the current volume in seconds: 0.5 s from volume 1, 0 s from
    // silence.
    _musicTweener.Kill();
    engine::TweenManager& tweens = GetEngine().GetTweens();
    // The fade-in is not kept: only the fade-out can be cancelled (CheckSettings kills both).
    _musicTweener = tweens.Volume(*music, 0, music->GetVolume() * 0.5f).OnComplete([this, clip] {
        engine::AudioSource* source = _musicSource.Get();
        if (!source) return;
        source->SetClip(clip);
        // Starts even with music switched off; the fade-in then has 0 as its target.
        source->Play();
        GetEngine().GetTweens().Volume(*source, _musicVolume, 0.5f);
    });
}

void AudioManager::StopMusic() {
    if (engine::AudioSource* music = _musicSource.Get()) music->Stop();
}

void AudioManager::PlayMusicSequence(std::vector<std::string> random, std::string last) {
    // Two live sequences would keep replacing each other's music.
    StopTask(_sequenceRoutine);
    _sequenceRoutine = StartTask(MusicSequence(std::move(random), std::move(last)));
}

// Takes its lists by value because the coroutine outlives the call. With random {a, b} and last c,
// a round is a, b, c or b, a, c; with random empty it is just c.
engine::Task AudioManager::MusicSequence(std::vector<std::string> random, std::string last) {
    // Played round after round, each with a new order; looping here rather than starting a new
    // task keeps one handle for the whole sequence.
    for (;;) {
        co_await engine::NextFrame();
        std::vector<std::string> rest = random;
        std::vector<std::string> list;
        while (!rest.empty()) {
            std::string pick = Utils::RandomElement(rest);
            // Erases a single match, so an id listed twice is played twice in a round.
            rest.erase(std::find(rest.begin(), rest.end(), pick));
            list.push_back(std::move(pick));
        }
        list.push_back(last);
        for (const std::string& id : list) {
            Clip clip = GetClip(id);
            if (!clip) {
                engine::Log::Error("Music sequence ends: no clip " + id);
                co_return;
            }
            // Cached under its own name too, so the change finds it by that name.
            GetClip(clip);
            PlayMusic(clip->GetName(), true);
            // Counts from the request, not from the first audible note: after a 0.5 s fade-out, a
            // 60 s clip has played 59.5 s when the next change is requested.
            co_await engine::WaitSeconds(static_cast<float>(clip->GetLength()));
        }
    }
}

void AudioManager::SetMusicVolumeMultiplier(float f) {
    _musicMultiplierVolume = f;
    engine::AudioSource* music = _musicSource.Get();
    if (!music) return;
    GetEngine().GetTweens().Kill(*music);
    music->SetVolume(1);
}

}  // namespace roomhop
