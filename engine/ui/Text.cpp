/*
 * Turns a label into one text draw item, and gives callers its coloured runs or tag-free string.
 * Drawing takes the element's rectangle, scales the font size to target pixels, splits the
 * alignment into two axes and hands over the raw string. Tags stay in that string, and a flag
 * marks it as rich text.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::DeclareFields(FieldTable<Text>& f) {
    f.Include<Graphic>();
    f.Field("text", &Text::_text);
    f.Field("font", &Text::_font);
    f.Field("fontSize", &Text::_fontSize);
    f.Field("alignment", &Text::_alignment);
    f.Field("richText", &Text::_richText);
    f.Field("wrap", &Text::_wrap);
}

std::vector<TextRun> Text::GetRuns() const {
    if (_richText) return RichText::Parse(_text, _color);
    if (_text.empty()) return {};
    return {TextRun{_text, _color}};
}

std::string Text::GetPlainText() const {
    return _richText ? RichText::StripTags(_text) : _text;
}

void Text::AppendDrawItems(const UiDrawContext& ctx) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt || _text.empty()) return;
    const Rect local = rt->GetRect();
    DrawItem item = MakeItem(ctx, local);
    item.FontRef = _font.get();
    // A size of zero or less falls back to the font's default, or to the engine's when no font is
    // set.
    const float size = _fontSize > 0 ? _fontSize : (_font ? _font->GetDefaultSize() : Font::kDefaultSize);
    // Canvas units to target pixels along the box's height, so a scaled label scales its glyphs.
    const float pixelHeight = glm::length(item.Corners[3] - item.Corners[0]);
    // Size 20 in a box 50 units high that covers 100 pixels gives 40. A flat box gives 0, not a
    // division by zero, and is then dropped.
    item.FontPixelSize = local.Height > 0 ? size * pixelHeight / local.Height : 0;
    if (item.FontPixelSize <= 0) return;
    // The clamp keeps the table indices in range. MiddleRight is 5: 5 % 3 = 2 is Right, 5 / 3 = 1
    // is Middle.
    const int a = std::clamp(static_cast<int>(_alignment), 0, 8);
    static constexpr DrawItem::HAlign kH[3] = {DrawItem::HAlign::Left, DrawItem::HAlign::Center,
                                               DrawItem::HAlign::Right};
    static constexpr DrawItem::VAlign kV[3] = {DrawItem::VAlign::Top, DrawItem::VAlign::Middle,
                                               DrawItem::VAlign::Bottom};
    item.Horizontal = kH[a % 3];
    item.Vertical = kV[(a / 3) % 3];
    item.TextFlags =
        static_cast<uint8_t>((_wrap ? DrawItem::TextWrap : 0) | (_richText ? DrawItem::TextRichText : 0));
    ctx.List.AddText(item, _text);
}

}  // namespace engine
