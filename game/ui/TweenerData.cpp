/*
 * Turns a tweener asset file into the concrete class that its "kind" names. LoadFromFile reads the
 * object and picks the class, then ReadKind fills a default-constructed instance key by key from
 * the declared fields. A file that cannot be read or a kind that fits neither class gives null,
 * while a bad key is logged and the remaining keys are still read.
 */
#include "game/ui/TweenerData.h"

#include "game/ui/TweenerDataPositionChange.h"
#include "game/ui/TweenerDataScaleChange.h"

namespace roomhop {

namespace {

// The keys other than "kind" through T's declared fields; a bad one keeps its default.
template <class T>
std::shared_ptr<TweenerData> ReadKind(const std::filesystem::path& file, const engine::Json& json,
                                      engine::Resources& r) {
    // Starting from T's defaults means absent keys need no handling: a scale asset that sets only
    // "_startScale" keeps both durations at 0.2.
    auto out = std::make_shared<T>();
    data_detail::CatalogueLoadContext ctx(&r);
    const auto& table = engine::FieldsOf<T>();
    for (const auto& [key, value] : json.items()) {
        // Already used to choose T; it is not a declared field and would be logged as unknown.
        if (key == "kind") continue;
        const engine::FieldEntry* field = table.Find(key);
        if (!field)
            data_detail::LogFieldError(file, key, "unknown field, ignored");
        else if (!field->Load(out.get(), value, ctx))
            data_detail::LogFieldError(file, key, ctx.Error);
    }
    return out;
}

}  // namespace

std::shared_ptr<TweenerData> TweenerData::LoadFromFile(const std::filesystem::path& file,
                                                       engine::Resources& r) {
    const auto json = data_detail::ReadObject(file);
    if (!json) return nullptr;
    const auto kind = json->find("kind");
    // The type is checked first because get_ref needs a string; a numeric kind falls through to
    // the error below.
    if (kind != json->end() && kind->is_string()) {
        const auto& name = kind->get_ref<const engine::Json::string_t&>();
        if (name == TweenerDataPositionChange::Kind)
            return ReadKind<TweenerDataPositionChange>(file, *json, r);
        if (name == TweenerDataScaleChange::Kind) return ReadKind<TweenerDataScaleChange>(file, *json, r);
    }
    data_detail::LogFieldError(file, "kind",
                               "expected \"" + std::string(TweenerDataPositionChange::Kind) + "\" or \"" +
                                   std::string(TweenerDataScaleChange::Kind) + "\"");
    return nullptr;
}

void TweenerData::DeclareFields(engine::FieldTable<TweenerData>& f) {
    f.Field("_type", &TweenerData::_type)
        .Field("_timeType", &TweenerData::_timeType)
        .Field("_speed", &TweenerData::_speed)
        .Field("_delay", &TweenerData::_delay);
}

}  // namespace roomhop
