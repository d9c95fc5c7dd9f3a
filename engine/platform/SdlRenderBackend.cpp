/*
 * Draws one frame per call into the window: clear to black, rasterise the list, run the waiting
 * captures, present. Captures queue up between frames and run once each.
 */
#include "engine/platform/SdlRenderBackend.h"

#include <SDL.h>

#include "engine/platform/SdlVideo.h"

namespace engine {

SdlRenderBackend::SdlRenderBackend(SdlVideo& video, std::filesystem::path fontFile)
    : _video(video),
      _textures(video.GetRenderer()),
      _rasterizer(video.GetRenderer(), _textures, std::move(fontFile)) {}

SdlRenderBackend::~SdlRenderBackend() = default;

SDL_Renderer* SdlRenderBackend::GetRenderer() const {
    return _video.GetRenderer();
}

void SdlRenderBackend::OnNextFrameDrawn(std::function<void(SDL_Renderer*)> callback) {
    _pendingCaptures.push_back(std::move(callback));
}

void SdlRenderBackend::Draw(const DrawList& list) {
    SDL_Renderer* renderer = _video.GetRenderer();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);

    _rasterizer.Draw(list);

    // Taken out of the member first, so a callback may queue another capture for the next frame
    // without disturbing this loop.
    auto captures = std::move(_pendingCaptures);
    _pendingCaptures.clear();
    for (auto& capture : captures)
        capture(renderer);
    SDL_RenderPresent(renderer);
    ++_framesDrawn;
}

}  // namespace engine
