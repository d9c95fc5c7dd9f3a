#include "app/OutputFile.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace roomhop {

namespace fs = std::filesystem;

std::string OutputFile::CheckWritable(const fs::path& file) {
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    // A rename over a device, a link or a folder would replace it (or fail after the work is done).
    const fs::file_status status = fs::symlink_status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return file.string() + " is there already and is not a regular file";
    return {};
}

std::string OutputFile::CheckScreenshotName(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".png") return "the file must end in .png (a screenshot is PNG data)";
    return {};
}

}  // namespace roomhop
