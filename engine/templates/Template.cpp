/*
 * Turns a template file, or JSON already in memory, into a shared prototype tree. Both ways meet
 * in Build, which runs a fresh TemplateLoader and stores the root together with the extent it
 * measured. Failures to read, parse or build come back as null.
 */
#include "engine/templates/Template.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateLoader.h"

namespace engine {

Template::Template(std::unique_ptr<SceneObject> root, std::string source, const Extent& extent)
    : _root(std::move(root)), _source(std::move(source)), _extent(extent) {}

Template::~Template() = default;

std::shared_ptr<Template> Template::LoadFromFile(const std::filesystem::path& file, Resources& resources) {
    std::string error;
    const auto text = AtomicFile::Read(file, &error, MaxFileBytes);
    if (!text) {
        Log::Error(file.string() + ": cannot read: " + error);
        return nullptr;
    }
    const auto json = JsonAsset::Parse(*text, error);
    if (!json) {
        Log::Error(file.string() + ": malformed JSON: " + error);
        return nullptr;
    }
    // The file's stem is the default root name: lamp.json gives "lamp" unless the JSON names its
    // root.
    return Build(*json, file.string(), file.stem().string(), text->size(), resources);
}

std::shared_ptr<Template> Template::FromJson(const Json& json, const std::string& source,
                                             const std::string& name, Resources& resources) {
    return Build(json, source, name, 0, resources);  // already in memory: only its copies count
}

std::shared_ptr<Template> Template::Build(const Json& json, const std::string& source,
                                          const std::string& name, size_t textBytes, Resources& resources) {
    TemplateLoader loader(resources, resources.GetEngine().GetRegistry(), source);
    auto root = loader.Build(json, name);
    if (!root) return nullptr;
    Extent extent = loader.GetExtent();
    // The loader counts just the nested copies, so the file's own text is added here. A 1000-byte
    // file that copies a 300-byte template twice ends at 1600, which is what a template nesting it
    // is charged per copy.
    extent.Bytes += textBytes;
    return std::make_shared<Template>(std::move(root), source, extent);
}

}  // namespace engine
