#pragma once
// Registers the animation components by name: Animator.

namespace engine {
class ComponentRegistry;

void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
