#pragma once
// An interface label: a string set in a font at a size (canvas units), aligned in the element's
// rectangle and wrapped at its width. With rich text on (the default) the colour tags of
// RichText.h colour parts of it; the rest has the label's colour. Not a ray target by default, so
// a label never swallows the tap meant for the button or the world under it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

class Font;

class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft = 0,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    Text() : Graphic(false, Color(0.196f, 0.196f, 0.196f, 1)) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const std::shared_ptr<const Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<const Font> font) { _font = std::move(font); }
    // Em size in canvas units; 0 takes the font's default size.
    float GetFontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment a) { _alignment = a; }
    bool IsRichText() const { return _richText; }
    void SetRichText(bool r) { _richText = r; }
    bool IsWrap() const { return _wrap; }
    void SetWrap(bool w) { _wrap = w; }

    // The coloured runs as drawn (one run of the label's colour without rich text).
    std::vector<TextRun> GetRuns() const;
    // What the player reads: the text without its tags.
    std::string GetPlainText() const;

    void AppendDrawItems(const UiDrawContext& ctx) const override;

    static void DeclareFields(FieldTable<Text>& f);

private:
    std::string _text;
    std::shared_ptr<const Font> _font;
    float _fontSize = 0;
    Alignment _alignment = Alignment::UpperLeft;
    bool _richText = true;
    bool _wrap = true;
};

template <>
struct EnumNames<Text::Alignment> {
    static constexpr std::array<EnumName<Text::Alignment>, 9> Values{{
        {"UpperLeft", Text::Alignment::UpperLeft},
        {"UpperCenter", Text::Alignment::UpperCenter},
        {"UpperRight", Text::Alignment::UpperRight},
        {"MiddleLeft", Text::Alignment::MiddleLeft},
        {"MiddleCenter", Text::Alignment::MiddleCenter},
        {"MiddleRight", Text::Alignment::MiddleRight},
        {"LowerLeft", Text::Alignment::LowerLeft},
        {"LowerCenter", Text::Alignment::LowerCenter},
        {"LowerRight", Text::Alignment::LowerRight},
    }};
};

}  // namespace engine
