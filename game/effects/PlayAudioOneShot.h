#pragma once
// Plays the flies' buzz once each time it is enabled.
#include <string>
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace roomhop {

class PlayAudioOneShot : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<PlayAudioOneShot>& f);

protected:
    void OnEnable() override;

private:
    std::string Audio;  // kept for templates; the buzz is always the same sound
};

}  // namespace roomhop
