#pragma once
// Registers the drawing components: Camera, SpriteRenderer, SortingGroup, TextLabel,
// TrailRenderer.

namespace engine {
class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
