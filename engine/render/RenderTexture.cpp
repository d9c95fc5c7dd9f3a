/*
 * Builds texture descriptions; negative depth bits become 0, and plain new is used because
 * make_shared cannot reach the private constructor.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : _width(std::max(1, width)), _height(std::max(1, height)), _depthBits(std::max(0, depthBits)) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, depthBits));
}

}  // namespace engine
