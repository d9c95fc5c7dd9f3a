/*
 * Keeps a camera, its render texture and the raw image that shows it in step with an interface
 * rectangle. OnFrame compares the current sizes and scale with those last recorded and calls
 * ApplyResolution when something moved; SetRectTransform calls it directly. ApplyResolution
 * returns early if nothing changed, and otherwise releases the old texture before it creates the
 * new one and hands it to the camera and the image.
 */
#include "game/ui/UiCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"

namespace roomhop {

namespace {
constexpr float Tolerance = 0.001f;
}  // namespace

void UiCamera::DeclareFields(engine::FieldTable<UiCamera>& f) {
    f.Field("_particlesCamera", &UiCamera::_particlesCamera)
        .Field("_targetImage", &UiCamera::_targetImage)
        .Field("_renderRect", &UiCamera::_renderRect);
}

void UiCamera::SetRectTransform(engine::RectTransform* rect) {
    _renderRect = engine::Ref<engine::RectTransform>(rect);
    ApplyResolution();
}

float UiCamera::VerticalScale() const {
    return GetTransform().GetLossyScale().y;
}

void UiCamera::OnFrame() {
    const engine::RectTransform* rect = _renderRect.Get();
    if (!rect) return;
    const glm::vec2 size = rect->GetSize();
    const float scale = VerticalScale();
    const engine::Camera* camera = _particlesCamera.Get();
    // An exact comparison works because ApplyResolution sets the camera to this same product: a
    // scale of 0.01 and a height of 1920 give 9.6. A size set on the camera from elsewhere is
    // noticed here too.
    const bool sizeMatches = !camera || scale * size.y * 0.5f == camera->GetOrthographicSize();
    // The recorded sides are clamped, so a side of 5000 differs from its recorded 4096 on every
    // frame; the equality test in ApplyResolution then keeps the texture from being rebuilt each
    // time.
    if (std::abs(size.y - _lastSizeH) > Tolerance || std::abs(size.x - _lastSizeW) > Tolerance ||
        std::abs(scale - _lastScale) > Tolerance || !sizeMatches)
        ApplyResolution();
}

void UiCamera::ApplyResolution() {
    const engine::RectTransform* rect = _renderRect.Get();
    if (!rect) return;
    const glm::vec2 size = rect->GetSize();
    const float w = std::min(size.x, MaxTextureSize);
    const float h = std::min(size.y, MaxTextureSize);
    // No area: keep the texture there is (a rectangle collapsed for a frame by its layout).
    if (w <= 0 || h <= 0) return;

    const float scale = VerticalScale();
    // The camera sees the whole rectangle: the unclamped height in world units.
    const float orthographicSize = scale * size.y * 0.5f;
    // Recorded before the early return below; otherwise, without a camera, a changed scale would
    // look new to OnFrame on every frame.
    _lastScale = scale;
    engine::Camera* camera = _particlesCamera.Get();
    // With no camera the size counts as matching, so only the width and height decide.
    const float current = camera ? camera->GetOrthographicSize() : orthographicSize;
    if (h == _lastSizeH && w == _lastSizeW && orthographicSize == current) return;

    _lastSizeH = h;
    _lastSizeW = w;
    if (camera) camera->SetOrthographicSize(orthographicSize);
    if (_renderTexture) _renderTexture->Release();

    const bool portrait = GetEngine().GetScreen().IsPortrait();
    const int width = static_cast<int>(portrait ? w : h);
    const int height = static_cast<int>(portrait ? h : w);
    _renderTexture = engine::RenderTexture::Create(width, height, 32);
    if (camera) camera->SetTargetTexture(_renderTexture);
    if (engine::RawImage* image = _targetImage.Get()) {
        image->SetColor(engine::Color(1, 1, 1, 1));
        image->SetTexture(_renderTexture);
        image->SetNativeSize();
        image->GetTransform().SetLocalPosition(glm::vec3(0));
    }
}

void UiCamera::OnDisable() {
    if (_renderTexture) _renderTexture->Release();
    _renderTexture.reset();
    if (engine::RawImage* image = _targetImage.Get()) image->SetTexture(nullptr);
    // Zero never equals a valid side, so the next ApplyResolution on a rectangle with an area
    // builds a new texture.
    _lastSizeH = 0;
    _lastSizeW = 0;
}

void UiCamera::OnDestroy() {
    // The back end frees the pixels of a released texture at once.
    if (_renderTexture) _renderTexture->Release();
}

}  // namespace roomhop
