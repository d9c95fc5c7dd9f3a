#pragma once
// Runs the demo scene that roomhop shows until the game proper arrives: the hero stands in one
// of the tower's rooms; the Hop button (or the space key, or a tap on the hero) sends it to the
// next room with a tween, turned to face the way it goes, with a sound and a counter. A star
// spins for ever on a looping tween. The scene is assets/Demo/Demo.json. Its `room` may be any
// number: it is counted round the rooms.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
class Text;
class Button;
class AudioSource;
class SpriteRenderer;
template <class T>
class FieldTable;
}  // namespace engine

namespace roomhop {

class DemoDirector final : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<DemoDirector>& f);

    // Sends the hero to the next room.
    void Hop();
    int GetHops() const { return _hops; }
    int GetRoom() const { return _room; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPointerClick(const engine::PointerEvent& e) override;
    // Says how many hops the run made: what the demo would save, it logs.
    void OnAppQuit() override;

private:
    void ShowCount();
    // `room` as an index into _rooms (not empty).
    int RoomIndex(int64_t room) const;

    engine::Ref<engine::Transform> _hero;
    engine::Ref<engine::SpriteRenderer> _heroLook;
    std::vector<engine::Ref<engine::Transform>> _rooms;  // the spot the hero stands on in each room
    engine::Ref<engine::Text> _counter;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::AudioSource> _sound;
    engine::Ref<engine::Transform> _star;
    float _hopSeconds = 0.45f;

    int _room = 0;
    int _hops = 0;
};

}  // namespace roomhop
