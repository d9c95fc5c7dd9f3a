#pragma once
// Registers the audio components (AudioSource) by name.

namespace engine {
class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
