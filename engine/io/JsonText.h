#pragma once
// The one way the engine and the game turn text into JSON. Every reader of outside text (saves,
// templates, catalogues, settings beside assets, scripts) goes through it, so one limit holds
// everywhere: nesting deeper than MaxDepth is refused by a linear scan before the parser runs.
// Code that walks a parsed tree recursively may then rely on that depth.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class JsonText {
public:
    // Far deeper than any file of ours (a template of 100 nested children is 200 levels).
    static constexpr int MaxDepth = 256;

    // Longest message a failed parse gives: the parser quotes the token it stopped in, which may
    // be a megabyte-long string.
    static constexpr size_t MaxMessageChars = 200;

    // Parses `text` (one value, nothing after it but whitespace). On failure returns nothing and
    // says why in `error` ("nested deeper than 256 levels", or the parser's own message cut to
    // MaxMessageChars).
    template <class J = nlohmann::json>
    static std::optional<J> Parse(std::string_view text, std::string& error, int maxDepth = MaxDepth);

    // A file of at most `maxBytes` holding one JSON object, keys in their written order. On
    // failure returns nothing with `error` saying why: the read's own error, "not valid JSON: ..."
    // or "expected a JSON object".
    static std::optional<nlohmann::ordered_json> ReadObjectFile(const std::filesystem::path& file,
                                                                size_t maxBytes, std::string& error);

    // True when no array or object in `text` is nested deeper than `maxDepth`; brackets inside
    // strings do not count. Malformed text is left to the parser.
    static bool IsWithinDepth(std::string_view text, int maxDepth);

    // `text` cut to at most `maxChars` bytes plus "...", never inside a UTF-8 sequence.
    static std::string Shortened(std::string text, size_t maxChars);

    // A short, single-line picture of a value for an error message: at most `maxChars` characters,
    // made without writing out the whole value first.
    template <class J>
    static std::string Preview(const J& value, size_t maxChars = 60);
};

template <class J>
std::optional<J> JsonText::Parse(std::string_view text, std::string& error, int maxDepth) {
    if (!IsWithinDepth(text, maxDepth)) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    J parsed = J::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        // Parse again only to learn why: failures are rare and the message is worth it.
        try {
            const J again = J::parse(text);
            error = "malformed JSON";
        } catch (const typename J::exception& e) {
            error = Shortened(e.what(), MaxMessageChars);
        }
        return std::nullopt;
    }
    return parsed;
}

template <class J>
std::string JsonText::Preview(const J& value, size_t maxChars) {
    std::string out;
    // Depth-first with an explicit stack of (node, next child index); stops once the text is full.
    struct Frame {
        const J* Node;
        size_t Next;
        typename J::const_iterator It;
    };
    std::vector<Frame> stack;
    auto emitScalar = [&](const J& v) { out += v.dump(-1, ' ', false, J::error_handler_t::replace); };
    auto open = [&](const J& v) {
        if (v.is_array() || v.is_object()) {
            out += v.is_array() ? '[' : '{';
            stack.push_back({&v, 0, v.cbegin()});
        } else {
            emitScalar(v);
        }
    };
    open(value);
    while (!stack.empty() && out.size() <= maxChars) {
        Frame& f = stack.back();
        if (f.It == f.Node->cend()) {
            out += f.Node->is_array() ? ']' : '}';
            stack.pop_back();
            continue;
        }
        if (f.Next++ > 0) out += ',';
        if (f.Node->is_object()) out += nlohmann::json(f.It.key()).dump() + ':';
        const J& child = *f.It;
        ++f.It;
        open(child);
    }
    if (out.size() > maxChars) {
        out.resize(maxChars);
        out += "...";
    }
    return out;
}

}  // namespace engine
