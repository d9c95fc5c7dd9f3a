#pragma once
// Registers this folder's scene components (Currency, CurrencyPanel) by name.
namespace engine {
class ComponentRegistry;
}

namespace roomhop {

void RegisterProgressComponents(engine::ComponentRegistry& registry);

}  // namespace roomhop
