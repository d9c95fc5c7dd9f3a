#include "game/util/JsonCodec.h"

#include <utility>

#include "engine/core/Compat.h"  // float to_chars / from_chars
#include "engine/io/JsonText.h"

namespace roomhop {

std::string JsonCodec::Path::ToString() const {
    std::vector<const Path*> chain;
    for (const Path* p = this; p != nullptr; p = p->Parent)
        chain.push_back(p);
    std::string text = "$";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path& p = **it;
        if (p.Index != NoIndex) {
            text += "[" + std::to_string(p.Index) + "]";
        } else if (!p.Key.empty()) {
            text += ".";
            text += p.Key;
        }
    }
    return text;
}

void JsonCodec::Fail(const Path& path, std::string_view what) {
    throw JsonError(path.ToString() + ": " + std::string(what));
}

void JsonCodec::WrongType(const Path& path, std::string_view expected, const Parsed& found) {
    Fail(path,
         "expected " + std::string(expected) + ", found " + (found.is_null() ? "null" : found.type_name()));
}

JsonCodec::Parsed JsonCodec::Parse(std::string_view text) {
    // A tree deeper than any save could be is refused by a bracket scan before it is built, so
    // nothing downstream has to think about it. (The parser's own callback could do it, but its
    // callback mode rescans the parent array at every element: quadratic in a long list.)
    std::string error;
    auto parsed = engine::JsonText::Parse<Parsed>(text, error, MaxDepth);
    if (!parsed) throw JsonError("malformed JSON: " + error);
    return std::move(*parsed);
}

std::string JsonCodec::Dump(const Written& json, bool indented) {
    try {
        return json.dump(indented ? 2 : -1, ' ', false, Written::error_handler_t::strict);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(std::string("cannot write JSON: ") + e.what());
    }
}

JsonCodec::Written JsonCodec::WriteFloat(float value, const Path& path) {
    if (!std::isfinite(value)) Fail(path, "cannot write a non-finite number");
    // The tree stores doubles; widening 0.1f directly would print 0.10000000149011612. Going
    // through the float's shortest decimal gives the double that prints as that decimal.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double widened = 0;
    std::from_chars(buffer, end, widened);
    return Written(widened);
}

JsonCodec::Written JsonCodec::WriteDouble(double value, const Path& path) {
    if (!std::isfinite(value)) Fail(path, "cannot write a non-finite number");
    return Written(value);
}

double JsonCodec::ReadDouble(const Parsed& json, const Path& path) {
    if (!json.is_number()) WrongType(path, "a number", json);
    const double value = json.get<double>();
    if (!std::isfinite(value)) Fail(path, "number out of range");
    return value;
}

float JsonCodec::ReadFloat(const Parsed& json, const Path& path) {
    const double value = ReadDouble(json, path);
    // Beyond the midpoint between the largest float and the next power of two the value would
    // round to infinity (and converting it is undefined), so it is refused.
    if (std::fabs(value) >= 0x1.ffffffp127) Fail(path, "number out of range");
    return static_cast<float>(value);
}

}  // namespace roomhop
