/*
 * Moves a hero round a ring of rooms and keeps a count of the hops. The button, the space key and
 * a tap on the hero all lead to Hop, which picks the next room, starts the tweens, plays the sound
 * and refreshes the counter. References and numbers come from the template through DeclareFields;
 * an unset reference skips its part of the work. The stored room may lie outside the list, so it
 * goes through RoomIndex before it is used as an index.
 */
#include "app/DemoDirector.h"

#include <climits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace roomhop {

// Ties the names used in the template to the members. Room and hops are among them, so a template
// can set where the count and the hero start.
void DemoDirector::DeclareFields(engine::FieldTable<DemoDirector>& f) {
    f.Field("hero", &DemoDirector::_hero)
        .Field("heroLook", &DemoDirector::_heroLook)
        .Field("rooms", &DemoDirector::_rooms)
        .Field("counter", &DemoDirector::_counter)
        .Field("button", &DemoDirector::_button)
        .Field("sound", &DemoDirector::_sound)
        .Field("star", &DemoDirector::_star)
        .Field("hopSeconds", &DemoDirector::_hopSeconds)
        .Field("room", &DemoDirector::_room)
        .Field("hops", &DemoDirector::_hops);
}

void DemoDirector::OnCreate() {
    // Tied to this director: the button never calls it once the director is gone.
    if (engine::Button* button = _button.Get()) button->OnClickEvent.Connect(*this, [this] { Hop(); });
}

void DemoDirector::OnFirstFrame() {
    engine::TweenManager& tweens = GetEngine().GetTweens();
    // A full turn ends at the angle it began with, and linear easing keeps the speed even, so the
    // endless loop shows no seam.
    if (engine::Transform* star = _star.Get())
        tweens.LocalRotate(*star, {0, 0, -360}, 4, engine::TweenManager::RotateMode::Beyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1);
    if (!_rooms.empty()) _room = RoomIndex(_room);
    if (engine::Transform* hero = _hero.Get(); hero && !_rooms.empty())
        if (engine::Transform* spot = _rooms[static_cast<size_t>(_room)].Get())
            hero->SetPosition(spot->GetPosition());
    ShowCount();
}

int DemoDirector::RoomIndex(int64_t room) const {
    // Any number a template gives (negative, the largest) is one of the rooms, counted round.
    const int64_t count = static_cast<int64_t>(_rooms.size());
    // The remainder keeps the sign of the room, so the count is added and reduced again: with 3
    // rooms, -1 gives -1, then 2. An empty list would divide by zero, so callers test for it
    // first.
    return static_cast<int>((room % count + count) % count);
}

void DemoDirector::OnAppQuit() {
    engine::Log::Info("demo: " + std::to_string(_hops) + " hops this run");
}

void DemoDirector::OnFrame() {
    if (GetEngine().GetInput().GetKeyDown(engine::Input::Key::Space)) Hop();
}

void DemoDirector::OnPointerClick(const engine::PointerEvent&) {
    Hop();  // a tap on the hero itself
}

void DemoDirector::Hop() {
    engine::Transform* hero = _hero.Get();
    if (!hero || _rooms.empty()) return;
    // Reduced before adding one, in 64 bits, so even the largest int cannot overflow. With 4
    // rooms, room 3 goes to 4 and round to 0.
    _room = RoomIndex(int64_t{RoomIndex(_room)} + 1);
    engine::Transform* spot = _rooms[static_cast<size_t>(_room)].Get();
    // The room has already moved on, so the next hop goes past a missing spot.
    if (!spot) return;
    // Stops at the largest int, as signed overflow is undefined.
    if (_hops < INT_MAX) ++_hops;
    const glm::vec3 to = spot->GetPosition();
    // The hero faces where it goes: its picture looks right, so a move to the left mirrors it.
    if (engine::SpriteRenderer* look = _heroLook.Get(); look && to.x != hero->GetPosition().x)
        look->SetFlipX(to.x < hero->GetPosition().x);
    engine::TweenManager& tweens = GetEngine().GetTweens();
    // Ends the tweens of an unfinished hop first; otherwise two moves would pull at the same
    // position.
    tweens.Kill(*hero, true);
    tweens.Move(*hero, to, _hopSeconds).SetEase(engine::Ease::InOutCubic);
    tweens.PunchScale(*hero, {0.15f, -0.15f, 0}, _hopSeconds, 6);
    if (engine::AudioSource* sound = _sound.Get()) sound->PlayOneShot(sound->GetClip());
    ShowCount();
}

void DemoDirector::ShowCount() {
    if (engine::Text* counter = _counter.Get())
        counter->SetText("Hops: <color=#FFD54A>" + std::to_string(_hops) + "</color>");
}

}  // namespace roomhop
