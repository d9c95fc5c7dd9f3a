/*
 * Splits a text into coloured runs in one pass from left to right. Parse looks for a tag at each
 * '<', writes out the plain text gathered before it, then pushes or pops a colour on a stack whose
 * top tints what follows. Anything MatchTag rejects stays in the text, so malformed markup is
 * shown and not lost. StripTags goes through the same parser, so both agree on what a tag is.
 */
#include "engine/ui/RichText.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    // Only `s` is lowered below, so the prefix must be given in lower case.
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = s[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != prefix[i]) return false;
    }
    return true;
}

// Recognises a tag at the start of `s`: an opening colour tag (sets `color`) or a closing one.
// Returns the tag's length, 0 when `s` does not start with a colour tag.
size_t MatchTag(std::string_view s, bool& closing, Color& color) {
    constexpr std::string_view kClose = "</color>";
    if (StartsWithNoCase(s, kClose)) {
        closing = true;
        return kClose.size();
    }
    constexpr std::string_view kOpen = "<color=";
    if (!StartsWithNoCase(s, kOpen)) return 0;
    const size_t end = s.find('>', kOpen.size());
    if (end == std::string_view::npos) return 0;
    std::string_view value = s.substr(kOpen.size(), end - kOpen.size());
    // The length check keeps a lone quote from serving as both its opening and closing mark.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!RichText::ParseHexColor(value, color)) return 0;
    closing = false;
    // For "<color=#FF0000>" the '>' is at index 14, so the length is 15.
    return end + 1;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const Color& c) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().Tint == c)
        runs.back().Text.append(text);
    else
        runs.push_back({std::string(text), c});
}

}  // namespace

bool RichText::ParseHexColor(std::string_view hex, Color& out) {
    // An accepted length leaves whole pairs of digits after the '#', so the loop never reads past
    // the end.
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
    // Alpha stays 1 when only six digits are given.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < hex.size(); i += 2, ++k) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // The pair "80" gives 8 * 16 + 0 = 128, about 0.502.
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::vector<TextRun> RichText::Parse(std::string_view text, const Color& base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    size_t plainStart = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        bool closing = false;
        Color c;
        const size_t len = MatchTag(text.substr(i), closing, c);
        if (len == 0 || (closing && stack.empty())) {
            ++i;  // not a tag we take: ordinary text
            continue;
        }
        // Written out before the stack changes, because this text still has the colour in force
        // before the tag. "a<color=#FF0000>b</color>c" becomes a in the base colour, b in red and
        // c in the base colour again.
        Append(runs, text.substr(plainStart, i - plainStart), stack.empty() ? base : stack.back());
        if (closing)
            stack.pop_back();
        else
            stack.push_back(c);
        i += len;
        plainStart = i;
    }
    // When the text ends with a tag this piece is empty, and Append drops it.
    Append(runs, text.substr(plainStart), stack.empty() ? base : stack.back());
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    // The base colour has no effect, since only the text of the runs is kept.
    for (const TextRun& r : Parse(text, Color::White()))
        out += r.Text;
    return out;
}

}  // namespace engine
