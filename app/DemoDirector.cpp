#include "app/DemoDirector.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace roomhop {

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
    if (engine::Button* button = _button.Get())
        _clickListener = button->OnClickEvent.AddListener([this] { Hop(); });
}

void DemoDirector::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->OnClickEvent.RemoveListener(_clickListener);
}

void DemoDirector::OnFirstFrame() {
    engine::TweenManager& tweens = GetEngine().GetTweens();
    if (engine::Transform* star = _star.Get())
        tweens.LocalRotate(*star, {0, 0, -360}, 4, engine::TweenManager::RotateMode::Beyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1);
    if (engine::Transform* hero = _hero.Get(); hero && !_rooms.empty() && _rooms[_room % _rooms.size()])
        hero->SetPosition(_rooms[_room % _rooms.size()].Get()->GetPosition());
    ShowCount();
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
    _room = (_room + 1) % static_cast<int>(_rooms.size());
    engine::Transform* spot = _rooms[_room].Get();
    if (!spot) return;
    ++_hops;
    const glm::vec3 to = spot->GetPosition();
    // The hero faces where it goes: its picture looks right, so a move to the left mirrors it.
    if (engine::SpriteRenderer* look = _heroLook.Get(); look && to.x != hero->GetPosition().x)
        look->SetFlipX(to.x < hero->GetPosition().x);
    engine::TweenManager& tweens = GetEngine().GetTweens();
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
