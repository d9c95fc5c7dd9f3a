#include "engine/platform/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

namespace engine {

PixelImage Screenshot::Read(SDL_Renderer* renderer, std::string* error) {
    PixelImage image;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (error) *error = std::string("no drawing surface: ") + SDL_GetError();
        return image;
    }
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    image.Width = w;
    image.Height = h;
    image.Pixels.resize(static_cast<size_t>(w) * h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image.Pixels.data(), w * 4) != 0) {
        if (error) *error = std::string("cannot read the drawn frame: ") + SDL_GetError();
        return {};
    }
    return image;
}

bool Screenshot::SavePng(const PixelImage& image, const std::filesystem::path& file, std::string& error) {
    if (image.Pixels.empty()) {
        error = "nothing was drawn";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.Pixels.data()), image.Width,
                                           image.Height, 32, image.Width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) error = std::string("cannot write ") + file.string() + ": " + SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

bool Screenshot::SavePng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
    PixelImage image = Read(renderer, &error);
    if (image.Pixels.empty()) return false;
    // A screenshot is what the player sees: opaque, whatever alpha the blending left behind.
    for (auto& p : image.Pixels)
        p |= 0xff000000u;
    return SavePng(image, file, error);
}

}  // namespace engine
