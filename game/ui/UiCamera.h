#pragma once
// Draws a second, orthographic camera (particles shown inside the interface) into a texture whose
// resolution follows an interface rectangle, and shows that texture on a raw image.
//
// The texture is the rectangle's width x height in pixels (each clamped to 4096, swapped when the
// screen is not portrait) and the camera's orthographic size is half the rectangle's height times
// the object's vertical world scale: placed inside a canvas, the camera sees exactly the
// rectangle's area. A new texture is made whenever the rectangle, that scale or the camera's size
// moves; the old one is released. A rectangle with no area keeps the texture it has.
#include <memory>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace roomhop {

class UiCamera final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "UiCamera";
    static constexpr float MaxTextureSize = 4096;

    // Follows `rect` from now on and rebuilds the texture for it.
    void SetRectTransform(engine::RectTransform* rect);

    const std::shared_ptr<engine::RenderTexture>& GetRenderTexture() const { return _renderTexture; }

    static void DeclareFields(engine::FieldTable<UiCamera>& f);

protected:
    void OnFrame() override;
    // A switched-off overlay holds no texture: it is made again when the camera is next shown.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyResolution();
    float VerticalScale() const;

    engine::Ref<engine::Camera> _particlesCamera;
    engine::Ref<engine::RawImage> _targetImage;
    engine::Ref<engine::RectTransform> _renderRect;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
    float _lastSizeH = 0;
    float _lastSizeW = 0;
    float _lastScale = 0;
};

}  // namespace roomhop
