#include "engine/templates/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateLoader.h"

namespace engine {

Template::Template(std::unique_ptr<SceneObject> root, std::string source)
    : _root(std::move(root)), _source(std::move(source)) {}

Template::~Template() = default;

std::shared_ptr<Template> Template::LoadFromFile(const std::filesystem::path& file, Resources& resources) {
    std::string error;
    const auto text = AtomicFile::Read(file, &error);
    if (!text) {
        Log::Error(file.string() + ": cannot read: " + error);
        return nullptr;
    }
    const auto json = JsonAsset::Parse(*text, error);
    if (!json) {
        Log::Error(file.string() + ": malformed JSON: " + error);
        return nullptr;
    }
    return FromJson(*json, file.string(), file.stem().string(), resources);
}

std::shared_ptr<Template> Template::FromJson(const Json& json, const std::string& source,
                                             const std::string& name, Resources& resources) {
    TemplateLoader loader(resources, resources.GetEngine().GetRegistry(), source);
    auto root = loader.Build(json, name);
    if (!root) return nullptr;
    return std::make_shared<Template>(std::move(root), source);
}

}  // namespace engine
