#pragma once
// Registers the drawing components: Camera, SpriteRenderer, SortingGroup, TextLabel.

namespace engine {
class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
