#pragma once
// Sets a run of text inside a box: UTF-8 decoding, colour tags (RichText.h),
// line breaks at '\n' and (when wrapping) at spaces, kerning, horizontal and vertical alignment.
// The result is glyph rectangles in box space (origin at the box's bottom-left, y up, pixels),
// which the back end maps through the box's corners.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

class GlyphAtlas;

class TextLayout {
public:
    struct Glyph {
        glm::vec2 Min{0}, Max{0};      // box space
        glm::vec2 UvMin{0}, UvMax{0};  // atlas page, v from the top
        int Page = 0;
        Color Tint;
    };
    struct Char {
        char32_t Code = 0;
        Color Tint;
    };

    // Characters with their colours; tags are removed when `richText`, otherwise kept as text.
    static void Parse(std::string_view utf8, bool richText, const Color& base, std::vector<Char>& out);

    static void Layout(GlyphAtlas& atlas, std::string_view utf8, float pixelSize, glm::vec2 boxSize,
                       DrawItem::HAlign horizontal, DrawItem::VAlign vertical, uint8_t flags,
                       const Color& tint, std::vector<Glyph>& out);
};

}  // namespace engine
