#pragma once
// A stored scene-object tree, loaded by resource path (a .json file) and instantiated.
// The loaded tree is a prototype: detached, outside any scene, no hooks ever run on it, and an
// instance never changes it. The file format is described in docs (templates) and TemplateLoader.h.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/FieldContext.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Resources;

class Template {
public:
    static constexpr std::array<std::string_view, 1> Extensions{".json"};
    // Null after one error line when the file holds nothing usable.
    static std::shared_ptr<Template> LoadFromFile(const std::filesystem::path& file, Resources& resources);
    // From JSON already in memory; `source` names it in log lines, `name` is the default root name.
    static std::shared_ptr<Template> FromJson(const Json& json, const std::string& source,
                                              const std::string& name, Resources& resources);

    Template(std::unique_ptr<SceneObject> root, std::string source);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const SceneObject& GetRoot() const { return *_root; }
    const std::string& GetSource() const { return _source; }

private:
    std::unique_ptr<SceneObject> _root;
    std::string _source;
};

}  // namespace engine
