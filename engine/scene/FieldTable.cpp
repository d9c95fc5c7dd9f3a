/*
 * Non-template helpers behind the field codecs: they check and convert JSON numbers and colours,
 * translate between components and type names, and word values and types for error messages.
 * Failures come back as false, null or an empty string, and the caller turns them into a load
 * error where one is needed.
 */
#include "engine/scene/FieldTable.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/io/JsonText.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine::field_detail {

std::string Describe(const Json& j) {
    // Previewed, not dumped: a hostile value may be huge, and only its start is shown.
    std::string text = JsonText::Preview(j, 40);
    // 37 characters plus the three dots make exactly 40.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

bool ReadFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too; 1e39 is
    // refused as beyond float range.
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

Component* FindComponentByTypeName(SceneObject& object, std::string_view typeName,
                                   const ComponentRegistry* registry, std::string& error) {
    // Answered before the registry is consulted, so it works even when registry is null.
    if (typeName == "Transform") return &object.GetTransform();
    const ComponentRegistry::TypeInfo* type = registry ? registry->Find(typeName) : nullptr;
    if (!type) {
        error = "unknown component type \"" + std::string(typeName) + "\"";
        return nullptr;
    }
    // IsInstance also accepts derived types, so the first match may be a subclass of the named
    // type.
    for (const auto& c : object.GetAllComponents())
        if (type->IsInstance(*c)) return c.get();
    error = "no " + std::string(typeName) + " on \"" + object.GetName() + "\"";
    return nullptr;
}

std::string TypeNameOf(const Component& c, const ComponentRegistry* registry) {
    if (dynamic_cast<const Transform*>(&c)) return "Transform";
    const ComponentRegistry::TypeInfo* type = registry ? registry->FindFor(c) : nullptr;
    return type ? type->GetName() : std::string();
}

bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    uint32_t bytes[4] = {0, 0, 0, 255};
    // Each pass reads the two digits after i: "#FF8000" gives 255, 128 and 0 for i = 0, 2 and 4,
    // and alpha keeps its preset 255.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        uint32_t v = 0;
        for (size_t k = i + 1; k <= i + 2; ++k) {
            const char c = text[k];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        bytes[i / 2] = v;
    }
    // Reached only once every digit has parsed, so a bad string leaves out untouched.
    out = Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
    return true;
}

std::string TypeIdName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    // __cxa_demangle allocates its result with malloc, so it is freed here after the copy; free
    // accepts the null of a failure.
    std::free(readable);
    return name;
}

}  // namespace engine::field_detail
