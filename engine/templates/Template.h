#pragma once
// A stored scene-object tree, loaded by resource path (a .json file) and instantiated.
// The loaded tree is a prototype: detached, outside any scene, no hooks ever run on it, and an
// instance never changes it. The file format is described in docs (templates) and TemplateLoader.h.
//
// Caps, far above any tree of ours, keep a hostile file (or a set of files nesting each other)
// from taking the stack or the memory; the loader leaves out what goes past one, with one line.
#include <array>
#include <cstddef>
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

    // Bytes of one template file.
    static constexpr size_t MaxFileBytes = size_t{4} << 20;
    // Objects on the longest path of a prototype, its root and its deepest leaf included.
    static constexpr int MaxDepth = 100;
    // Scene objects and components (transforms included) that one load, nested copies included,
    // or one instantiation may make.
    static constexpr size_t MaxObjects = 100'000;
    // Template text that the nested copies of one load may bring in: each copy counts its file
    // and, again, every copy inside it.
    static constexpr size_t MaxCopiedBytes = size_t{16} << 20;

    // What a prototype holds, for the caps above.
    struct Extent {
        int Depth = 1;
        size_t Objects = 0;
        size_t Bytes = 0;  // its file and every nested copy's Bytes
        bool Cut = false;  // the objects, copied-text or nesting cap left part of it out, here or in
                           // a template it names (reported once, where the cap was reached)
    };

    // Null after one error line when the file holds nothing usable.
    static std::shared_ptr<Template> LoadFromFile(const std::filesystem::path& file, Resources& resources);
    // From JSON already in memory; `source` names it in log lines, `name` is the default root name.
    static std::shared_ptr<Template> FromJson(const Json& json, const std::string& source,
                                              const std::string& name, Resources& resources);

    Template(std::unique_ptr<SceneObject> root, std::string source, const Extent& extent);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const SceneObject& GetRoot() const { return *_root; }
    const std::string& GetSource() const { return _source; }
    const Extent& GetExtent() const { return _extent; }

private:
    static std::shared_ptr<Template> Build(const Json& json, const std::string& source,
                                           const std::string& name, size_t textBytes, Resources& resources);

    std::unique_ptr<SceneObject> _root;
    std::string _source;
    Extent _extent;
};

}  // namespace engine
