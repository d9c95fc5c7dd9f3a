#pragma once
// The project's render layers by name: the fixed ones of Layers and the ones the game's look
// needs ("Outline": sprite outlines drawn behind the characters; "Effects": world effects the
// effects overlay draws above the windows, which the main camera leaves out). A camera's culling mask and an
// object's layer speak of them by number; templates and game code may look them up by name.
#include <string_view>

#include "engine/scene/SceneObject.h"

namespace engine {

struct LayerNames {
    static constexpr int Outline = 8;
    static constexpr int Effects = 9;

    // The layer of that name, or -1 when the project has none.
    static constexpr int NameToLayer(std::string_view name) {
        for (const Entry& e : kLayers)
            if (e.Name == name) return e.Layer;
        return -1;
    }
    // The name of a layer; empty for one the project does not name.
    static constexpr std::string_view LayerToName(int layer) {
        for (const Entry& e : kLayers)
            if (e.Layer == layer) return e.Name;
        return {};
    }

private:
    struct Entry {
        std::string_view Name;
        int Layer;
    };
    static constexpr Entry kLayers[] = {
        {"Default", Layers::Default},
        {"TransparentFX", 1},
        {"Ignore Raycast", Layers::IgnoreRaycast},
        {"Water", 4},
        {"UI", Layers::UI},
        {"Outline", Outline},
        {"Effects", Effects},
    };
};

}  // namespace engine
