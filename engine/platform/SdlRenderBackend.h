#pragma once
// Draws the engine's frame with SDL_Renderer: the world passes, then the interface canvases on
// top, from one draw list; every quad of it goes through
// SDL_RenderGeometry with its full transform, so mirrored and turned sprites come out right.
// Screenshots are read back after drawing and before presenting.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DrawListRasterizer.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/InterfaceDrawListBuilder.h"

namespace engine {

class SdlVideo;

class SdlRenderBackend final : public IRenderBackend {
public:
    SdlRenderBackend(SdlVideo& video, std::filesystem::path fontFile);
    ~SdlRenderBackend() override;

    void Render(Engine& engine) override;

    // Called with the drawn frame before it is presented (screenshots, tests); one call each.
    void OnNextFrameDrawn(std::function<void(SDL_Renderer*)> callback);
    bool HasPendingCapture() const { return !_pendingCaptures.empty(); }

    SDL_Renderer* GetRenderer() const;
    TextureCache& GetTextures() { return _textures; }
    DrawListRasterizer& GetRasterizer() { return _rasterizer; }
    // The list drawn last (valid until the scene changes), for tests.
    const DrawList& GetLastDrawList() const { return _list; }
    uint64_t GetFramesDrawn() const { return _framesDrawn; }

private:
    SdlVideo& _video;
    TextureCache _textures;
    DrawListRasterizer _rasterizer;
    WorldDrawListBuilder _world;
    InterfaceDrawListBuilder _interface;
    DrawList _list;
    std::vector<std::function<void(SDL_Renderer*)>> _pendingCaptures;
    uint64_t _framesDrawn = 0;
};

}  // namespace engine
