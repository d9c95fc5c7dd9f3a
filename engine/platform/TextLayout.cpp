#include "engine/platform/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/GlyphAtlas.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

// Decodes one UTF-8 sequence at `i`; malformed bytes become U+FFFD, one byte at a time.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t code = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xe0) == 0xc0) {
        extra = 1;
        code = b0 & 0x1f;
    } else if ((b0 & 0xf0) == 0xe0) {
        extra = 2;
        code = b0 & 0x0f;
    } else if ((b0 & 0xf8) == 0xf0) {
        extra = 3;
        code = b0 & 0x07;
    } else {
        ++i;
        return 0xfffd;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    i += extra + 1;
    if (code < kMin[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0xfffd;
    return code;
}

}  // namespace

void TextLayout::Parse(std::string_view utf8, bool richText, const Color& base, std::vector<Char>& out) {
    out.clear();
    auto decode = [&](std::string_view run, const Color& tint) {
        for (size_t i = 0; i < run.size();)
            out.push_back({DecodeUtf8(run, i), tint});
    };
    if (!richText) {
        decode(utf8, base);
        return;
    }
    // The interface's own tag reader, so a label reads the same here as in its plain text.
    // Untagged runs come back with an impossible colour and take the item's tint; tagged ones
    // keep the item's alpha (fades, canvas groups) on top of their own.
    constexpr Color kUntagged(-1, -1, -1, -1);
    for (const TextRun& run : RichText::Parse(utf8, kUntagged))
        decode(run.Text, run.Tint == kUntagged ? base : run.Tint.WithAlpha(run.Tint.A * base.A));
}

void TextLayout::Layout(GlyphAtlas& atlas, std::string_view utf8, float pixelSize, glm::vec2 boxSize,
                        DrawItem::HAlign horizontal, DrawItem::VAlign vertical, uint8_t flags,
                        const Color& tint, std::vector<Glyph>& out) {
    out.clear();
    if (pixelSize <= 0 || utf8.empty()) return;
    // Glyphs are rasterised at whole pixel sizes up to a limit; larger text scales them.
    const int rasterSize = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, GlyphAtlas::kMaxPixelSize);
    const float scale = pixelSize / rasterSize;

    std::vector<Char> chars;
    Parse(utf8, (flags & DrawItem::TextRichText) != 0, tint, chars);

    struct Placed {
        size_t Index;  // into chars
        float X;       // pen position in the line, box pixels
    };
    struct Line {
        std::vector<Placed> Glyphs;
        float Width = 0;
    };
    std::vector<Line> lines(1);
    const bool wrap = (flags & DrawItem::TextWrap) != 0 && boxSize.x > 0;
    float pen = 0;
    char32_t previous = 0;
    auto lineWidth = [&](const Line& line) {
        // Trailing spaces do not count towards alignment.
        for (auto it = line.Glyphs.rbegin(); it != line.Glyphs.rend(); ++it) {
            if (chars[it->Index].Code != ' ')
                return it->X + atlas.GetGlyph(rasterSize, chars[it->Index].Code).Advance * scale;
        }
        return 0.0f;
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t code = chars[i].Code;
        if (code == '\n') {
            lines.back().Width = lineWidth(lines.back());
            lines.emplace_back();
            pen = 0;
            previous = 0;
            continue;
        }
        if (code == '\r') continue;
        const auto& g = atlas.GetGlyph(rasterSize, code);
        if (previous) pen += atlas.GetKerning(rasterSize, previous, code) * scale;
        const float advance = g.Advance * scale;
        if (wrap && code != ' ' && pen + advance > boxSize.x && !lines.back().Glyphs.empty()) {
            // Break after the last space of the line; a word wider than the box keeps its own line.
            Line& line = lines.back();
            auto space = std::find_if(line.Glyphs.rbegin(), line.Glyphs.rend(),
                                      [&](const Placed& p) { return chars[p.Index].Code == ' '; });
            Line next;
            if (space != line.Glyphs.rend()) {
                auto firstMoved = space.base();
                const float shift = firstMoved != line.Glyphs.end() ? firstMoved->X : pen;
                for (auto it = firstMoved; it != line.Glyphs.end(); ++it)
                    next.Glyphs.push_back({it->Index, it->X - shift});
                line.Glyphs.erase(firstMoved, line.Glyphs.end());
                pen -= shift;
            } else {
                pen = 0;
            }
            line.Width = lineWidth(line);
            lines.push_back(std::move(next));
        }
        lines.back().Glyphs.push_back({i, pen});
        pen += advance;
        previous = code;
    }
    lines.back().Width = lineWidth(lines.back());

    const GlyphAtlas::Metrics m = atlas.GetMetrics(rasterSize);
    const float ascent = m.Ascent * scale, descent = m.Descent * scale, lineSkip = m.LineSkip * scale;
    const float blockHeight = (lines.size() - 1) * lineSkip + (ascent - descent);
    float top = boxSize.y;  // of the first line, box space (y up)
    if (vertical == DrawItem::VAlign::Middle) top = (boxSize.y + blockHeight) * 0.5f;
    if (vertical == DrawItem::VAlign::Bottom) top = blockHeight;

    const float page = static_cast<float>(GlyphAtlas::kPageSize);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x0 = 0;
        if (horizontal == DrawItem::HAlign::Center) x0 = (boxSize.x - line.Width) * 0.5f;
        if (horizontal == DrawItem::HAlign::Right) x0 = boxSize.x - line.Width;
        const float lineTop = top - l * lineSkip;
        for (const Placed& p : line.Glyphs) {
            const auto& g = atlas.GetGlyph(rasterSize, chars[p.Index].Code);
            if (g.Page < 0) continue;
            Glyph out1;
            out1.Min = {x0 + p.X + g.OffsetX * scale, lineTop - (g.OffsetY + g.Height) * scale};
            out1.Max = {out1.Min.x + g.Width * scale, lineTop - g.OffsetY * scale};
            out1.UvMin = {g.X / page, g.Y / page};
            out1.UvMax = {(g.X + g.Width) / page, (g.Y + g.Height) / page};
            out1.Page = g.Page;
            out1.Tint = chars[p.Index].Tint;
            out.push_back(out1);
        }
    }
}

}  // namespace engine
