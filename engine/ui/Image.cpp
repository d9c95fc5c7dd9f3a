/*
 * Draws a picture as one quad, narrowing the element's rectangle in two steps: first to the
 * sprite's shape, then to the filled part. The texture rectangle is cut along with the second
 * step, and the base class projects the final rectangle to pixels.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::DeclareFields(FieldTable<Image>& f) {
    f.Include<Graphic>();
    f.Field("sprite", &Image::_sprite);
    f.Field("imageType", &Image::_type);  // "type" names the component in a template entry
    f.Field("fillMethod", &Image::_fillMethod);
    f.Field("fillOrigin", &Image::_fillOrigin);
    f.Field("fillAmount", &Image::_fillAmount);
    f.Field("preserveAspect", &Image::_preserveAspect);
}

void Image::SetFillAmount(float a) {
    _fillAmount = std::clamp(a, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* r = GetRectTransform();
    if (!_sprite || !r) return;
    // A pixels-per-unit value of zero or less falls back to 100, which keeps the division valid.
    const float ppu = _sprite->GetPixelsPerUnit() > 0 ? _sprite->GetPixelsPerUnit() : 100;
    // A 200 by 100 sprite at 50 pixels per unit gives 400 by 200.
    r->SetSize(_sprite->GetRect().Size() * (100 / ppu));
}

void Image::AppendDrawItems(const UiDrawContext& ctx) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Rect local = rt->GetRect();
    // Texture rectangle: min u, min v (top), max u, max v (bottom).
    glm::vec4 uv = _sprite ? _sprite->GetUvRect() : glm::vec4(0, 0, 1, 1);

    // Both heights are divisors below, so a flat sprite or rectangle skips the fitting.
    if (_preserveAspect && _sprite && _sprite->GetRect().Height > 0 && local.Height > 0) {
        const float spriteAspect = _sprite->GetRect().Width / _sprite->GetRect().Height;
        const float rectAspect = local.Width / local.Height;
        // The relatively wider sprite keeps the full width and is centred vertically: a 2:1 sprite
        // in 100 by 100 becomes 100 by 50, raised by 25.
        if (spriteAspect > rectAspect) {
            const float h = local.Width / spriteAspect;
            local = {local.X, local.Y + (local.Height - h) * 0.5f, local.Width, h};
        } else {
            const float w = local.Height * spriteAspect;
            local = {local.X + (local.Width - w) * 0.5f, local.Y, w, local.Height};
        }
    }

    if (_type == Type::Filled) {
        // Clamped again because the field is also registered directly in DeclareFields, apart from
        // the setter.
        const float f = std::clamp(_fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        const bool fromStart = _fillOrigin == FillOrigin::Start;
        if (_fillMethod == FillMethod::Horizontal) {
            // Position and texture shrink by the same fraction, so the picture is cropped rather
            // than squeezed: 0.25 of a 200 wide image shows its first 50.
            const float w = local.Width * f, du = (uv.z - uv.x) * f;
            if (fromStart) {
                local.Width = w;
                uv.z = uv.x + du;
            } else {
                // The left edge moves first, while XMax still reflects the full width.
                local.X = local.XMax() - w;
                local.Width = w;
                uv.x = uv.z - du;
            }
        } else {
            const float h = local.Height * f, dv = (uv.w - uv.y) * f;
            if (fromStart) {  // from the bottom: keep the bottom rows (larger v)
                local.Height = h;
                uv.y = uv.w - dv;
            } else {
                // As with the right edge, the full height is needed before it is reduced.
                local.Y = local.YMax() - h;
                local.Height = h;
                uv.w = uv.y + dv;
            }
        }
    }

    DrawItem item = MakeItem(ctx, local);
    item.SpriteRef = _sprite.get();
    // The bottom corners come first and take uv.w, since v grows downwards.
    item.Uvs[0] = {uv.x, uv.w};
    item.Uvs[1] = {uv.z, uv.w};
    item.Uvs[2] = {uv.z, uv.y};
    item.Uvs[3] = {uv.x, uv.y};
    ctx.List.AddItem(item);
}

}  // namespace engine
