#pragma once
// An interface picture: a sprite stretched over the element's rectangle (a plain colour
// rectangle without a sprite), optionally keeping the sprite's shape, optionally filled only in
// part (a progress bar). A ray target by default.
#include <array>
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };
    enum class FillOrigin { Start = 0, End = 1 };  // left or bottom / right or top

    Image() : Graphic(true) {}

    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    Type GetType() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin o) { _fillOrigin = o; }
    // 0..1, the drawn part of a Filled image.
    float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float a);
    bool IsPreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool p) { _preserveAspect = p; }
    // Sizes the rectangle to the sprite's pixels (at 100 pixels per unit, the sprite's own scale).
    void SetNativeSize();

    void AppendDrawItems(const UiDrawContext& ctx) const override;

    static void DeclareFields(FieldTable<Image>& f);

private:
    std::shared_ptr<const Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    FillOrigin _fillOrigin = FillOrigin::Start;
    float _fillAmount = 1;
    bool _preserveAspect = false;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr std::array<EnumName<Image::Type>, 2> Values{{
        {"Simple", Image::Type::Simple},
        {"Filled", Image::Type::Filled},
    }};
};

template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::array<EnumName<Image::FillMethod>, 2> Values{{
        {"Horizontal", Image::FillMethod::Horizontal},
        {"Vertical", Image::FillMethod::Vertical},
    }};
};

template <>
struct EnumNames<Image::FillOrigin> {
    static constexpr std::array<EnumName<Image::FillOrigin>, 2> Values{{
        {"Start", Image::FillOrigin::Start},
        {"End", Image::FillOrigin::End},
    }};
};

}  // namespace engine
