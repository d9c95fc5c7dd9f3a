#pragma once
// Registers this folder's scene components by name, with the operations their templates bind.
namespace engine {
class ComponentRegistry;
}

namespace roomhop {

void RegisterCharacterComponents(engine::ComponentRegistry& registry);

}  // namespace roomhop
