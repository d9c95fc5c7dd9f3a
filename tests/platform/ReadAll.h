#pragma once
// The whole of a file the platform tests' runs wrote (a dump, a save, the run's output), or ""
// when it cannot be read.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace roomhop::test {

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace roomhop::test
