#pragma once
// An interface picture of a whole texture: a render texture (what a second camera draws) or a
// plain image, with a UV rectangle (x, y from the bottom-left, width, height; (0, 0, 1, 1) is
// the whole texture). Not a ray target by default: raw images are mostly overlays.
#include <memory>

#include "engine/render/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;
class RenderTexture;

class RawImage : public Graphic {
public:
    RawImage() : Graphic(false) {}

    const std::shared_ptr<RenderTexture>& GetTexture() const { return _texture; }
    // A render texture replaces any picture, and the other way round.
    void SetTexture(std::shared_ptr<RenderTexture> texture);
    const std::shared_ptr<const Sprite>& GetPicture() const { return _picture; }
    void SetPicture(std::shared_ptr<const Sprite> picture);
    Rect GetUvRect() const { return _uvRect; }
    void SetUvRect(const Rect& r) { _uvRect = r; }
    // Sizes the rectangle to the texture's pixels.
    void SetNativeSize();

    void AppendDrawItems(const UiDrawContext& ctx) const override;

    static void DeclareFields(FieldTable<RawImage>& f);

private:
    std::shared_ptr<RenderTexture> _texture;
    std::shared_ptr<const Sprite> _picture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine
