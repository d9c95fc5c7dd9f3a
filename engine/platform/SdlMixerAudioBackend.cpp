/*
 * Opens the sound device, turns clips into stereo 16-bit sample arrays and mixes the playing
 * voices into the device's buffers. Play decodes or fetches a clip's samples and puts a voice in a
 * table. The device thread then enters through MixCallback, and Mix advances each unpaused voice
 * and removes it when its samples run out. The other voice calls only edit or look up table
 * entries, which Mix picks up at its next buffer. The table, the master volume and the handle
 * counter are shared under _lock; the decode cache stays outside it.
 */
#include "engine/platform/SdlMixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthEffect.h"
#include "engine/core/Log.h"
#include "engine/platform/MixerLibrary.h"
#include "engine/platform/SanitizerSupport.h"

namespace engine {
namespace {

constexpr int kRate = 48000;
constexpr int kBufferFrames = 1024;  // about 21 ms: short enough for a tap's click
constexpr size_t kMaxVoices = 64;

// On a Linux desktop without any sound server or card, trying SDL's drivers one after another
// only fills the terminal with the sound library's complaints; look first.
bool MaySoundDeviceExist() {
#if defined(__linux__) && !defined(__ANDROID__)
    // An explicit choice of driver or server skips the search, since the sound may then go
    // somewhere the paths below don't show.
    if (std::getenv("SDL_AUDIODRIVER") || SDL_GetHint(SDL_HINT_AUDIODRIVER) || std::getenv("PULSE_SERVER"))
        return true;
    // The error_code overloads make an unreadable path count as absent instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir = runtime;
        if (std::filesystem::exists(dir / "pulse/native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(std::string& error) {
    if (!MaySoundDeviceExist()) {
        error = "no sound device found";
        return nullptr;
    }
    const MixerLibrary* mix = nullptr;
    {
        SanitizerSupport::DriverStartUp startUp;  // SDL's and the sound drivers' calls only
        mix = MixerLibrary::Get(error);
        if (!mix) return nullptr;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no sound: ") + SDL_GetError();
            return nullptr;
        }
        mix->Init(MIX_INIT_OGG);
        // SDL picks its sample converters on first use, unguarded: were the device thread's
        // first conversion to meet a clip's on this thread, one of them could find none ("No
        // conversion from source format to float available"). Have them picked before the
        // device thread starts.
        SDL_AudioCVT warmUp;
        SDL_BuildAudioCVT(&warmUp, AUDIO_S16SYS, 1, 22050, AUDIO_S16SYS, 2, kRate);
        // No format changes allowed: SDL converts to exactly this, so mixing has one format.
        if (mix->OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
            error = std::string("no sound device: ") + SDL_GetError();
            mix->Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
    }
    SanitizerSupport::PinLoadedLibraries();
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    backend->_mix = mix;
    int rate = kRate, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    // Effects are synthesised at the rate read back here, so they match what the device plays.
    mix->QuerySpec(&rate, &format, &channels);
    backend->_rate = rate;
    // Hooked last: the device thread may call Mix as soon as this is set, so the fields must be
    // ready. The raw pointer stays good when the unique_ptr is returned, because the object itself
    // doesn't move.
    mix->HookMusic(&SdlMixerAudioBackend::MixCallback, backend.get());
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!_mix) return;
    // Unhooking has to come first, as the callback uses the voice table and accumulator that are
    // destroyed after this body.
    _mix->HookMusic(nullptr, nullptr);  // waits for a running callback
    _mix->CloseAudio();
    _mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::MixCallback(void* self, uint8_t* stream, int length) {
    // A stereo frame of 16-bit samples takes 4 bytes, so a 4096-byte buffer is 1024 frames.
    static_cast<SdlMixerAudioBackend*>(self)->Mix(reinterpret_cast<int16_t*>(stream), length / 4);
}

void SdlMixerAudioBackend::Mix(int16_t* out, int frames) {
    std::lock_guard guard(_lock);
    // Starting from zeros gives silence when no voice plays. The 32-bit sums leave room for all 64
    // voices at full level.
    _accumulator.assign(static_cast<size_t>(frames) * 2, 0);
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        const size_t count = v.Sound ? v.Sound->FrameCount() : 0;
        // A voice without frames goes at once; the wrap and the sample reads below need count
        // above zero.
        if (count == 0) {
            it = _voices.erase(it);
            continue;
        }
        if (v.Paused) {
            ++it;
            continue;
        }
        // Fixed-point gain where 256 is full level: volume 0.5 under master 1 gives 128, which
        // turns a sample of 1000 into 500.
        const int gain = static_cast<int>(std::lround(std::clamp(v.Volume * _master, 0.0f, 1.0f) * 256));
        const int16_t* data = v.Sound->Frames.data();
        const double step = std::clamp(v.Pitch, 0.05f, 8.0f);
        bool ended = false;
        for (int f = 0; f < frames; ++f) {
            // Tested before reading, so a voice that finishes exactly at a buffer's end stays in
            // the table until the next Mix.
            if (v.Position >= count) {
                if (!v.Loop) {
                    ended = true;
                    break;
                }
                // Keeps the fraction across the seam: with 1000 frames, position 1000.5 continues
                // at 0.5.
                v.Position = std::fmod(v.Position, static_cast<double>(count));
            }
            const size_t i0 = static_cast<size_t>(v.Position);
            // The last frame blends into the first when looping, otherwise with itself, so nothing
            // is read past the end.
            const size_t i1 = i0 + 1 < count ? i0 + 1 : (v.Loop ? 0 : i0);
            const float t = static_cast<float>(v.Position - i0);
            for (int c = 0; c < 2; ++c) {
                // Linear interpolation: at position 2.25, frames of 100 and 200 give 125.
                const float s = data[i0 * 2 + c] + (data[i1 * 2 + c] - data[i0 * 2 + c]) * t;
                _accumulator[f * 2 + c] += static_cast<int32_t>(s) * gain / 256;
            }
            v.Position += step;
        }
        if (ended)
            it = _voices.erase(it);
        else
            ++it;
    }
    // Loud sums saturate instead of wrapping around: two voices at 20000 add up to 40000 and come
    // out as 32767.
    for (size_t i = 0; i < _accumulator.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(_accumulator[i], -32768, 32767));
}

// Uses _cache without the lock, so callers must not run it on two threads at once; Mix never
// touches the cache.
std::shared_ptr<const SdlMixerAudioBackend::Samples> SdlMixerAudioBackend::Decode(const AudioClip& clip) {
    const SynthEffect* synth = clip.GetSynth();
    const std::string key = synth ? synth->Key() : "file:" + clip.GetFile().string();
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;

    auto samples = std::make_shared<Samples>();
    if (synth) {
        const std::vector<int16_t> mono = SynthesizeEffect(*synth, _rate);
        samples->Frames.resize(mono.size() * 2);
        for (size_t i = 0; i < mono.size(); ++i)
            samples->Frames[i * 2] = samples->Frames[i * 2 + 1] = mono[i];
    } else if (!clip.GetFile().empty()) {
        // SDL_mixer reads WAV and OGG alike and converts to the device's format.
        SDL_RWops* file = SDL_RWFromFile(clip.GetFile().string().c_str(), "rb");
        // The 1 hands the file to the loader, which closes it on failure too. A file that didn't
        // open takes the same error branch.
        if (Mix_Chunk* chunk = file ? _mix->LoadWAV_RW(file, 1) : nullptr) {
            const auto* begin = reinterpret_cast<const int16_t*>(chunk->abuf);
            // alen counts bytes, hence the division to get 16-bit samples. They are copied, so the
            // chunk can be freed right after.
            samples->Frames.assign(begin, begin + chunk->alen / sizeof(int16_t));
            _mix->FreeChunk(chunk);
        } else {
            Log::Error("cannot decode sound " + clip.GetFile().string() + ": " + SDL_GetError());
        }
    }
    std::shared_ptr<const Samples> result;
    if (!samples->Frames.empty()) result = std::move(samples);
    _cache[key] = result;  // failures are remembered too: one error line per file
    return result;
}

IAudioBackend::VoiceHandle SdlMixerAudioBackend::Play(const AudioClip& clip, const VoiceParams& params) {
    auto sound = Decode(clip);
    if (!sound) return 0;
    // Locked only after decoding, so a slow file load doesn't hold up the device thread.
    std::lock_guard guard(_lock);
    if (_voices.size() >= kMaxVoices) return 0;  // a flood of sounds: drop the newest
    const VoiceHandle handle = _next++;
    // 0 means "no voice" to callers, so the counter skips it on wrapping.
    if (_next == 0) _next = 1;
    _voices[handle] = Voice{std::move(sound), 0.0, params.Volume, params.Pitch, params.Loop, false};
    return handle;
}

void SdlMixerAudioBackend::Stop(VoiceHandle voice) {
    std::lock_guard guard(_lock);
    // Voices leave the table by themselves when they end, so a stale handle is normal and simply
    // matches nothing here and in the calls below.
    _voices.erase(voice);
}

void SdlMixerAudioBackend::Pause(VoiceHandle voice) {
    std::lock_guard guard(_lock);
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.Paused = true;
}

void SdlMixerAudioBackend::Resume(VoiceHandle voice) {
    std::lock_guard guard(_lock);
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.Paused = false;
}

void SdlMixerAudioBackend::SetVolume(VoiceHandle voice, float volume) {
    std::lock_guard guard(_lock);
    if (auto it = _voices.find(voice); it != _voices.end())
        it->second.Volume = std::clamp(volume, 0.0f, 1.0f);
}

void SdlMixerAudioBackend::SetPitch(VoiceHandle voice, float pitch) {
    std::lock_guard guard(_lock);
    // Stored as given; Mix limits the speed to 0.05 to 8 when it reads it.
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.Pitch = pitch;
}

void SdlMixerAudioBackend::SetLoop(VoiceHandle voice, bool loop) {
    std::lock_guard guard(_lock);
    // Clearing the flag lets the current pass play to its end.
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.Loop = loop;
}

void SdlMixerAudioBackend::Release(VoiceHandle voice) {
    // Nothing to free early: a released voice plays out and leaves the table when it ends.
    (void)voice;
}

void SdlMixerAudioBackend::SetMasterVolume(float volume) {
    std::lock_guard guard(_lock);
    _master = std::clamp(volume, 0.0f, 1.0f);
}

bool SdlMixerAudioBackend::IsPlaying(VoiceHandle voice) {
    std::lock_guard guard(_lock);
    // A paused voice still counts as playing, because it keeps its place in the table.
    return _voices.count(voice) != 0;
}

size_t SdlMixerAudioBackend::GetVoiceCount() {
    std::lock_guard guard(_lock);
    return _voices.size();
}

}  // namespace engine
