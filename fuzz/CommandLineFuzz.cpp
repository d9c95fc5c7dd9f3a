// libFuzzer target over the command line. The input is the arguments, one a line; each parse is
// checked against what the options promise: a refusal is exit code 2 (0 for --help), and an
// accepted run is within the documented limits (a day of frames or seconds, a frame step of
// 0.0001..1 s, a size of 16..16384, a screenshot named .png, never both --frames and --seconds).
// Run it with -close_fd_mask=3: every refusal prints its line. Nothing is started or written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/OutputFile.h"
#include "app/RunOptions.h"

namespace {

bool InSize(int v) {
    return v == 0 || (v >= 16 && v <= 16384);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args = {"roomhop"};
    for (size_t start = 0; start <= text.size() && args.size() <= 64;) {
        const size_t end = std::min(text.find('\n', start), text.size());
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    using roomhop::RunOptions;
    RunOptions options;
    const std::optional<int> exit =
        roomhop::ParseCommandLine(static_cast<int>(args.size()), argv.data(), options);
    if (exit) {
        if (*exit != 0 && *exit != 2) std::abort();
        return 0;
    }
    if (options.Frames && (*options.Frames < 1 || *options.Frames > RunOptions::kMaxFrames)) std::abort();
    if (options.Seconds && !(*options.Seconds >= 0 && *options.Seconds <= RunOptions::kMaxSeconds))
        std::abort();
    if (options.Frames && options.Seconds) std::abort();
    if (options.FixedDeltaTime && !(*options.FixedDeltaTime >= 1e-4f && *options.FixedDeltaTime <= 1.0f))
        std::abort();
    if (!InSize(options.Width) || !InSize(options.Height) || (options.Width == 0) != (options.Height == 0))
        std::abort();
    if (!options.Screenshot.empty() && !roomhop::OutputFile::CheckScreenshotName(options.Screenshot).empty())
        std::abort();
    return 0;
}
