#pragma once
// A sound asset. The engine never decodes audio: it reads what it needs to know (the length) from
// the file's header and leaves playing to the audio backend, which loads GetFile() itself.
//
// Files, tried in this order for one resource path:
//   ".wav"       RIFF WAVE; the length comes from the data chunk (or a "fact" chunk) and the format
//   ".ogg"       Ogg Vorbis or Opus; the length is the last page's granule position over the rate
//   ".sfx.json"  a synthesised effect (SynthEffect.h); the length is its duration
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/SynthEffect.h"

namespace engine {

class Resources;

class AudioClip {
public:
    enum class Format { Wav, Ogg, Synth };

    // What a WAV or OGG header tells about the sound.
    struct StreamInfo {
        int Channels = 0;
        int SampleRate = 0;
        double Length = 0;  // seconds
    };

    static constexpr std::array<std::string_view, 3> Extensions{".wav", ".ogg", ".sfx.json"};

    // Null, with one error line naming the file and what is wrong, for a file it cannot read.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& file, Resources& resources);
    static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& file);
    // A clip made in code (tests, generated content); `name` is also its id in the play record.
    static std::shared_ptr<AudioClip> Create(std::string name, double length);
    static std::shared_ptr<AudioClip> CreateSynth(std::string name, const SynthEffect& effect);

    static std::optional<StreamInfo> ReadWavInfo(const std::filesystem::path& file, std::string& error);
    static std::optional<StreamInfo> ReadOggInfo(const std::filesystem::path& file, std::string& error);

    // The file name without its extension ("hero_cry" for ".../hero_cry.sfx.json").
    const std::string& GetName() const { return _name; }
    // Seconds of sound at pitch 1.
    double GetLength() const { return _length; }
    Format GetFormat() const { return _format; }
    // Empty for a clip made in code.
    const std::filesystem::path& GetFile() const { return _file; }
    int GetChannels() const { return _channels; }
    int GetSampleRate() const { return _sampleRate; }
    // The effect to synthesise; only for Format::Synth.
    const SynthEffect* GetSynth() const { return _synth ? &*_synth : nullptr; }

private:
    AudioClip() = default;

    std::string _name;
    double _length = 0;
    Format _format = Format::Wav;
    std::filesystem::path _file;
    int _channels = 0;
    int _sampleRate = 0;
    std::optional<SynthEffect> _synth;
};

}  // namespace engine
