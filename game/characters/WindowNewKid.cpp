/*
 * Celebrates a new child with a banner for its rarity, sounds, a picture and a timed fade that
 * closes the window. One Init flies the picture in from a given place; the other, for Rare and
 * Epic, sends _fakeKid spiralling from the baby to the centre and only then creates the picture.
 * The motion is chained through tween callbacks, which hold references and test them, since the
 * window or a picture may be gone by the time they run.
 */
#include "game/characters/WindowNewKid.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/tween/TweenManager.h"
#include "game/services/AudioManager.h"

namespace roomhop {
namespace {

using Rarity = Child::RarityType;

// The birth: the picture pops where the couple stands, flies in and shrinks away after
// BirthExtraWait + 1 seconds; the overlay stays up FadeDelay seconds after the last Init.
constexpr float BirthExtraWait = 1.5f;
constexpr float FadeDelay = 2.5f;
// In a reveal the picture arrives only after 0.35 + 0.8 = 1.15 seconds, so the overlay waits a
// second longer than at a birth.
constexpr float RevealFadeDelay = 3.5f;
constexpr float FadeDuration = 0.5f;

constexpr float PictureScale = 1.5f;  // of the kid template's own scale
constexpr float PopScale = 1.2f;
constexpr float PopDuration = 0.3f;
constexpr float FlyDuration = 0.4f;
constexpr float BobY = 2;
constexpr float BobDuration = 0.4f;
constexpr float VanishDuration = 0.5f;

constexpr float SpiralWait = 0.35f;
constexpr float SpiralAppear = 0.2f;
constexpr float SpiralDuration = 0.8f;
// One full turn and 160 degrees more, which is why the rotation is run with RotateMode::Beyond360.
constexpr float SpiralTurnDegrees = 520;

constexpr int LaughCount = 6;  // "toy_baby_laugh1" .. "toy_baby_laugh6"

void PlayClip(const std::string& id) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(id);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

engine::Transform* FirstChild(engine::Transform* t) {
    return t && t->GetChildCount() > 0 ? t->GetChild(0) : nullptr;
}

}  // namespace

void WindowNewKid::DeclareFields(engine::FieldTable<WindowNewKid>& f) {
    f.Field("_kidContainer", &WindowNewKid::_kidContainer)
        .Field("_usual", &WindowNewKid::_usual)
        .Field("_cool", &WindowNewKid::_cool)
        .Field("_super", &WindowNewKid::_super)
        .Field("_rare", &WindowNewKid::_rare)
        .Field("_ultraRare", &WindowNewKid::_ultraRare)
        .Field("_rootAnimation", &WindowNewKid::_rootAnimation)
        .Field("_center", &WindowNewKid::_center)
        .Field("_fakeKid", &WindowNewKid::_fakeKid)
        .Field("_canvasGroup", &WindowNewKid::_canvasGroup);
}

// A null child is logged and returns before StartFade, so the call neither changes the window nor
// sets it to close.
void WindowNewKid::Init(std::shared_ptr<const Child> data, const glm::vec3& place, bool has) {
    if (!data) {
        engine::Log::Error("WindowNewKid: a birth needs a child");
        return;
    }
    // `place` is a world position while the picture lives in the UI, hence the conversion. The
    // picture starts to shrink after 1.5 + 1 = 2.5 seconds, just when the overlay starts to fade,
    // and both take 0.5 seconds.
    CreateChild(*data, GetWorldToUi(place), BirthExtraWait);
    ShowBanner(data->Rarity());
    PlaySounds(data->Rarity(), has);
    StartFade(FadeDelay);
}

void WindowNewKid::Init(std::shared_ptr<const Child> data, engine::SceneObject* baby, bool has) {
    if (!data) {
        engine::Log::Error("WindowNewKid: a reveal needs a child");
        return;
    }
    // Has to run before FakeChildAppear: it switches _fakeKid off, which would hide a reveal
    // already begun.
    ShowBanner(data->Rarity());
    const Rarity rarity = data->Rarity();
    // The other rarities get banner, sounds and fade only, and their baby stays where it is.
    if (rarity == Rarity::Rare || rarity == Rarity::Epic) {
        // Read before the destruction, which waits for the end of the frame anyway.
        const glm::vec3 from =
            baby ? baby->GetTransform().GetPosition() : (_center ? _center->GetPosition() : glm::vec3(0));
        FakeChildAppear(data, from);
        if (baby) GetScene()->Destroy(*baby);
    }
    PlaySounds(rarity, has);
    StartFade(RevealFadeDelay);
}

engine::Ref<engine::SceneObject> WindowNewKid::BannerOf(Rarity rarity) const {
    switch (rarity) {
        case Rarity::Usual:
            return _usual;
        case Rarity::Cool:
            return _cool;
        case Rarity::Super:
            return _super;
        case Rarity::Rare:
            return _rare;
        case Rarity::Epic:
            return _ultraRare;
    }
    // Reached by a value outside the cases; SetActive ignores the empty reference, so no banner is
    // shown.
    return nullptr;
}

void WindowNewKid::ShowBanner(Rarity rarity) {
    // All go off first, so neither the last birth's banner nor a leftover _fakeKid stays up beside
    // the new banner.
    for (const auto& banner : {_usual, _cool, _super, _rare, _ultraRare, _fakeKid})
        SetActive(banner, false);
    const engine::Ref<engine::SceneObject> banner = BannerOf(rarity);
    SetActive(banner, true);
    // A banner's pop plays at its first frame; the window is hidden, not destroyed, between
    // births, so a banner shown before pops again here.
    if (engine::SceneObject* shown = banner.Get()) PopAgain(*shown);
}

// Rare and Epic start with a fanfare, and a laugh joins it if the child is new. The other rarities
// laugh whether or not the player had the child.
void WindowNewKid::PlaySounds(Rarity rarity, bool has) {
    if (rarity == Rarity::Epic || rarity == Rarity::Rare) {
        PlayClip(rarity == Rarity::Epic ? "epic_child" : "rare_child");
        // A child the player already had gets only its rarity's fanfare.
        if (has) return;
    }
    // Range is given 7 as its end, one past the last clip number.
    const int laugh = GetEngine().GetRandom().Range(1, LaughCount + 1);
    PlayClip("toy_baby_laugh" + std::to_string(laugh));
}

// A fade already running stops where it is: the overlay shows fully again and waits anew.
void WindowNewKid::StartFade(float delay) {
    if (!_canvasGroup) return;
    engine::TweenManager& tweens = GetEngine().GetTweens();
    // Without this an earlier fade would run on and close the window in the middle of the new
    // showing.
    tweens.Kill(*_canvasGroup);
    _canvasGroup->SetAlpha(1);
    // Left alone, a birth closes the window after 2.5 + 0.5 = 3 seconds and a reveal after 4;
    // another Init starts the wait again.
    const engine::Ref<WindowNewKid> self(this);
    tweens.Fade(*_canvasGroup, 0.0f, FadeDuration).SetDelay(delay).OnComplete([self] {
        if (self) self->Close();
    });
}

// Null, after a log entry, when the container or the picture is missing; both CreateChild
// overloads then return null and start no tween.
engine::SceneObject* WindowNewKid::MakePicture(const Child& child) {
    if (!_kidContainer) {
        engine::Log::Error("WindowNewKid: no kid container");
        return nullptr;
    }
    const auto model = child.GetChild2D(GetEngine().GetResources());
    if (!model) {
        engine::Log::Error("WindowNewKid: no picture for the child " + child.Id());
        return nullptr;
    }
    engine::SceneObject& picture =
        engine::Instantiate(*GetScene(), *model, engine::Placement::Under(_kidContainer->GetSceneObject()));
    engine::Transform& t = picture.GetTransform();
    // Only x is read, so the picture is scaled evenly: an x of 0.8 becomes 1.2 on all three axes.
    t.SetLocalScale(glm::vec3(t.GetLocalScale().x * PictureScale));
    return &picture;
}

// `scale` is the size to settle at: for 1.5 the picture swells to 1.8 and returns, 0.6 seconds in
// all. Vanish scales the same transform, so its delay has to outlast this.
void WindowNewKid::Pop(engine::Transform& picture, const glm::vec3& scale) {
    engine::TweenManager& tweens = GetEngine().GetTweens();
    const engine::Ref<engine::Transform> target(picture);
    tweens.Scale(picture, scale * PopScale, PopDuration).OnComplete([target, scale, &tweens] {
        if (target) tweens.Scale(*target, scale, PopDuration);
    });
}

// Destroys the picture once it has shrunk to 0, so a pointer returned by CreateChild must not be
// kept beyond that.
void WindowNewKid::Vanish(engine::SceneObject& picture, float extraWait) {
    const engine::Ref<engine::SceneObject> spent(picture);
    engine::Scene* scene = GetScene();
    GetEngine()
        .GetTweens()
        .Scale(picture.GetTransform(), 0.0f, VanishDuration)
        .SetDelay(extraWait + 1)
        .OnComplete([spent, scene] {
            if (spent) scene->Destroy(*spent);
        });
}

// Swings between the y it starts from and BobY, with -1 loops for no set end. It writes the
// position, so a flight has to be over before it starts.
void WindowNewKid::Bob(engine::Transform& picture) {
    GetEngine()
        .GetTweens()
        .LocalMoveY(picture, BobY, BobDuration)
        .SetLoops(-1, engine::Tween::LoopType::Yoyo);
}

// For a picture that appears at the centre: there is no flight to wait for, so the bobbing starts
// at once.
engine::SceneObject* WindowNewKid::CreateChild(const Child& child, float extraWait) {
    engine::SceneObject* picture = MakePicture(child);
    if (!picture) return nullptr;
    engine::Transform& t = picture->GetTransform();
    if (_center) t.SetPosition(_center->GetPosition());
    Bob(t);
    Pop(t, t.GetLocalScale());
    Vanish(*picture, extraWait);
    return picture;
}

engine::SceneObject* WindowNewKid::CreateChild(const Child& child, const glm::vec3& place, float extraWait) {
    engine::SceneObject* picture = MakePicture(child);
    if (!picture) return nullptr;
    engine::Transform& t = picture->GetTransform();
    t.SetPosition(place);
    Pop(t, t.GetLocalScale());
    Vanish(*picture, extraWait);
    // Without a centre the flight ends where it began, and the bobbing starts there.
    const glm::vec3 center = _center ? _center->GetPosition() : place;
    const engine::Ref<engine::Transform> target(t);
    const engine::Ref<WindowNewKid> self(this);
    GetEngine().GetTweens().Move(t, center, FlyDuration).OnComplete([self, target] {
        if (self && target) self->Bob(*target);
    });
    return picture;
}

// Expects a moving part as _fakeKid's first child and the picture as that part's first child.
// Where either is missing, its steps are skipped and the rest still runs.
void WindowNewKid::FakeChildAppear(std::shared_ptr<const Child> child, const glm::vec3& p) {
    if (!_fakeKid) return;
    engine::TweenManager& tweens = GetEngine().GetTweens();
    engine::Transform& root = _fakeKid->GetTransform();
    engine::Transform* mover = FirstChild(&root);
    engine::Transform* picture = FirstChild(mover);
    engine::CanvasGroup* group = _fakeKid->GetComponent<engine::CanvasGroup>();

    _fakeKid->SetActive(true);
    // Kept transparent, with its picture at scale 0, until the spiral fades and scales it in.
    if (group) group->SetAlpha(0);
    root.SetPosition(p);
    if (picture) picture->SetLocalScale(glm::vec3(0));
    // Tweens left from an earlier reveal would go on moving these parts away from the new start.
    tweens.Kill(root);
    if (mover) {
        tweens.Kill(*mover);
        mover->SetLocalPosition(glm::vec3(0));
    }

    const engine::Ref<WindowNewKid> self(this);
    const engine::Ref<engine::Transform> rootRef(root), moverRef(mover), pictureRef(picture);
    const engine::Ref<engine::CanvasGroup> groupRef(group);
    // Holds `child` by value, so the data lives until the picture is made at the end of the
    // spiral.
    const auto spiral = [self, child, rootRef, moverRef, pictureRef, groupRef] {
        if (!self || !rootRef) return;
        engine::TweenManager& tw = self->GetEngine().GetTweens();
        engine::Transform& r = *rootRef;
        if (groupRef) tw.Fade(*groupRef, 1.0f, SpiralAppear);
        const glm::vec3 center = self->_center ? self->_center->GetPosition() : r.GetPosition();
        // The moving part stays where it is on screen while the root jumps to the centre: its
        // local offset is then the spiral's radius, which the turn of the root sweeps round.
        if (moverRef) {
            // With the centre at x 0 and the start at x 300, the offset becomes 300 and then
            // shrinks to 0 while the root turns.
            moverRef->SetParent(r.GetParent(), true);
            r.SetPosition(center);
            moverRef->SetParent(&r, true);
            // FirstChild finds this part by its position, so it must be at index 0 again for the
            // next reveal.
            moverRef->SetAsFirstSibling();
        } else {
            r.SetPosition(center);
        }
        if (pictureRef) tw.Scale(*pictureRef, 1.0f, SpiralAppear);
        engine::Tween turn = tw.LocalRotate(r, glm::vec3(0, 0, SpiralTurnDegrees), SpiralDuration,
                                            engine::TweenManager::RotateMode::Beyond360)
                                 .SetEase(engine::Ease::InOutSine);
        // Swaps _fakeKid for the real picture, which pops up at the centre where the spiral ended.
        const auto arrive = [self, child] {
            if (!self) return;
            SetActive(self->_fakeKid, false);
            if (child) self->CreateChild(*child, BirthExtraWait);
        };
        // The turn and the move both last SpiralDuration; only one of them carries `arrive`, so a
        // single picture is made.
        if (moverRef)
            tw.LocalMove(*moverRef, glm::vec3(0), SpiralDuration)
                .SetEase(engine::Ease::InSine)
                .OnComplete(arrive);
        else
            turn.OnComplete(arrive);
    };
    // A tween of zero length serves as a timer: after 0.35 seconds it sets the root's scale to 1
    // and starts the spiral.
    tweens.Scale(root, 1.0f, 0).SetDelay(SpiralWait).OnComplete(spiral);
}

}  // namespace roomhop
