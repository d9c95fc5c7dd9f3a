#pragma once
// Registers this folder's scene components (WindowManager, WindowBase) by name; WindowBase
// exposes Close for the windows' close buttons.
namespace engine {
class ComponentRegistry;
}

namespace roomhop {

void RegisterWindowComponents(engine::ComponentRegistry& registry);

}  // namespace roomhop
