/*
 * Builds clips from sound files or from values given in code, working out length, channels and
 * sample rate without decoding any sound. The file name's ending picks the path: a parameter file
 * is parsed into a synth effect, while the other two kinds go to a header reader that returns a
 * StreamInfo or sets an error text. Both readers treat the file as untyped bytes, assemble
 * little-endian numbers by hand and check a header's channels and rate before dividing by them.
 * Failures on the loading path end in one log line and a null clip.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"

namespace engine {

namespace {

// Opens `file` for reading and tells its size; false with `error` set when it cannot.
bool OpenForReading(const std::filesystem::path& file, std::ifstream& in, uintmax_t& size,
                    std::string& error) {
    // Both checks are needed: the readers want an open stream and also the size, which bounds
    // their walk through the file. On failure the size must not be used.
    in.open(file, std::ios::binary);
    std::error_code ec;
    size = std::filesystem::file_size(file, ec);
    if (in && !ec) return true;
    error = "cannot open the file";
    return false;
}
// Bounds how much text is read and parsed for a synth effect; a file of exactly 65536 bytes still
// passes.
constexpr uintmax_t kMaxParameterFileBytes = 64 * 1024;
// Checked for WAV, whose channel count is a 16-bit field; the Ogg headers keep theirs in one byte.
constexpr int kMaxChannels = 32;
constexpr int kMaxRate = 768000;
// An Ogg page is at most 27 + 255 + 255 * 255 bytes; the last one starts within this tail.
constexpr std::streamoff kOggTail = 27 + 255 + 255 * 255;

// Built byte by byte, so the result does not depend on the host's byte order or on alignment. The
// bytes 0x44 0xAC give 0xAC44, which is 44100. The caller must have that many bytes at the
// pointer.
uint32_t Le16(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
uint32_t Le32(const unsigned char* p) {
    return Le16(p) | Le16(p + 2) << 16;
}
uint64_t Le64(const unsigned char* p) {
    return static_cast<uint64_t>(Le32(p)) | static_cast<uint64_t>(Le32(p + 4)) << 32;
}

// The size test comes first because the subtraction after it would wrap for a name shorter than
// the suffix. The comparison is case-sensitive, so "a.WAV" does not end with ".wav".
bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The listed extensions are tried before stem(), which drops just the last part and would turn
// "hero_cry.sfx.json" into "hero_cry.sfx".
std::string NameOf(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    for (std::string_view ext : AudioClip::Extensions)
        if (EndsWith(name, ext)) return name.substr(0, name.size() - ext.size());
    return file.stem().string();
}

// Returns null so that a caller can log and leave in a single return statement.
std::shared_ptr<AudioClip> Fail(const std::filesystem::path& file, const std::string& why) {
    Log::Error("cannot read audio clip " + file.string() + ": " + why);
    return nullptr;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, double length) {
    // The constructor is private, so std::make_shared could not reach it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->_name = std::move(name);
    // A negative length becomes 0, and so does NaN, because std::max keeps its first argument when
    // the comparison is false. Code that uses the length can rely on it not being negative.
    clip->_length = std::max(0.0, length);
    return clip;
}

// The duration goes through Create and gets the same lower bound of 0. The sample rate stays 0,
// since no stream sets one.
std::shared_ptr<AudioClip> AudioClip::CreateSynth(std::string name, const SynthEffect& effect) {
    auto clip = Create(std::move(name), effect.Duration);
    clip->_format = Format::Synth;
    clip->_channels = 1;
    clip->_synth = effect;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& file, Resources&) {
    return LoadFromFile(file);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& file) {
    const std::string filename = file.filename().string();
    std::string error;
    // Tested apart from the stream formats because the length comes from parsed parameters, not
    // from a binary header.
    if (EndsWith(filename, ".sfx.json")) {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec) return Fail(file, ec.message());
        if (size > kMaxParameterFileBytes) return Fail(file, "parameter file too large");
        // The cap again for the read itself: the file may have grown since.
        const auto text = AtomicFile::Read(file, &error, kMaxParameterFileBytes);
        if (!text) return Fail(file, error);
        const auto j = JsonText::Parse<Json>(*text, error);
        if (!j) return Fail(file, "not valid JSON: " + error);
        const auto effect = SynthEffect::FromJson(*j, error);
        if (!effect) return Fail(file, error);
        auto clip = CreateSynth(NameOf(file), *effect);
        clip->_file = file;
        return clip;
    }
    std::optional<StreamInfo> info;
    Format format = Format::Wav;
    if (EndsWith(filename, ".wav")) {
        info = ReadWavInfo(file, error);
    } else if (EndsWith(filename, ".ogg")) {
        format = Format::Ogg;
        info = ReadOggInfo(file, error);
    } else {
        error = "not a .wav, .ogg or .sfx.json file";
    }
    // Also catches an unknown extension: no reader ran, so info is still empty and error holds the
    // reason.
    if (!info) return Fail(file, error);
    auto clip = Create(NameOf(file), info->Length);
    clip->_format = format;
    clip->_file = file;
    clip->_channels = info->Channels;
    clip->_sampleRate = info->SampleRate;
    return clip;
}

// Walks the chunks from byte 12, just past the RIFF header, and returns at the first data chunk.
// What the length needs must therefore come before it: a missing format is an error, and a later
// "fact" chunk goes unseen.
std::optional<AudioClip::StreamInfo> AudioClip::ReadWavInfo(const std::filesystem::path& file,
                                                            std::string& error) {
    std::ifstream in;
    uintmax_t fileSize = 0;
    if (!OpenForReading(file, in, fileSize, error)) return std::nullopt;
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    StreamInfo info;
    uint32_t formatTag = 0, byteRate = 0, blockAlign = 0, factFrames = 0;
    bool haveFormat = false, haveFact = false;
    uintmax_t pos = 12;
    // Needs room for a whole 8-byte chunk header, which also guarantees that the body starts
    // within the file, so subtracting it from the file size cannot wrap.
    while (pos + 8 <= fileSize) {
        unsigned char head[8];
        in.seekg(static_cast<std::streamoff>(pos));
        if (!in.read(reinterpret_cast<char*>(head), 8)) break;
        const uint32_t size = Le32(head + 4);
        const uintmax_t body = pos + 8;
        // A format chunk under 16 bytes is skipped like an unknown one, which later surfaces as a
        // missing format.
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            unsigned char f[16];
            if (!in.read(reinterpret_cast<char*>(f), 16)) break;
            formatTag = Le16(f);
            info.Channels = static_cast<int>(Le16(f + 2));
            // Capped before the cast so that a huge value cannot turn negative; the rate check
            // below then rejects it.
            info.SampleRate = static_cast<int>(std::min<uint32_t>(Le32(f + 4), INT32_MAX));
            byteRate = Le32(f + 8);
            blockAlign = Le16(f + 12);
            haveFormat = true;
        } else if (std::memcmp(head, "fact", 4) == 0 && size >= 4) {
            unsigned char f[4];
            if (!in.read(reinterpret_cast<char*>(f), 4)) break;
            factFrames = Le32(f);
            haveFact = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data before the format chunk";
                return std::nullopt;
            }
            if (info.Channels < 1 || info.Channels > kMaxChannels || info.SampleRate < 1 ||
                info.SampleRate > kMaxRate || blockAlign == 0) {
                error = "unusable format (channels, rate or block size)";
                return std::nullopt;
            }
            // A header written by a streaming recorder may claim more than the file holds.
            const uintmax_t bytes = std::min<uintmax_t>(size, fileSize - body);
            // For these tags a block is one sample frame, so bytes convert to time exactly. Other
            // tags use the "fact" frame count if there is one, else the header's average byte
            // rate.
            const bool plain = formatTag == 1 || formatTag == 3 || formatTag == 0xFFFE;
            if (haveFact && !plain) {
                info.Length = static_cast<double>(factFrames) / info.SampleRate;
            } else {
                const double rate = plain ? static_cast<double>(blockAlign) * info.SampleRate : byteRate;
                if (rate <= 0) {
                    error = "no byte rate";
                    return std::nullopt;
                }
                // Drops a partial last frame. With 4-byte blocks at 44100 Hz, 352803 data bytes
                // become 352800, and dividing by 176400 bytes a second gives 2 seconds.
                const uintmax_t whole = plain ? bytes - bytes % blockAlign : bytes;
                info.Length = static_cast<double>(whole) / rate;
            }
            return info;
        }
        // Added in 64 bits, so a chunk size near the 32-bit limit cannot wrap pos back and loop
        // forever. A 17-byte body at 20 puts the next chunk at 38.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

// Takes the codec and rate from the first page, then searches the end of the file backwards for
// the last page of the same stream that carries a position. The pages between are not read.
std::optional<AudioClip::StreamInfo> AudioClip::ReadOggInfo(const std::filesystem::path& file,
                                                            std::string& error) {
    std::ifstream in;
    uintmax_t fileSize = 0;
    if (!OpenForReading(file, in, fileSize, error)) return std::nullopt;
    // First page: the stream's identification header.
    unsigned char page[27 + 255];
    if (!in.read(reinterpret_cast<char*>(page), 27) || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) {
        error = "not an Ogg stream";
        return std::nullopt;
    }
    const uint32_t serial = Le32(page + 14);
    // One byte, so at most 255 table entries, which is what the page buffer has room for after the
    // 27 fixed bytes.
    const int segments = page[26];
    if (!in.read(reinterpret_cast<char*>(page + 27), segments)) {
        error = "truncated first page";
        return std::nullopt;
    }
    unsigned char id[19] = {};
    if (!in.read(reinterpret_cast<char*>(id), sizeof id)) {
        error = "truncated identification header";
        return std::nullopt;
    }
    StreamInfo info;
    uint64_t preSkip = 0;
    int granuleRate = 0;
    if (id[0] == 1 && std::memcmp(id + 1, "vorbis", 6) == 0) {
        info.Channels = id[11];
        info.SampleRate = static_cast<int>(std::min<uint32_t>(Le32(id + 12), INT32_MAX));
        granuleRate = info.SampleRate;
    } else if (std::memcmp(id, "OpusHead", 8) == 0) {
        info.Channels = id[9];
        preSkip = Le16(id + 10);
        info.SampleRate = static_cast<int>(std::min<uint32_t>(Le32(id + 12), INT32_MAX));
        granuleRate = 48000;  // Opus counts granules at 48 kHz whatever the input rate
    } else {
        error = "neither Vorbis nor Opus";
        return std::nullopt;
    }
    // The granule rate is the one checked because it divides the position; for Opus the header's
    // input rate is only reported.
    if (info.Channels < 1 || granuleRate < 1 || granuleRate > kMaxRate) {
        error = "unusable channels or rate";
        return std::nullopt;
    }
    // Last page of the same stream: its granule position is the number of samples.
    const std::streamoff tail = static_cast<std::streamoff>(std::min<uintmax_t>(fileSize, kOggTail));
    std::vector<unsigned char> buf(static_cast<size_t>(tail));
    in.clear();
    in.seekg(static_cast<std::streamoff>(fileSize) - tail);
    if (!in.read(reinterpret_cast<char*>(buf.data()), tail)) {
        error = "cannot read the end of the file";
        return std::nullopt;
    }
    // Starts at the last offset where a 27-byte page header still fits: 100 bytes give a first i
    // of 73. A shorter buffer skips the loop.
    for (size_t i = buf.size() >= 27 ? buf.size() - 27 + 1 : 0; i-- > 0;) {
        const unsigned char* p = buf.data() + i;
        // The serial must match as well, so pages of another stream in the same file are passed
        // over.
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || Le32(p + 14) != serial) continue;
        if (static_cast<uintmax_t>(tail) == fileSize && i == 0) break;  // only the header page
        const uint64_t granule = Le64(p + 6);
        if (granule == UINT64_MAX) continue;  // a page on which no packet ends
        // Opus positions include the pre-skip samples: 96312 with a pre-skip of 312 leaves 96000,
        // or 2 seconds at 48 kHz. The comparison keeps the unsigned subtraction from wrapping.
        info.Length = granule > preSkip ? static_cast<double>(granule - preSkip) / granuleRate : 0;
        return info;
    }
    error = "no audio page with a position";
    return std::nullopt;
}

}  // namespace engine
