#pragma once
// The colour tags of interface texts: "<color=#RRGGBB>...</color>" and "<color=#RRGGBBAA>...
// </color>" (the value may be quoted). Tags nest. A tag that is not one of these, or a closing tag
// with nothing open, is ordinary text; a tag left open colours the text to the end.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct TextRun {
    std::string Text;
    Color Tint;
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    // Runs in order; untagged text has `base`. Neighbouring runs of one colour are merged and empty
    // runs dropped.
    static std::vector<TextRun> Parse(std::string_view text, const Color& base);
    // The text without its colour tags.
    static std::string StripTags(std::string_view text);
    // "#RRGGBB" or "#RRGGBBAA"; false for anything else.
    static bool ParseHexColor(std::string_view hex, Color& out);
};

}  // namespace engine
