#pragma once
// Field load/dump context for tests that read and write a component's fields outside a
// template: assets resolve through the engine's resources, object references resolve to nothing.
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldContext.h"

class AssetFieldContext final : public engine::FieldLoadContext, public engine::FieldDumpContext {
public:
    explicit AssetFieldContext(engine::Engine& engine) : _engine(engine) {}
    engine::SceneObject* FindObject(std::string_view) const override { return nullptr; }
    const engine::ComponentRegistry* GetRegistry() const override { return &_engine.GetRegistry(); }
    engine::Resources* GetResources() const override { return &_engine.GetResources(); }
    engine::Json DumpObjectRef(const engine::SceneObject&) const override { return nullptr; }
    std::string GetAssetPath(const void* asset) const override {
        return _engine.GetResources().GetPathOf(asset);
    }

private:
    engine::Engine& _engine;
};
