#pragma once
// Reading back what the renderer drew. Must run after drawing and before the frame is
// presented (a presented back buffer holds nothing defined).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace engine {

struct PixelImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;  // 0xAARRGGBB, rows top to bottom

    uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

class Screenshot {
public:
    // The whole current render target; empty on failure (and `error` says why).
    static PixelImage Read(SDL_Renderer* renderer, std::string* error = nullptr);
    // The image as PNG file content; nothing (and `error`) when it cannot be encoded.
    static std::optional<std::string> EncodePng(const PixelImage& image, std::string& error);
    // Writes the current render target as PNG the way saves are written (AtomicFile): the file
    // holds the old picture or the whole new one. Creates no folder. False and `error` on failure.
    static bool SavePng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);
    static bool SavePng(const PixelImage& image, const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
