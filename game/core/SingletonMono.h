#pragma once
// Base of the game's scene singletons (AudioManager, TimeManager). The same lookup and lifetime
// as Manager<T> (see Manager.h), with the template at "Singleton/<TypeName>Prefab", and its
// OnAwaken moves the object to the scene's roots so it can be kept across scene loads.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/core/SingletonSlot.h"

namespace roomhop {

template <class T>
class SingletonMono : public engine::Component {
public:
    static T* Instance() {
        static_assert(NamedSingleton<T>, "a singleton type states its TypeName");
        static const std::string path = "Singleton/" + std::string(T::TypeName) + "Prefab";
        return detail::LookUpInstance<SingletonMono, T>(path);
    }

    void Touch() {}

protected:
    void OnCreate() final {
        T& self = static_cast<T&>(*this);
        if (detail::RetireIfDuplicate<SingletonMono, T>(self)) return;
        Slot(GetEngine()).Instance = &self;
        detail::KeepRootAcrossLoads(GetSceneObject());
        OnAwaken();
    }
    // Detaches the object from any parent, so it stands at the roots and is kept across loads.
    virtual void OnAwaken() {
        engine::SceneObject& object = GetSceneObject();
        if (!object.GetParent()) return;
        object.SetParent(nullptr);
        detail::KeepRootAcrossLoads(object);
    }
    void OnAppQuit() override { Slot(GetEngine()).IsApplicationQuiting = true; }

private:
    static auto& Slot(const engine::EngineContext& engine) {
        return detail::SingletonSlot<SingletonMono, T>::For(engine);
    }
};

}  // namespace roomhop
