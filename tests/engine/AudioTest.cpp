/*
 * Tests sound from file bytes to recorded plays, on a backend that makes no noise. Small WAV and
 * Ogg files are built byte by byte and effects are written as JSON, so each length and each kind
 * of damage is known exactly. The fixture writes these under a temporary root, starts an engine on
 * it and gives every test one audio source; plays then show up in the audio system's record and as
 * voices in the null backend. Time moves only when a test runs frames. The synthesizer tests need
 * no engine: they render samples and measure length, level and zero crossings.
 */
#include <gtest/gtest.h>

#include "tests/engine/AssetFieldContext.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SynthEffect.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first, as both RIFF and Ogg store their numbers. Bits above the sixteenth are dropped
// by the casts.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// Built on Put16 to keep the byte order: 0x11223344 is written as 44 33 22 11.
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
void Put64(Bytes& b, uint64_t v) {
    Put32(b, static_cast<uint32_t>(v));
    Put32(b, static_cast<uint32_t>(v >> 32));
}
// Reads exactly four characters and writes no terminator, so the tag must have at least four.
void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(tag[i]));
}

// A PCM WAV with `frames` frames; `extraChunk` puts an odd-sized chunk before the data, and
// `claimedExtra` makes the data chunk claim more bytes than the file holds.
Bytes MakeWav(int channels, int rate, int bits, uint32_t frames, bool extraChunk = false,
              uint32_t claimedExtra = 0) {
    // Bytes in one frame, that is one sample for each channel: 16-bit stereo gives 2 x 16 / 8 = 4.
    const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    const uint32_t dataBytes = frames * block;
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // readers must not trust it
    PutTag(b, "WAVE");
    if (extraChunk) {
        PutTag(b, "LIST");
        // The size leaves out the pad byte, but chunks start on even offsets. A reader that skips
        // only 3 bytes lands on the pad and never finds the format chunk.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad byte
    }
    PutTag(b, "fmt ");
    // 16 is the size of the plain PCM format chunk, and the 1 after it marks PCM.
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate) * block);
    Put16(b, block);
    Put16(b, static_cast<uint32_t>(bits));
    PutTag(b, "data");
    // Only the claim grows. The bytes added below stay at dataBytes, so the file is shorter than
    // its header says.
    Put32(b, dataBytes + claimedExtra);
    b.resize(b.size() + dataBytes, 0);
    return b;
}

void PutOggPage(Bytes& b, uint8_t type, uint64_t granule, uint32_t serial, uint32_t seq,
                const Bytes& payload) {
    PutTag(b, "OggS");
    b.push_back(0);
    b.push_back(type);
    Put64(b, granule);
    Put32(b, serial);
    Put32(b, seq);
    Put32(b, 0);  // checksum: not checked by a length probe
    // A packet's length is a row of bytes that ends with the first one below 255: 600 becomes 255,
    // 255, 90. A length of exactly 255 needs a closing 0, and an empty payload still gives one 0.
    std::vector<unsigned char> lacing;
    size_t left = payload.size();
    do {
        const size_t n = std::min<size_t>(left, 255);
        lacing.push_back(static_cast<unsigned char>(n));
        left -= n;
        if (n < 255) break;
    } while (true);
    // The number of lacing bytes must fit in one byte, so a payload may have at most 254 x 255 +
    // 254 = 65024 bytes.
    b.push_back(static_cast<unsigned char>(lacing.size()));
    b.insert(b.end(), lacing.begin(), lacing.end());
    b.insert(b.end(), payload.begin(), payload.end());
}

// An Ogg stream's first page (its identification header), some audio pages and a last page of
// another stream interleaved, so the probe has to pick its own stream's final position.
Bytes MakeOgg(bool opus, int rate, uint64_t lastGranule, uint16_t preSkip = 0) {
    // The identification packet is what tells a reader the codec and the rate. Both kinds declare
    // two channels here.
    Bytes id;
    if (opus) {
        id.insert(id.end(), {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2});
        Put16(id, preSkip);
        // For Opus this rate is only information: positions count at 48000 a second whatever it
        // says. For Vorbis below, the rate is the unit of the positions.
        Put32(id, static_cast<uint32_t>(rate));
        Put16(id, 0);
        id.push_back(0);
    } else {
        id.insert(id.end(), {1, 'v', 'o', 'r', 'b', 'i', 's'});
        Put32(id, 0);
        id.push_back(2);
        Put32(id, static_cast<uint32_t>(rate));
        for (int i = 0; i < 12; ++i)
            id.push_back(0);
        id.push_back(0xb8);
        id.push_back(1);
    }
    Bytes b;
    // Page type 2 begins a stream and 4 ends one. Serial 77 is the stream under test, and its
    // position grows from 0 through half to the final value.
    PutOggPage(b, 2, 0, 77, 0, id);
    PutOggPage(b, 0, lastGranule / 2, 77, 1, Bytes(600, 0x55));
    PutOggPage(b, 0, UINT64_MAX, 77, 2, Bytes(300, 0x55));  // no packet ends here
    PutOggPage(b, 4, lastGranule, 77, 3, Bytes(200, 0x55));
    // A probe that took the file's last page without looking at the serial would report nine times
    // the length: 18 s instead of 2 for the Vorbis case.
    PutOggPage(b, 4, lastGranule * 9, 99, 0, Bytes(10, 0x55));  // another stream's end
    return b;
}

// Every test gets its own fixture object, and so its own folder, engine and empty record. The raw
// pointers belong to the engine and are valid only until TearDown resets it.
class AudioTest : public ::testing::Test {
protected:
    static EngineSettings Settings(const fs::path& root) {
        EngineSettings s;
        s.AssetRoots = {root};
        // The data folder lies inside the root too, so one removal clears whatever a test leaves.
        s.DataFolder = root / "data";
        return s;
    }

    void SetUp() override {
        // The files exist before the engine is made with this root. 11025 frames at 22050 a second
        // are 0.5 s, the length most timing checks rely on.
        Write("Game/Audio/hit.wav", MakeWav(1, 22050, 16, 11025));  // 0.5 s
        Write("Game/Audio/music.ogg", MakeOgg(false, 44100, 44100 * 3));
        WriteText("Game/Audio/beep.sfx.json", R"({"wave": "square", "duration": 0.25})");
        engine = std::make_unique<Engine>(Settings(root));
        audio = &engine->GetAudio();
        // The cast gives null if the engine runs on another backend; the check then stops the
        // setup before a test can use the pointer.
        backend = dynamic_cast<NullAudioBackend*>(&audio->GetBackend());
        ASSERT_NE(backend, nullptr);
        source = &engine->GetScene().CreateObject("Speaker").AddComponent<AudioSource>();
    }
    void TearDown() override {
        // The engine goes first, while its files are still there.
        engine.reset();
        fs::remove_all(root);
    }

    void Write(const std::string& rel, const Bytes& bytes) {
        fs::create_directories((root / rel).parent_path());
        // Binary mode matters: text mode on Windows would put an extra byte before each 0x0a and
        // damage the clip.
        std::ofstream(root / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& rel, const std::string& text) {
        Write(rel, Bytes(text.begin(), text.end()));
    }
    std::shared_ptr<const AudioClip> Clip(const std::string& path) {
        // Resource paths have no extension, unlike the full file names given to LoadFromFile.
        return engine->GetResources().Load<AudioClip>(path);
    }
    // The step is real time. 0.1 has no exact binary form, so times are compared with a tolerance
    // and most clip ends are checked a frame away from the limit.
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            engine->Frame(dt);
    }

    fs::path root = fs::temp_directory_path() / ("roomhop-audio-" + std::to_string(std::random_device{}()));
    std::unique_ptr<Engine> engine;
    AudioSystem* audio = nullptr;
    NullAudioBackend* backend = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipLengthsComeFromTheFiles) {
    struct Case {
        const char* Name;
        Bytes Data;
        double Length;
    };
    // Lengths are frames over rate, for instance 88200 / 44100 = 2. The truncated file counts the
    // 500 frames it holds, not the claimed bytes. Opus first takes off its pre-skip: (48312 - 312)
    // / 48000 = 1, although the header says 44100.
    const std::vector<Case> cases = {
        {"mono.wav", MakeWav(1, 22050, 16, 11025), 0.5},
        {"stereo-extra-chunk.wav", MakeWav(2, 44100, 16, 88200, true), 2.0},
        {"8bit.wav", MakeWav(1, 8000, 8, 2000), 0.25},
        {"truncated.wav", MakeWav(1, 1000, 16, 500, false, 100000), 0.5},
        {"vorbis.ogg", MakeOgg(false, 44100, 88200), 2.0},
        {"opus.ogg", MakeOgg(true, 44100, 48000 + 312, 312), 1.0},
    };
    for (const Case& c : cases) {
        Write(std::string("clips/") + c.Name, c.Data);
        const auto clip = AudioClip::LoadFromFile(root / "clips" / c.Name);
        ASSERT_NE(clip, nullptr) << c.Name;
        EXPECT_NEAR(clip->GetLength(), c.Length, 1e-9) << c.Name;
    }
    // This is the file with the odd chunk before its format chunk, so right channels and rate also
    // show that the chunk was skipped properly.
    const auto stereo = AudioClip::LoadFromFile(root / "clips/stereo-extra-chunk.wav");
    EXPECT_EQ(stereo->GetChannels(), 2);
    EXPECT_EQ(stereo->GetSampleRate(), 44100);
    EXPECT_EQ(stereo->GetName(), "stereo-extra-chunk");

    // Through the resources, by path without extension.
    const auto beep = Clip("Game/Audio/beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->GetFormat(), AudioClip::Format::Synth);
    EXPECT_FLOAT_EQ(static_cast<float>(beep->GetLength()), 0.25f);
    // Both parts of ".sfx.json" are left out of the name.
    EXPECT_EQ(beep->GetName(), "beep");
    ASSERT_NE(beep->GetSynth(), nullptr);
    EXPECT_EQ(beep->GetSynth()->WaveType, SynthEffect::Wave::Square);
    EXPECT_NEAR(Clip("Game/Audio/music")->GetLength(), 3.0, 1e-9);
}

TEST_F(AudioTest, DamagedClipFilesLoadNothingAndSayWhy) {
    Bytes noData = MakeWav(1, 8000, 16, 10);
    // The RIFF header takes 12 bytes and the format chunk 8 + 16, so 36 ends right where the data
    // chunk would begin.
    noData.resize(36);  // cut before the data chunk
    Bytes noFormat;
    PutTag(noFormat, "RIFF");
    Put32(noFormat, 0);
    PutTag(noFormat, "WAVE");
    PutTag(noFormat, "data");
    Put32(noFormat, 4);
    Put32(noFormat, 0);
    Bytes zeroChannels = MakeWav(1, 8000, 16, 10);
    // Offset 22 is the low byte of the channel count: 12 for the RIFF header, 8 for the chunk's
    // head and 2 for the format tag.
    zeroChannels[22] = 0;
    Bytes notOgg = MakeOgg(false, 44100, 100);
    notOgg[0] = 'X';
    Bytes oggNoEnd = MakeOgg(false, 44100, 100);
    // The first page is 27 header bytes, 1 lacing byte and 30 of payload, 58 in all. At 80 the
    // second page breaks off inside its own header.
    oggNoEnd.resize(80);  // only the first page
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"text.wav", Bytes{'h', 'e', 'l', 'l', 'o'}}, {"nodata.wav", noData}, {"noformat.wav", noFormat},
        {"zerochannels.wav", zeroChannels},           {"bad.ogg", notOgg},    {"noend.ogg", oggNoEnd},
    };
    // Each text breaks one thing: an unknown wave, a duration of zero or far too long, a negative
    // pitch, a wrong type, unfinished JSON, a list in place of an object, deep nesting and sheer
    // size.
    const std::vector<std::pair<std::string, std::string>> effects = {
        {"wave.sfx.json", R"({"wave": "organ"})"},
        {"zero.sfx.json", R"({"duration": 0})"},
        {"long.sfx.json", R"({"duration": 1e9})"},
        {"pitch.sfx.json", R"({"startPitch": -5})"},
        {"volume.sfx.json", R"({"volume": "loud"})"},
        {"broken.sfx.json", R"({"wave": )"},
        {"list.sfx.json", R"([1, 2])"},
        {"deep.sfx.json", R"({"wave": )" + std::string(300, '[') + std::string(300, ']') + "}"},
        {"huge.sfx.json", R"({"wave": ")" + std::string(70000, 'a') + "\"}"},
    };
    for (const auto& [name, data] : files)
        Write("bad/" + name, data);
    for (const auto& [name, text] : effects)
        WriteText("bad/" + name, text);
    for (const auto& entry : fs::directory_iterator(root / "bad")) {
        // A new capture for each file, because a directory is listed in no fixed order and the
        // checks want exactly one error that names this very file.
        LogCapture log;
        EXPECT_EQ(AudioClip::LoadFromFile(entry.path()), nullptr) << entry.path();
        ASSERT_EQ(log.Errors().size(), 1u) << entry.path();
        EXPECT_NE(log.Errors()[0].find(entry.path().filename().string()), std::string::npos);
        // Nesting is refused before the parameters are looked at, like all JSON the engine reads.
        if (entry.path().filename() == "deep.sfx.json") {
            EXPECT_NE(log.Errors()[0].find("nested deeper"), std::string::npos) << log.Errors()[0];
        }
        if (entry.path().filename() == "huge.sfx.json") {
            EXPECT_NE(log.Errors()[0].find("too large"), std::string::npos) << log.Errors()[0];
        }
    }
}

TEST_F(AudioTest, PlaysAreRecordedInOrderWithGameTime) {
    const auto hit = Clip("Game/Audio/hit");
    const auto music = Clip("Game/Audio/music");
    // The source loops at half volume, which lets the one-shots below show what they take from it:
    // the volume, but not the loop.
    source->SetClip(music);
    source->SetLoop(true);
    source->SetVolume(0.5f);
    Run(3);  // game time 0.3
    source->Play();
    Run(2);
    source->PlayOneShot(hit, 0.5f);
    engine->SetTimeScale(0);  // game time stands still; the log says so
    Run(2);
    source->PlayOneShot(hit);

    // A reference to the live list, so the fourth entry further down is seen without asking again.
    const auto& record = audio->GetRecord();
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(record[0].ClipId, "Game/Audio/music");
    EXPECT_NEAR(record[0].GameTime, 0.3, 1e-6);
    EXPECT_TRUE(record[0].Loop);
    EXPECT_FALSE(record[0].OneShot);
    EXPECT_FLOAT_EQ(record[0].Volume, 0.5f);
    EXPECT_EQ(record[1].ClipId, "Game/Audio/hit");
    EXPECT_NEAR(record[1].GameTime, 0.5, 1e-6);
    EXPECT_TRUE(record[1].OneShot);
    EXPECT_FALSE(record[1].Loop);
    // The source's volume times the play's own scale: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(record[1].Volume, 0.25f);
    EXPECT_NEAR(record[2].GameTime, 0.5, 1e-6);
    // Seven frames of 0.1 s have run, but the last two while game time stood at 0.5.
    EXPECT_NEAR(record[2].RealTime, 0.7, 1e-6);
    EXPECT_EQ(record[2].SourcePath, "Speaker");

    const Json dump = audio->DumpRecord();
    ASSERT_EQ(dump.size(), 3u);
    EXPECT_EQ(dump[1]["clip"], "Game/Audio/hit");
    EXPECT_EQ(dump[1]["oneShot"], true);

    // A clip made in code is logged by its name; a null clip plays nothing.
    source->PlayOneShot(AudioClip::Create("generated", 1));
    source->PlayOneShot(nullptr);
    // Two calls but one new entry: the null clip is not recorded either.
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record[3].ClipId, "generated");
}

TEST_F(AudioTest, IsPlayingEndsAfterTheClipLengthInRealTime) {
    source->SetClip(Clip("Game/Audio/hit"));  // 0.5 s
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    engine->SetTimeScale(0);  // a paused game does not hold the sound
    Run(4);
    EXPECT_TRUE(source->IsPlaying());
    // The position follows real time: four frames give 0.4 s although the time scale is 0. Two
    // more frames pass the clip's 0.5 s.
    EXPECT_NEAR(source->GetTime(), 0.4, 1e-6);
    Run(2);
    EXPECT_FALSE(source->IsPlaying());

    // Twice the pitch, half the time.
    source->SetPitch(2);
    source->Play();
    Run(2);
    EXPECT_TRUE(source->IsPlaying());
    Run(1);
    EXPECT_FALSE(source->IsPlaying());

    // The source's own pause holds it; looping keeps it going until stopped.
    source->SetPitch(1);
    source->Play();
    Run(2);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // A full second, twice the clip's length, passes while paused. None of it counts, so the
    // position is still 0.2.
    Run(10);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.2, 1e-6);
    source->SetLoop(true);
    // Two more seconds make 2.2 s played, which is 0.2 into the fifth pass. With the loop off that
    // pass still runs to its end: it sounds at 0.4 and is over at 0.6.
    Run(20);
    EXPECT_TRUE(source->IsPlaying());
    source->SetLoop(false);  // ends at the end of the pass it is in
    EXPECT_NEAR(source->GetTime(), 0.2, 1e-6);
    Run(2);
    EXPECT_TRUE(source->IsPlaying());
    Run(2);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    // Three seconds are six full lengths, so only the loop keeps it playing and only Stop ends it.
    Run(30);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndDoNotCountAsPlaying) {
    const auto hit = Clip("Game/Audio/hit");
    source->PlayOneShot(hit);
    Run(2);
    source->PlayOneShot(hit);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetPlayingOneShotCount(), 2);
    // The first sound is now 0.6 s old and past its 0.5 s; the second is 0.4 s old.
    Run(4);  // the first one is over
    EXPECT_EQ(source->GetPlayingOneShotCount(), 1);
    source->PlayOneShot(hit);  // lets go of the finished one
    // Three one-shots were started, but two voices remain: the finished one was let go when the
    // third began.
    EXPECT_EQ(backend->GetVoiceCount(), 2u);
    // Stop ends one-shots as well, even though IsPlaying does not count them.
    source->Stop();
    EXPECT_EQ(source->GetPlayingOneShotCount(), 0);
    EXPECT_EQ(backend->GetVoiceCount(), 0u);
    EXPECT_EQ(audio->GetLiveVoiceCount(), 0u);
}

TEST_F(AudioTest, VolumeAndMuteFollowPlayingSounds) {
    const auto hit = Clip("Game/Audio/hit");
    // Volumes are held within 0 to 1: 3 becomes 1 and -1 becomes 0.
    source->SetVolume(3);
    EXPECT_FLOAT_EQ(source->GetVolume(), 1);
    source->SetVolume(-1);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0);

    source->SetVolume(0.8f);
    source->SetClip(Clip("Game/Audio/music"));
    source->Play();
    source->PlayOneShot(hit, 0.5f);
    // Turned down right after the play (a switched-off sound setting): the log shows both.
    source->SetVolume(0);
    const auto& record = audio->GetRecord();
    ASSERT_EQ(record.size(), 2u);
    // Volume is fixed when the play starts, here 0.8 and 0.8 x 0.5 = 0.4, while LatestVolume
    // follows later changes for as long as the voice is known.
    EXPECT_FLOAT_EQ(record[0].Volume, 0.8f);
    EXPECT_FLOAT_EQ(record[0].LatestVolume, 0);
    EXPECT_FLOAT_EQ(record[1].Volume, 0.4f);
    EXPECT_FLOAT_EQ(record[1].LatestVolume, 0);

    source->SetVolume(1);
    // The one-shot keeps its own scale, so it comes back at 1 x 0.5 and not at the source's full
    // volume.
    EXPECT_FLOAT_EQ(record[1].LatestVolume, 0.5f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(record[0].LatestVolume, 0);
    // A muted play is still started and recorded, with a volume of 0.
    source->PlayOneShot(hit);
    EXPECT_FLOAT_EQ(audio->GetRecord().back().Volume, 0);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(record[0].LatestVolume, 1);

    // The backend hears the same numbers, under the master volume it was given.
    audio->SetMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(backend->GetMasterVolume(), 0.25f);
    size_t checked = 0;
    // The test is not told the voice handles, so it tries the first few and skips those that give
    // null. The music and two hits make three, and none has ended since no frame has run.
    for (uint32_t h = 1; h < 10; ++h)
        if (const auto* v = backend->FindVoice(h)) {
            EXPECT_GT(v->Params.Volume, 0);
            ++checked;
        }
    EXPECT_EQ(checked, 3u);
}

TEST_F(AudioTest, DisablingStopsAndPlayOnEnableStarts) {
    auto& o = engine->GetScene().CreateObject("Jukebox");
    // Switched off before the component is added, so it cannot become enabled until its clip and
    // flag are set.
    o.SetActive(false);
    auto& jukebox = o.AddComponent<AudioSource>();
    jukebox.SetClip(Clip("Game/Audio/music"));
    jukebox.SetPlayOnEnable(true);
    {
        LogCapture log;
        jukebox.Play();  // inactive: nothing happens, and the log says why
        EXPECT_TRUE(log.Contains("inactive audio source"));
    }
    // The refused play leaves no entry, so the one counted after activation comes from
    // play-on-enable alone.
    EXPECT_TRUE(audio->GetRecord().empty());
    o.SetActive(true);
    EXPECT_TRUE(jukebox.IsPlaying());
    ASSERT_EQ(audio->GetRecord().size(), 1u);
    jukebox.PlayOneShot(Clip("Game/Audio/hit"));
    EXPECT_EQ(backend->GetVoiceCount(), 2u);
    // Deactivating ends the music and the one-shot together, and both voices are given back at
    // once.
    o.SetActive(false);
    EXPECT_FALSE(jukebox.IsPlaying());
    EXPECT_EQ(backend->GetVoiceCount(), 0u);
    o.SetActive(true);
    // The music, the one-shot and the music again: every activation starts a new play.
    EXPECT_EQ(audio->GetRecord().size(), 3u);
    // Destroying the object releases its voice without waiting for a frame. The references o and
    // jukebox must not be used after this.
    engine->GetScene().DestroyImmediate(o);
    EXPECT_EQ(backend->GetVoiceCount(), 0u);
    EXPECT_EQ(audio->GetLiveVoiceCount(), 0u);
}

TEST_F(AudioTest, RecordKeepsTheNewestPlays) {
    const auto hit = Clip("Game/Audio/hit");
    // Five plays at volumes 0.1 to 0.5 meet a limit of 3, so the two oldest go and 0.3 becomes the
    // first entry.
    audio->SetRecordLimit(3);
    for (int i = 0; i < 5; ++i) {
        source->PlayOneShot(hit, 0.1f * static_cast<float>(i + 1));
        Run(1);
    }
    ASSERT_EQ(audio->GetRecord().size(), 3u);
    EXPECT_EQ(audio->GetDroppedRecordCount(), 2u);
    EXPECT_FLOAT_EQ(audio->GetRecord().front().Volume, 0.3f);
    source->SetVolume(0.5f);  // voices of dropped entries must not write into the wrong ones
    // Entries have moved up by two since their voices began. Each voice must still reach its own:
    // 0.3 x 0.5 = 0.15 and 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio->GetRecord()[0].LatestVolume, 0.15f);
    EXPECT_FLOAT_EQ(audio->GetRecord()[2].LatestVolume, 0.25f);
}

TEST_F(AudioTest, SourceFieldsLoadFromTemplates) {
    auto& o = engine->GetScene().CreateObject("Music");
    // Inactive while the fields load one by one; otherwise playOnEnable could take effect before
    // everything is set.
    o.SetActive(false);
    auto& music = o.AddComponent<AudioSource>();
    const ComponentRegistry::TypeInfo* info = engine->GetRegistry().Find("AudioSource");
    ASSERT_NE(info, nullptr);
    AssetFieldContext ctx(*engine);
    const Json fields = Json::parse(R"({"clip": {"asset": "Game/Audio/music"}, "volume": 0.5, "pitch": 1,
        "loop": true, "mute": false, "playOnEnable": true})");
    // Looks each field up by its JSON key, so a renamed or unregistered field fails here under its
    // own name.
    for (const auto& [key, value] : fields.items()) {
        const FieldEntry* entry = info->FindField(key);
        ASSERT_NE(entry, nullptr) << key;
        ASSERT_TRUE(info->LoadField(music, *entry, value, ctx)) << key << ": " << ctx.Error;
    }
    EXPECT_FALSE(info->LoadField(music, *info->FindField("clip"),
                                 Json::parse(R"({"asset": "Game/Audio/none"})"), ctx));
    // Comes after the failed load on purpose: equal fields show both that the values survive a
    // round trip and that a missing asset leaves the old clip in place.
    EXPECT_EQ(info->DumpFields(music, ctx), fields);

    o.SetActive(true);
    EXPECT_TRUE(music.IsPlaying());
    ASSERT_EQ(audio->GetRecord().size(), 1u);
    EXPECT_EQ(audio->GetRecord()[0].ClipId, "Game/Audio/music");
    EXPECT_TRUE(audio->GetRecord()[0].Loop);
    EXPECT_FLOAT_EQ(audio->GetRecord()[0].Volume, 0.5f);
}

TEST(SynthEffectTest, SampleCountIsDurationTimesRateAndEnvelopeStartsSilent) {
    struct Case {
        float Duration;
        int Rate;
    };
    // Runs 5 waves x 3 lengths x 2 noise levels. Vibrato is on only in the noisy runs, at a depth
    // of 0.3, and must not change the sample count.
    for (const auto wave : {SynthEffect::Wave::Sine, SynthEffect::Wave::Square, SynthEffect::Wave::Triangle,
                            SynthEffect::Wave::Saw, SynthEffect::Wave::Noise}) {
        for (const Case c : {Case{0.25f, 44100}, Case{1.0f, 22050}, Case{0.013f, 48000}}) {
            for (const float noise : {0.0f, 0.6f}) {
                SynthEffect e;
                e.WaveType = wave;
                e.Duration = c.Duration;
                e.Attack = 0;  // even with no attack the first sample is silent
                e.Release = 0;
                e.Noise = noise;
                e.VibratoRate = 7;
                e.VibratoDepth = noise / 2;
                const auto samples = SynthesizeEffect(e, c.Rate);
                // The product is rounded, not cut: 0.013 x 48000 is meant to be 624 even if the
                // float lies slightly to one side.
                ASSERT_EQ(samples.size(), static_cast<size_t>(std::lround(c.Duration * c.Rate)));
                EXPECT_EQ(samples.front(), 0);
                EXPECT_EQ(samples.back(), 0);
            }
        }
    }
    // A rate of 0 gives no samples.
    EXPECT_TRUE(SynthesizeEffect(SynthEffect{}, 0).empty());
}

TEST(SynthEffectTest, EnvelopeAndPitchShapeTheSound) {
    SynthEffect e;
    e.WaveType = SynthEffect::Wave::Square;
    e.Duration = 1;
    e.Attack = 0.1f;
    e.Decay = 0.1f;
    e.Sustain = 0.5f;
    e.Release = 0.2f;
    e.Volume = 0.8f;
    e.StartPitch = e.EndPitch = 100;
    const int rate = 10000;
    const auto s = SynthesizeEffect(e, rate);
    // The size of one sample as a share of full scale. This works because a square wave has the
    // same size throughout its cycle, so a single sample shows the envelope.
    const auto level = [&](double t) { return std::abs(s[static_cast<size_t>(t * rate)]) / 32767.0; };
    EXPECT_NEAR(level(0.05), 0.8 * 0.5, 0.01);  // half-way up the attack
    EXPECT_NEAR(level(0.1), 0.8, 0.01);         // top
    EXPECT_NEAR(level(0.5), 0.8 * 0.5, 0.01);   // sustain
    EXPECT_NEAR(level(0.9), 0.8 * 0.25, 0.01);  // half-way down the release

    // A 440 Hz sine crosses zero upwards 440 times a second; a sweep 200 -> 600 averages 400.
    const auto upCrossings = [](const std::vector<int16_t>& v) {
        // Counts steps from below zero to zero or above, so one cycle of a clean tone counts once.
        int n = 0;
        for (size_t i = 1; i < v.size(); ++i)
            if (v[i - 1] < 0 && v[i] >= 0) ++n;
        return n;
    };
    SynthEffect sine;
    sine.Duration = 1;
    sine.StartPitch = sine.EndPitch = 440;
    EXPECT_NEAR(upCrossings(SynthesizeEffect(sine, 44100)), 440, 2);
    sine.StartPitch = 200;
    sine.EndPitch = 600;
    EXPECT_NEAR(upCrossings(SynthesizeEffect(sine, 44100)), 400, 2);

    SynthEffect noise;
    noise.WaveType = SynthEffect::Wave::Noise;
    noise.Seed = 5;
    const auto a = SynthesizeEffect(noise, 8000);
    // Noise is repeatable: the same seed gives the same samples, and another seed gives others.
    EXPECT_EQ(a, SynthesizeEffect(noise, 8000));
    noise.Seed = 6;
    EXPECT_NE(a, SynthesizeEffect(noise, 8000));
}

// Counts only within a part of the sound. Pairs start at `from`, and `to` is capped at the size,
// so the default covers everything and an empty vector gives 0.
int UpCrossings(const std::vector<int16_t>& v, size_t from = 0, size_t to = SIZE_MAX) {
    int n = 0;
    for (size_t i = from + 1; i < std::min(to, v.size()); ++i)
        if (v[i - 1] < 0 && v[i] >= 0) ++n;
    return n;
}

TEST(SynthEffectTest, VibratoBendsThePitchAboutItsSweep) {
    SynthEffect e;
    e.Duration = 1;
    e.StartPitch = e.EndPitch = 400;
    e.VibratoDepth = 0.5f;
    // Whole cycles average out; within the first half cycle the pitch stays above 400.
    e.VibratoRate = 5;
    const auto wobble = SynthesizeEffect(e, 44100);
    EXPECT_NEAR(UpCrossings(wobble), 400, 3);
    // 4410 samples are 0.1 s, half a vibrato cycle, in which a plain 400 Hz tone crosses 40 times.
    // The mean of a half sine is 2/pi, so about 40 x 1.32 = 53 are due here and about 40 x 0.68 =
    // 27 in the next half.
    EXPECT_GT(UpCrossings(wobble, 0, 4410), 40 * 1.2);
    EXPECT_LT(UpCrossings(wobble, 4410, 8820), 40 * 0.8);
    // Half a cycle over the sound is a rise and fall: the mean pitch is 400 x (1 + 0.5 x 2/pi).
    e.VibratoRate = 0.5f;
    EXPECT_NEAR(UpCrossings(SynthesizeEffect(e, 44100)), 400 * (1 + 0.5 * 2 / std::numbers::pi), 3);
}

TEST(SynthEffectTest, MixedNoiseReplacesTheToneAndFollowsThePitch) {
    SynthEffect e;
    e.Duration = 1;
    e.Sustain = 1;
    e.Volume = 0.5f;
    e.Noise = 1;
    // Rendered from the default sine, then kept as the reference for the square wave, the level
    // and the other seed.
    const auto sine = SynthesizeEffect(e, 44100);
    e.WaveType = SynthEffect::Wave::Square;
    EXPECT_EQ(SynthesizeEffect(e, 44100), sine);  // all noise: the wave no longer counts
    int peak = 0;
    double power = 0;
    for (const int16_t s : sine) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The sum is kept in a double because 44100 squares of 16-bit samples would overflow an
        // int.
        power += static_cast<double>(s) * s;
    }
    EXPECT_LE(peak, std::lround(0.5 * 32767));
    // The filter's lost level is put back: about as loud as white noise (0.58 of full scale).
    EXPECT_GT(std::sqrt(power / sine.size()) / 32767, 0.5 * 0.4);
    e.Seed = 2;
    EXPECT_NE(SynthesizeEffect(e, 44100), sine);

    // A low tone's noise is a rumble, a high one's a hiss.
    e.StartPitch = e.EndPitch = 100;
    const int low = UpCrossings(SynthesizeEffect(e, 44100));
    e.StartPitch = e.EndPitch = 2000;
    const int high = UpCrossings(SynthesizeEffect(e, 44100));
    EXPECT_LT(low, 1000);
    EXPECT_GT(high, 5 * low);

    // Renders are cached by key: effects that sound different must not share one.
    SynthEffect a, b;
    b.Noise = 0.1f;
    EXPECT_NE(a.Key(), b.Key());
    // Starts again from an equal copy, so that the next difference is due to the vibrato rate
    // only.
    b = a;
    b.VibratoRate = 3;
    EXPECT_NE(a.Key(), b.Key());
    // Equal parameters give equal keys even in separate objects, which is what lets a cached
    // render be found again.
    EXPECT_EQ(a.Key(), SynthEffect{}.Key());
}

TEST(SynthEffectTest, ParameterFileKeysAndDefaults) {
    std::string error;
    const auto e = SynthEffect::FromJson(Json::parse(R"({"wave": "saw", "startPitch": 880, "endPitch": 110,
        "duration": 0.5, "attack": 0.02, "decay": 0.1, "sustain": 0.3, "release": 0.2, "volume": 0.6, "seed": 9,
        "vibratoRate": 6, "vibratoDepth": 0.1, "noise": 0.25})"),
                                         error);
    ASSERT_TRUE(e) << error;
    EXPECT_EQ(e->WaveType, SynthEffect::Wave::Saw);
    EXPECT_FLOAT_EQ(e->StartPitch, 880);
    EXPECT_FLOAT_EQ(e->EndPitch, 110);
    EXPECT_FLOAT_EQ(e->Duration, 0.5f);
    EXPECT_FLOAT_EQ(e->Attack, 0.02f);
    EXPECT_FLOAT_EQ(e->Decay, 0.1f);
    EXPECT_FLOAT_EQ(e->Sustain, 0.3f);
    EXPECT_FLOAT_EQ(e->Release, 0.2f);
    EXPECT_FLOAT_EQ(e->Volume, 0.6f);
    EXPECT_EQ(e->Seed, 9u);
    EXPECT_FLOAT_EQ(e->VibratoRate, 6);
    EXPECT_FLOAT_EQ(e->VibratoDepth, 0.1f);
    EXPECT_FLOAT_EQ(e->Noise, 0.25f);
    // Nothing is required: an empty object is accepted and gives the default effect.
    const auto d = SynthEffect::FromJson(Json::object(), error);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->WaveType, SynthEffect::Wave::Sine);
    EXPECT_FLOAT_EQ(d->Duration, SynthEffect{}.Duration);
    EXPECT_EQ(d->Noise, 0);
    EXPECT_EQ(d->VibratoDepth, 0);
    // Each text has one value out of range and no other key, so the first key of the parsed object
    // is the name the error has to contain.
    for (const char* bad :
         {R"({"sustain": 2})", R"({"vibratoDepth": 0.95})", R"({"vibratoRate": -1})", R"({"noise": 1.5})"}) {
        const Json j = Json::parse(bad);
        EXPECT_FALSE(SynthEffect::FromJson(j, error)) << bad;
        EXPECT_NE(error.find(j.begin().key()), std::string::npos) << bad;
    }
}

}  // namespace
