/*
 * Shows one source, a render texture or a plain picture, as a single quad in the element's
 * rectangle. A setter given a non-null source drops the other, and both drawing and native sizing
 * look at the render texture first.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::DeclareFields(FieldTable<RawImage>& f) {
    f.Include<Graphic>();
    // This field sets the picture directly, without going through SetPicture.
    f.Field("texture", &RawImage::_picture);
    // x, y, width, height
    f.Property(
        "uvRect",
        [](const RawImage& r) {
            return glm::vec4(r._uvRect.X, r._uvRect.Y, r._uvRect.Width, r._uvRect.Height);
        },
        [](RawImage& r, glm::vec4 v) {
            r._uvRect = {v.x, v.y, v.z, v.w};
        });
}

void RawImage::SetTexture(std::shared_ptr<RenderTexture> texture) {
    _texture = std::move(texture);
    // Passing null clears just this source and leaves the picture alone.
    if (_texture) _picture.reset();
}

void RawImage::SetPicture(std::shared_ptr<const Sprite> picture) {
    _picture = std::move(picture);
    if (_picture) _texture.reset();
}

void RawImage::SetNativeSize() {
    RectTransform* r = GetRectTransform();
    if (!r) return;
    if (_texture)
        r->SetSize({static_cast<float>(_texture->GetWidth()), static_cast<float>(_texture->GetHeight())});
    else if (_picture)
        r->SetSize(
            {static_cast<float>(_picture->GetImageWidth()), static_cast<float>(_picture->GetImageHeight())});
}

void RawImage::AppendDrawItems(const UiDrawContext& ctx) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    if (_texture && _texture->IsReleased()) return;  // nothing left to show
    DrawItem item = MakeItem(ctx, rt->GetRect());
    item.TextureRef = _texture.get();
    // With no source both references are null, and the item is still added.
    item.SpriteRef = _texture ? nullptr : _picture.get();
    // Our rectangle counts v from the bottom; draw-list UVs count from the top row.
    const float u0 = _uvRect.X, u1 = _uvRect.XMax();
    // A rectangle with Y 0.25 and Height 0.5 gives vBottom 0.75 and vTop 0.25.
    const float vBottom = 1 - _uvRect.Y, vTop = 1 - _uvRect.YMax();
    item.Uvs[0] = {u0, vBottom};
    item.Uvs[1] = {u1, vBottom};
    item.Uvs[2] = {u1, vTop};
    item.Uvs[3] = {u0, vTop};
    ctx.List.AddItem(item);
}

}  // namespace engine
