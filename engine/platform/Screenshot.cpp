/*
 * Copies the renderer's pixels into a PixelImage, encodes that as a PNG in memory and hands the
 * bytes to AtomicFile. The SavePng that takes a renderer chains all three steps; the others can be
 * used singly. An image with no pixels stands for failure between the steps, and EncodePng refuses
 * it.
 */
#include "engine/platform/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/io/AtomicFile.h"

namespace engine {
namespace {

// An SDL stream that appends to a string, so the PNG is made in memory and written in one go.
std::string* Buffer(SDL_RWops* rw) {
    return static_cast<std::string*>(rw->hidden.unknown.data1);
}

// `out` must outlive the stream, which keeps only its address. Closing the stream frees the
// SDL_RWops and leaves the string alone.
SDL_RWops* OpenAppending(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* s) -> Sint64 { return static_cast<Sint64>(Buffer(s)->size()); };
    rw->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
        // Append only: the encoders ask where they are, never go back.
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
            return static_cast<Sint64>(Buffer(s)->size());
        // SDL_SetError returns -1, which is also what a failed seek must return.
        return SDL_SetError("the PNG buffer cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL expects the number of objects written, not bytes, hence `count`.
    rw->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
        Buffer(s)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* s) -> int {
        SDL_FreeRW(s);
        return 0;
    };
    return rw;
}

}  // namespace

PixelImage Screenshot::Read(SDL_Renderer* renderer, std::string* error) {
    PixelImage image;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (error) *error = std::string("no drawing surface: ") + SDL_GetError();
        return image;
    }
    // With a target texture set, SDL_RenderReadPixels reads from it, so the buffer must have that
    // texture's size.
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    image.Width = w;
    image.Height = h;
    image.Pixels.resize(static_cast<size_t>(w) * h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image.Pixels.data(), w * 4) != 0) {
        if (error) *error = std::string("cannot read the drawn frame: ") + SDL_GetError();
        // A fresh image, since `image` already has its pixels allocated and would not look empty
        // to the caller.
        return {};
    }
    return image;
}

std::optional<std::string> Screenshot::EncodePng(const PixelImage& image, std::string& error) {
    if (image.Pixels.empty()) {
        error = "nothing was drawn";
        return std::nullopt;
    }
    // The surface borrows the image's pixels without copying, so the image must stay alive until
    // SDL_FreeSurface. The const_cast is there because SDL takes a plain pointer; encoding only
    // reads.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.Pixels.data()), image.Width,
                                           image.Height, 32, image.Width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return std::nullopt;
    }
    std::string png;
    SDL_RWops* out = OpenAppending(png);
    // The 1 makes IMG_SavePNG_RW close the stream, so it is not closed here.
    const bool ok = out && IMG_SavePNG_RW(surface, out, 1) == 0;
    if (!ok) error = std::string("cannot encode the PNG: ") + SDL_GetError();
    SDL_FreeSurface(surface);
    if (!ok) return std::nullopt;
    return png;
}

bool Screenshot::SavePng(const PixelImage& image, const std::filesystem::path& file, std::string& error) {
    const std::optional<std::string> png = EncodePng(image, error);
    if (!png) return false;
    // The write reports by its returned text: empty means success.
    error = AtomicFile::Write(file, *png);
    return error.empty();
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
