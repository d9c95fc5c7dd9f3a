/*
 * Reads JSON object files and holds the text helpers that Parse depends on. ReadObjectFile passes
 * a size-capped file from AtomicFile to Parse and accepts only an object at the top; Parse calls
 * IsWithinDepth before parsing and Shortened on the parser's message.
 */
#include "engine/io/JsonText.h"

#include "engine/io/AtomicFile.h"

namespace engine {

std::optional<nlohmann::ordered_json> JsonText::ReadObjectFile(const std::filesystem::path& file,
                                                               size_t maxBytes, std::string& error) {
    const auto text = AtomicFile::Read(file, &error, maxBytes);
    // Read has already put the reason in `error`.
    if (!text) return std::nullopt;
    auto parsed = Parse<nlohmann::ordered_json>(*text, error);
    if (!parsed) {
        error = "not valid JSON: " + error;
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        error = "expected a JSON object";
        return std::nullopt;
    }
    return parsed;
}

bool JsonText::IsWithinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // Counts open brackets, not their total: with maxDepth 1, "[][]" passes and "[["
                // fails when depth reaches 2.
                if (++depth > maxDepth) return false;
                break;
            case ']':
            case '}':
                // An unbalanced closer is the parser's to report; do not let it hide later depth.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

std::string JsonText::Shortened(std::string text, size_t maxChars) {
    if (text.size() <= maxChars) return text;
    size_t cut = maxChars;
    // Steps back over UTF-8 continuation bytes. For bytes 61 C3 A9 and maxChars 2, text[2] is A9,
    // so cut drops to 1 and the result is "a...".
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text + "...";
}

}  // namespace engine
