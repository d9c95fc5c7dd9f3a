#pragma once
// Plays clips on a scene object: one main clip (Play, Stop, Pause, loop) and any number of
// one-shots laid over it (PlayOneShot). Only an active and enabled source plays; disabling it
// stops everything it plays, and enabling it starts the clip when PlayOnEnable is set.
//
// Time: a sound runs on the real clock, like a speaker, so pausing the game (time scale 0) does
// not hold it: a clip that does not loop stops playing after its length / pitch in real seconds.
// Pause and UnPause hold and resume the source itself.
//
// Volume and mute apply to the main clip and to the one-shots still playing (a one-shot plays at
// volume x its scale), at once and for what follows.
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
template <class T>
class FieldTable;

class AudioSource final : public Component {
public:
    const std::shared_ptr<const AudioClip>& GetClip() const { return _clip; }
    // A new clip stops the one playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float GetVolume() const { return _volume; }
    void SetVolume(float volume);  // clamped to 0..1
    float GetPitch() const { return _pitch; }
    void SetPitch(float pitch);  // playback speed, clamped to 0.05..3
    bool IsLooping() const { return _loop; }
    void SetLoop(bool loop);
    bool IsMuted() const { return _mute; }
    void SetMute(bool mute);
    bool GetPlayOnEnable() const { return _playOnEnable; }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }

    // Starts the clip from its beginning (restarting it if it plays) and resumes a paused source.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause (or Play) goes on.
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever plays, at volume x volumeScale. A null clip plays nothing.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

    // The main clip is playing: started, not stopped or paused, and (unless it loops) not past
    // its end. One-shots do not count.
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }
    // Seconds into the main clip (within the current pass when it loops).
    double GetTime() const;
    // One-shots still sounding.
    int GetPlayingOneShotCount() const;

    static void DeclareFields(FieldTable<AudioSource>& f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        AudioSystem::VoiceId Id = 0;  // 0: nothing playing
        std::shared_ptr<const AudioClip> Clip;
        float Scale = 1;
        bool Loop = false;
        double ClipTime = 0;  // position in the clip at Anchor
        double Anchor = 0;    // real time of the last start, resume or pitch change
    };

    double Now() const;
    double PositionOf(const Voice& v, double now) const;
    bool HasEnded(const Voice& v, double now) const;
    float VolumeOf(const Voice& v) const;
    void Reanchor(double now);
    void ApplyVolume();
    // Lets go of one-shots that have finished.
    void Prune(double now);
    bool CanPlay(const char* what) const;
    AudioSystem& GetAudio() const;

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playOnEnable = false;

    bool _paused = false;
    Voice _main;
    std::vector<Voice> _oneShots;
};

}  // namespace engine
