#pragma once
// Plays every sound of the game. A clip is addressed by its id, the resource name below
// "Game/Audio/" (plus Folder, when set). Loaded clips are cached; a clip that is missing is cached
// as missing too, so it is never looked for again and plays nothing, silently.
//
// Sources on the manager's own object: one for every one-shot sound, one looping for music, and
// one per track (sounds to stop, loop or restart later). The profile's SoundOn and MusicOn (true
// when never saved) become the sound and music volumes 1 or 0, read at creation and by
// OnChangeAudio only. Delayed sounds and the music sequence are frame tasks of the manager, so
// they end with its object; the music change is a fade on the engine's tweens.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/tasks/TaskWaits.h"
#include "engine/tween/Tween.h"
#include "game/core/SingletonMono.h"

namespace engine {
class AudioClip;
}

namespace roomhop {

class AudioManager : public SingletonMono<AudioManager> {
public:
    static constexpr std::string_view TypeName = "AudioManager";
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // A sound kept for later: its own source on the manager's object.
    class AudioTrack {
    public:
        std::string Id;
        engine::Ref<engine::AudioSource> Source;

        bool IsDestroyed() const { return !Source; }
        bool IsPlaying() const { return Source && Source->IsPlaying(); }
        // Destroys the source; the track stays in the manager's list until removed.
        void DestroyTrack();
    };
    using Track = std::shared_ptr<AudioTrack>;

    // Inserted between "Game/Audio/" and the id for clips not cached yet ("" or "<s>/").
    std::string Folder;

    // ---- switches ----
    // Volumes from the profile's MusicOn and SoundOn; stops (without completing) every tween on
    // the music and sound sources. Changes no source's volume.
    void CheckSettings();
    // CheckSettings, then every track whose source still exists takes the sound volume.
    void OnChangeAudio();
    void SetFolder(std::string_view s);

    // ---- clips ----
    // The cached clip; on a miss loads it and caches the result, null included.
    Clip GetClip(const std::string& id);
    // Caches a clip under its own name unless the name is cached; null for null.
    Clip GetClip(Clip clip);
    void Load(const std::string& s) { GetClip(s); }
    // One frame later, caches every clip under "Game/Audio/" under its own name (unless cached).
    void PreLoad();

    // ---- one-shots ----
    // Plays once on the sound source, then sets that source to the sound volume (so with sound
    // off it plays at volume 0). A missing clip plays nothing.
    void PlayOneShot(const std::string& id);
    // After `delay` seconds of game time (held while paused) or of real time; 0 or less plays at
    // once through PlayOneShot. The delayed play leaves the source's volume as it is.
    void PlayOneShotDelay(const std::string& id, float delay);
    void PlayOneShotDelayUnscaled(const std::string& id, float delay);

    // ---- tracks ----
    // A new playing track at the sound volume; null with the error "Not exist clip <id>" when the
    // clip is missing.
    Track PlayTrack(const std::string& id, bool loop);
    // The same for a clip object (cached under its name, not looping).
    Track PlayTrack(Clip c);
    // A track set up but not playing; null with "Not exist clip<id>" when missing.
    Track LoadTrack(const std::string& id);
    // Playing and not `rebind`: only the looping changes; else restarts at the sound volume.
    void PlayTrack(const Track& track, bool rebind, bool loop);
    void StopTrack(const Track& track);
    // Destroys the track's source and drops it from the list.
    void RemoveTrack(const Track& track);
    // Forgets every track; their sources are neither stopped nor destroyed.
    void OnSceneChange(const std::string& prevSceneName, const std::string& sceneName);
    const std::vector<Track>& GetTracks() const { return _trackLists; }

    // ---- music ----
    bool IsMusicPlaying() const;
    // Fades the music out (over current volume x 0.5 s), then starts `id` and fades it in over
    // 0.5 s to the music volume. The clip already playing is left alone. Ends a running sequence.
    void PlayMusic(const std::string& id);
    // Stops the music at once; a running sequence goes on.
    void StopMusic();
    // Plays `random` in a random order, then `last`, and over again with a new order.
    void PlayMusicSequence(std::vector<std::string> random, std::string last);
    // Records `f`, stops the music source's tweens and sets its volume to 1. Nothing reads `f`.
    void SetMusicVolumeMultiplier(float f);

    float GetSoundVolume() const { return _soundVolume; }
    float GetMusicVolume() const { return _musicVolume; }
    engine::AudioSource* GetMusicSource() const { return _musicSource.Get(); }
    engine::AudioSource* GetSoundSource() const { return _soundSource.Get(); }

    static void DeclareFields(engine::FieldTable<AudioManager>& f);

protected:
    void OnAwaken() override;

private:
    void PlayMusic(const std::string& id, bool fromSequence);
    void PlayOneShotDelay(const std::string& id, float delay, bool realTime);
    Track MakeTrack(std::string id, Clip clip);
    engine::Task PlayDelayed(Clip clip, engine::TaskWait wait);
    engine::Task MusicSequence(std::vector<std::string> random, std::string last);

    engine::Ref<engine::AudioSource> _musicSource;
    engine::Ref<engine::AudioSource> _soundSource;
    std::unordered_map<std::string, Clip> _catch;
    engine::Tween _musicTweener;
    float _musicVolume = 1;
    float _soundVolume = 1;
    float _musicMultiplierVolume = 1;
    engine::TaskHandle _sequenceRoutine;
    std::vector<Track> _trackLists;
};

}  // namespace roomhop
