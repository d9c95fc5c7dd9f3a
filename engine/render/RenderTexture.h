#pragma once
// An off-screen image a camera can draw into and the interface can show. The engine keeps only
// its description; the drawing back end makes the pixels on first use and keys them by the
// texture's object id, so a released-and-recreated texture never reuses old pixels.
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class RenderTexture final : public Object {
public:
    // Sizes below 1 are raised to 1: a texture always has pixels.
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 0);

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    int GetDepthBits() const { return _depthBits; }

    // Release gives the pixels back; the description stays and IsReleased tells the back end
    // not to draw into or from it any more.
    void Release() { _released = true; }
    bool IsReleased() const { return _released; }

private:
    RenderTexture(int width, int height, int depthBits);

    int _width;
    int _height;
    int _depthBits;
    bool _released = false;
};

}  // namespace engine
