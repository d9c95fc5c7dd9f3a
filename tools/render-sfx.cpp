// Renders ".sfx.json" effects to WAV with the engine's own synthesiser, so a designer can hear
// them and look at them (sox stat, sox spectrogram) before shipping. Built and run by
// tools/render-sfx.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/audio/SynthEffect.h"

namespace {
constexpr int kRate = 44100;

// Emits the low bytes of v least significant first, as WAV requires, whatever the host's byte
// order: 44100 in 4 bytes becomes 44 AC 00 00.
void Put(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool Render(const std::filesystem::path& in, const std::filesystem::path& outDir) {
    std::ifstream file(in);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    // With exceptions off, malformed text, or the empty text of a file that did not open, yields a
    // discarded value that the error message below can tell from a bad effect.
    const auto json = engine::Json::parse(text.str(), nullptr, false);
    const auto effect = engine::SynthEffect::FromJson(json, error);
    if (!effect) {
        std::cerr << in << ": " << (json.is_discarded() ? "not JSON" : error) << "\n";
        return false;
    }
    const auto samples = engine::SynthesizeEffect(*effect, kRate);
    std::string name = in.filename().string();
    name = name.substr(0, name.size() - std::string(".sfx.json").size()) + ".wav";
    std::ofstream out(outDir / name, std::ios::binary);
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36.
    Put(out, 36 + bytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, kRate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample.
    Put(out, kRate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, bytes, 4);
    for (const int16_t s : samples)
        Put(out, static_cast<uint16_t>(s), 2);
    return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: render-sfx OUT_DIR FILE.sfx.json...\n";
        return 2;
    }
    bool ok = true;
    // Render stands left of && so that one failure doesn't skip the remaining files.
    for (int i = 2; i < argc; ++i)
        ok = Render(argv[i], argv[1]) && ok;
    return ok ? 0 : 1;
}
