/*
 * Builds a detached object tree from template JSON in two passes. BuildNode makes the nodes depth
 * first, copying another template where a node names one, and queues component fields;
 * LoadPendingFields then sets them in queue order. A bad value is logged with its object's path
 * and skipped, while the rest still loads. Depth, object and copied-text caps are checked before
 * the objects concerned are made and go through Cut, which logs just the first cap hit in a Build.
 * The queue points into the caller's JSON, which must stay unchanged until Build returns.
 */
#include "engine/templates/TemplateLoader.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/JsonText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldTable.h"
#include "engine/templates/Template.h"
#include "engine/templates/TreeCopier.h"

namespace engine {
namespace {

// Keys that shape the tree; the node's own settings are those SceneObject declares.
constexpr std::array<std::string_view, 4> kStructureKeys{"components", "children", "template", "set"};

const FieldTable<SceneObject>& NodeFields() {
    return FieldsOf<SceneObject>();
}

bool IsNodeKey(std::string_view key) {
    return NodeFields().Find(key) ||
           std::find(kStructureKeys.begin(), kStructureKeys.end(), key) != kStructureKeys.end();
}

// Nodes being built on this thread, across the loads of nested templates (each runs inside the
// load that names it). A chain could never fit the depth cap past twice its depth, and the
// stack is kept to that.
constexpr int kMaxOpenNodes = 2 * Template::MaxDepth;
thread_local int g_openNodes = 0;
std::string NestedTooDeep() {
    return "templates nested inside one another past " + std::to_string(kMaxOpenNodes) +
           " open nodes: left out";
}

// Holds one count of g_openNodes for its lifetime, so any way out of BuildNode gives it back.
// Copying is disabled because a copy would decrement without having incremented.
struct OpenNode {
    OpenNode() { ++g_openNodes; }
    ~OpenNode() { --g_openNodes; }
    OpenNode(const OpenNode&) = delete;
    OpenNode& operator=(const OpenNode&) = delete;
};

}  // namespace

TemplateLoader::TemplateLoader(Resources& resources, const ComponentRegistry& registry, std::string source)
    : _resources(resources), _registry(registry), _source(std::move(source)) {}

void TemplateLoader::Report(const std::string& objectPath, const std::string& field,
                            const std::string& problem) const {
    std::string line = _source + ": " + objectPath + ": ";
    if (!field.empty()) line += field + ": ";
    Log::Error(line + problem);
}

// Build sets _root just for the pending-field pass, so a lookup made while nodes are still being
// built does not see the unfinished tree. An empty path means the root itself.
SceneObject* TemplateLoader::FindObject(std::string_view path) const {
    if (!_root) return nullptr;
    return path.empty() ? _root : _root->FindChild(path);
}

std::unique_ptr<SceneObject> TemplateLoader::Build(const Json& json, const std::string& rootName) {
    _pending.clear();
    _extent = {};
    _stopped = false;
    _capReported = false;
    if (!json.is_object()) {
        Report(rootName, "", "a template must be a JSON object, got " + field_detail::Describe(json));
        return nullptr;
    }
    auto root = BuildNode(json, "", rootName, 1);
    // A root copy left out at a cap still gives a (cut) template, so the one line stays the only one.
    if (!root && _extent.Cut) root = SceneObject::Create(rootName);
    if (!root) return nullptr;
    // Fields once the whole tree stands, so references may point anywhere in it.
    _root = root.get();
    LoadPendingFields();
    _root = nullptr;
    // The entries hold raw pointers into the caller's JSON and into the tree about to be handed
    // over, so they are dropped before returning.
    _pending.clear();
    return root;
}

// Depth leaves out one branch but does not mark the extent as cut, so other templates may still
// nest this one. Spread marks it, which makes CopyNested refuse it later. Stop marks it and also
// ends the building of further nodes. Later caps in the same Build still take effect, but
// silently.
void TemplateLoader::Cut(const std::string& path, const std::string& field, const std::string& problem,
                         CapKind kind) {
    if (!_capReported) Report(path, field, problem);
    _capReported = true;
    if (kind != CapKind::Depth) _extent.Cut = true;
    if (kind == CapKind::Stop) _stopped = true;
}

// Charges the objects before they are made; a refusal charges nothing and stops the load. Reaching
// the cap exactly is allowed: with 99,999 taken, one more component fits, but a plain node, which
// needs 2, does not.
bool TemplateLoader::TakeObjects(size_t count, const std::string& path, const std::string& field) {
    if (_extent.Objects + count > Template::MaxObjects) {
        Cut(path, field,
            "more than " + std::to_string(Template::MaxObjects) +
                " objects (scene objects and components): the load stops here, the rest of the file left out",
            CapKind::Stop);
        return false;
    }
    _extent.Objects += count;
    return true;
}

std::unique_ptr<SceneObject> TemplateLoader::BuildNode(const Json& node, const std::string& parentPath,
                                                       const std::string& defaultName, int depth) {
    if (_stopped) return nullptr;
    auto pathOf = [&](const std::string& name) {
        return parentPath.empty() ? name : parentPath + "/" + name;
    };
    const auto nameIt = node.find("name");
    // Tested before OpenNode counts this node. A node at depth 100 is built and one at 101 is
    // refused. Depth is tested first, so a node past both caps is treated as a Depth cut.
    if (depth > Template::MaxDepth || g_openNodes >= kMaxOpenNodes) {
        const bool named = nameIt != node.end() && nameIt->is_string();
        const std::string here = pathOf(named ? nameIt->get<std::string>() : defaultName);
        if (depth > Template::MaxDepth)
            Cut(here, "", "more than " + std::to_string(Template::MaxDepth) + " objects deep: left out",
                CapKind::Depth);
        else
            Cut(here, "", NestedTooDeep(), CapKind::Spread);
        return nullptr;
    }
    // Stays open through the children and any nested load below, so the count follows the real
    // recursion on the stack.
    const OpenNode open;

    // The name is read before the rest: it places the node (and its errors) and may rename a copy.
    std::optional<std::string> name;
    if (nameIt != node.end()) {
        std::string text;
        // Error is shared by the codec calls, so it is cleared before each one; otherwise a
        // message from an earlier value could be reported for this one.
        Error.clear();
        if (FieldCodec<std::string>::Load(*nameIt, text, *this))
            name = std::move(text);
        else
            Report(pathOf(defaultName), "name", Error);
    }

    std::unique_ptr<SceneObject> object;
    if (const auto t = node.find("template"); t != node.end()) {
        // A node whose copy is refused is dropped with its children. The default name serves only
        // for the error path here: without a usable "name", the copy keeps the name of the nested
        // root.
        object = CopyNested(*t, pathOf(name.value_or(defaultName)), depth);
        if (!object) return nullptr;
        if (name) object->SetName(*name);
    } else {
        const std::string here = pathOf(name.value_or(defaultName));
        if (!TakeObjects(2, here, "")) return nullptr;  // the object and its transform
        _extent.Depth = std::max(_extent.Depth, depth);
        object = SceneObject::Create(name.value_or(defaultName));
    }
    // Worked out again from the object, since an unnamed copy brings its own name and the paths of
    // the children build on it.
    const std::string path = pathOf(object->GetName());

    for (const auto& [key, value] : node.items())
        if (!IsNodeKey(key)) Report(path, key, "unknown key");

    ApplySettings(node, *object, path);
    // Components are added before overrides are matched, so "set" can reach one listed on this
    // same node as well as one that came with a copy. The queue keeps this order, so where both
    // give the same field, the value in "set" is loaded last and wins.
    if (const auto it = node.find("components"); it != node.end()) AddComponents(*it, *object, path);
    if (const auto it = node.find("set"); it != node.end()) AddOverrides(*it, *object, path);
    if (const auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Report(path, "children", "expected a list, got " + field_detail::Describe(*it));
        } else {
            for (const Json& child : *it) {
                if (_stopped) break;
                if (!child.is_object()) {
                    Report(path, "children",
                           "a child must be an object, got " + field_detail::Describe(child));
                    continue;
                }
                // The child's subtree is complete before it is attached. A null child is skipped
                // and its siblings still follow, unless the load has stopped.
                if (auto c = BuildNode(child, path, "SceneObject", depth + 1)) object->AddChild(std::move(c));
            }
        }
    }
    return object;
}

std::unique_ptr<SceneObject> TemplateLoader::CopyNested(const Json& t, const std::string& here, int depth) {
    if (!t.is_string()) {
        Report(here, "template", "expected a resource path, got " + field_detail::Describe(t));
        return nullptr;
    }
    const auto& ref = t.get_ref<const Json::string_t&>();
    if (!Resources::IsSafePath(ref)) {
        Report(here, "template", "unsafe resource path " + JsonText::Preview(t));
        return nullptr;
    }
    // Asked before Load: if A names B and B names A, the second request for A arrives while A is
    // still loading, and is reported here instead of recursing.
    if (_resources.IsLoading<Template>(ref)) {
        Report(here, "template", "nesting cycle through \"" + ref + "\"");
        return nullptr;
    }
    // The nested load opens at least its root node on top of the ones open here.
    if (g_openNodes >= kMaxOpenNodes) {
        Cut(here, "template", NestedTooDeep(), CapKind::Spread);
        return nullptr;
    }
    const auto nested = _resources.Load<Template>(ref);
    if (!nested) {
        Report(here, "template", "cannot load template \"" + ref + "\"");
        return nullptr;
    }
    const Template::Extent& e = nested->GetExtent();
    if (e.Cut) {
        _extent.Cut = true;  // reported once, where the cap was reached; this one is cut with it
        return nullptr;
    }
    // The copy's root takes this node's place, hence depth - 1. At depth 98, a template 3 objects
    // deep reaches 97 + 3 = 100 and fits; one 4 deep would reach 101 and is left out whole.
    if (depth - 1 + e.Depth > Template::MaxDepth) {
        Cut(here, "template",
            "\"" + ref + "\" is " + std::to_string(e.Depth) +
                " objects deep: here it would pass the cap of " + std::to_string(Template::MaxDepth) +
                ": left out",
            CapKind::Depth);
        return nullptr;
    }
    // Each copy is charged in full, even when the same template is named again, because the total
    // measures what is copied and not what is read.
    if (_extent.Bytes + e.Bytes > Template::MaxCopiedBytes) {
        Cut(here, "template",
            "nested templates bring in more than " + std::to_string(Template::MaxCopiedBytes) +
                " bytes of template text: the load stops here, the rest of the file left out",
            CapKind::Stop);
        return nullptr;
    }
    // The last check that can refuse, so Bytes and Depth below change only for a copy that is
    // really made. No cap is passed to the copier, as its objects are already charged here.
    if (!TakeObjects(e.Objects, here, "template")) return nullptr;
    _extent.Bytes += e.Bytes;
    _extent.Depth = std::max(_extent.Depth, depth - 1 + e.Depth);
    return TreeCopier(_registry).Copy(nested->GetRoot());
}

// Goes through the declared settings and not the JSON keys, so they apply in the table's order
// whatever the file's order is. Unlike component fields they are set at once, before the node's
// children exist.
void TemplateLoader::ApplySettings(const Json& node, SceneObject& object, const std::string& path) {
    for (const FieldEntry& setting : NodeFields().GetEntries()) {
        if (setting.Name == "name") continue;  // read in BuildNode
        const auto it = node.find(setting.Name);
        if (it == node.end()) continue;
        Error.clear();
        if (!setting.Load(&object, *it, *this)) Report(path, setting.Name, Error);
    }
}

void TemplateLoader::AddComponents(const Json& list, SceneObject& object, const std::string& path) {
    if (!list.is_array()) {
        Report(path, "components", "expected a list, got " + field_detail::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        const auto type = entry.is_object() ? entry.find("type") : entry.end();
        // The tests run in this order so that an entry that is not an object is never searched,
        // and a missing type is never dereferenced.
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
            Report(path, where, "expected {\"type\": name, ...}, got " + field_detail::Describe(entry));
            continue;
        }
        const auto& typeName = type->get_ref<const Json::string_t&>();
        const ComponentRegistry::TypeInfo* info = _registry.Find(typeName);
        if (!info) {
            Report(path, where, "unknown component type \"" + typeName + "\"");
            continue;
        }
        // Returns instead of going on to the next entry, because a refusal here has stopped the
        // whole load. Components already added stay and still get their fields.
        if (!TakeObjects(1, path, where)) return;
        std::unique_ptr<Component> made = info->Create();
        if (const auto e = entry.find("enabled"); e != entry.end()) {
            if (e->is_boolean())
                made->SetEnabled(e->get<bool>());
            else
                Report(path, typeName + ".enabled",
                       "expected true or false, got " + field_detail::Describe(*e));
        }
        Component& added = object.AddComponent(std::move(made));
        // The flag makes the later pass skip "type" and "enabled", which were used up here.
        _pending.push_back(Pending{&added, info, &entry, path, true});
    }
}

void TemplateLoader::AddOverrides(const Json& set, SceneObject& object, const std::string& path) {
    if (!set.is_object()) {
        Report(path, "set", "expected {\"Type\": {fields}}, got " + field_detail::Describe(set));
        return;
    }
    for (const auto& [typeName, fields] : set.items()) {
        const ComponentRegistry::TypeInfo* info = _registry.Find(typeName);
        if (!info) {
            Report(path, "set." + typeName, "unknown component type \"" + typeName + "\"");
            continue;
        }
        Component* target = nullptr;
        // The first match in component order is taken, so when an object holds two components of a
        // type, an override reaches the first one.
        for (const auto& c : object.GetAllComponents())
            if (info->IsInstance(*c)) {
                target = c.get();
                break;
            }
        if (!target) {
            Report(path, "set." + typeName, "no " + typeName + " on this object");
            continue;
        }
        if (!fields.is_object()) {
            Report(path, "set." + typeName, "expected {field: value}, got " + field_detail::Describe(fields));
            continue;
        }
        // No keys are skipped for an override: "type" or "enabled" inside "set" is looked up as an
        // ordinary field of the component.
        _pending.push_back(Pending{target, info, &fields, path, false});
    }
}

void TemplateLoader::LoadPendingFields() {
    for (const Pending& p : _pending) {
        for (const auto& [key, value] : p.Fields->items()) {
            if (p.SkipEntryKeys && (key == "type" || key == "enabled")) continue;
            const std::string field = p.Type->GetName() + "." + key;
            const FieldEntry* entry = p.Type->FindField(key);
            if (!entry) {
                Report(p.ObjectPath, field, "unknown field");
                continue;
            }
            Error.clear();
            // A value that fails to load is reported on its own, and the component's remaining
            // fields are still tried.
            if (!p.Type->LoadField(*p.Target, *entry, value, *this)) Report(p.ObjectPath, field, Error);
        }
    }
}

}  // namespace engine
