#pragma once
// What a declared field needs from its surroundings while it is loaded, copied or dumped:
// resolving references and assets by path, finding the copy of an object inside a copied tree,
// and writing references back as paths.
#include <string>
#include <string_view>

#include "engine/io/Json.h"

namespace engine {

class Object;
class SceneObject;
class ComponentRegistry;
class Resources;

class FieldLoadContext {
public:
    virtual ~FieldLoadContext() = default;
    // The object at `path` ("A/B") below the root of the tree being loaded; "" is the root itself.
    virtual SceneObject* FindObject(std::string_view path) const = 0;
    virtual const ComponentRegistry* GetRegistry() const = 0;
    virtual Resources* GetResources() const = 0;

    // Why the last field failed to load; the caller adds file, object and field to it.
    std::string Error;
    bool Fail(std::string message) {
        Error = std::move(message);
        return false;
    }
};

class FieldCopyContext {
public:
    virtual ~FieldCopyContext() = default;
    // The copy of `original` when it belongs to the copied tree; null when it lies outside (the
    // reference is kept as it is).
    virtual Object* FindCopy(const Object* original) const = 0;
};

class FieldDumpContext {
public:
    virtual ~FieldDumpContext() = default;
    // {"ref": path} for an object the dump can name; null when it cannot.
    virtual Json DumpObjectRef(const SceneObject& target) const = 0;
    // The resource path an asset was loaded from; empty when unknown.
    virtual std::string GetAssetPath(const void* asset) const = 0;
    virtual const ComponentRegistry* GetRegistry() const = 0;
};

}  // namespace engine
