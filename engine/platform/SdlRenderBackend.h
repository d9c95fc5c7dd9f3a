#pragma once
// Rasterises the engine's draw list with SDL_Renderer: the world passes, then the interface
// canvases on top; every quad goes through SDL_RenderGeometry with its full transform, so
// mirrored and turned sprites come out right. What to draw is the engine's business (it builds
// the list); this only draws it. Screenshots are read back after drawing and before presenting.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DrawListRasterizer.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Engine.h"

namespace engine {

class SdlVideo;

class SdlRenderBackend final : public IRenderBackend {
public:
    SdlRenderBackend(SdlVideo& video, std::filesystem::path fontFile);
    ~SdlRenderBackend() override;

    void Draw(const DrawList& list) override;

    // Called with the drawn frame before it is presented (screenshots, tests); one call each.
    void OnNextFrameDrawn(std::function<void(SDL_Renderer*)> callback);
    bool HasPendingCapture() const { return !_pendingCaptures.empty(); }

    SDL_Renderer* GetRenderer() const;
    TextureCache& GetTextures() { return _textures; }
    DrawListRasterizer& GetRasterizer() { return _rasterizer; }
    uint64_t GetFramesDrawn() const { return _framesDrawn; }

private:
    SdlVideo& _video;
    TextureCache _textures;
    DrawListRasterizer _rasterizer;
    std::vector<std::function<void(SDL_Renderer*)>> _pendingCaptures;
    uint64_t _framesDrawn = 0;
};

}  // namespace engine
