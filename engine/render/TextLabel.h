#pragma once
// Text in the world (power labels, signs). The text is set in a box of `Size` world units centred
// on the object, aligned inside it; it may run over the box unless wrapping is on. Font size is
// the em height in world units, so a label scales with its object like a sprite.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"

namespace engine {

template <class T>
class FieldTable;

class TextLabel final : public Renderer {
public:
    enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };
    enum class VerticalAlignment { Top = 0, Middle = 1, Bottom = 2 };

    TextLabel() : Renderer(Kind::Text) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Null: the default font.
    const std::shared_ptr<const Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<const Font> font) { _font = std::move(font); }
    float GetFontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Color GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    HorizontalAlignment GetHorizontalAlignment() const { return _horizontal; }
    void SetHorizontalAlignment(HorizontalAlignment a) { _horizontal = a; }
    VerticalAlignment GetVerticalAlignment() const { return _vertical; }
    void SetVerticalAlignment(VerticalAlignment a) { _vertical = a; }
    glm::vec2 GetSize() const { return _size; }
    void SetSize(glm::vec2 size) { _size = size; }
    bool IsWrapping() const { return _wrap; }
    void SetWrapping(bool wrap) { _wrap = wrap; }
    // Colour tags ("<color=#RRGGBB>...</color>") are honoured when on.
    bool IsRichText() const { return _richText; }
    void SetRichText(bool rich) { _richText = rich; }

    // The box in local space.
    Rect GetLocalRect() const { return {-_size.x * 0.5f, -_size.y * 0.5f, _size.x, _size.y}; }
    // A generous estimate of the local area the text can cover (the box, widened for text that
    // runs over it); culling uses it because glyph sizes are only known to the back end.
    Rect GetLocalExtent() const;
    Bounds GetBounds() const override;

    static void DeclareFields(FieldTable<TextLabel>& f);

private:
    std::string _text;
    std::shared_ptr<const Font> _font;
    float _fontSize = 0.5f;
    Color _color = Color::White();
    HorizontalAlignment _horizontal = HorizontalAlignment::Center;
    VerticalAlignment _vertical = VerticalAlignment::Middle;
    glm::vec2 _size{2, 1};
    bool _wrap = false;
    bool _richText = true;
};

}  // namespace engine
