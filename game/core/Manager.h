#pragma once
// Base of the game's manager services (GameMaster, WindowManager, AnalyticsWrapper). Instance
// finds the one instance: the registered one, else an active one in the scene, else a copy of
// the template "Game/Prefabs/Singleton/<TypeName>Prefab", else a new scene object named after
// the type. It lives until the process (here: the engine) ends and survives scene loads; a
// duplicate destroys its whole object at creation. After the app quits Instance gives nothing.
//
//     class AnalyticsWrapper : public Manager<AnalyticsWrapper> {
//     public:
//         static constexpr std::string_view TypeName = "AnalyticsWrapper";
//     };
#include <string>

#include "engine/scene/Component.h"
#include "game/core/Paths.h"
#include "game/core/SingletonSlot.h"

namespace roomhop {

template <class T>
class Manager : public engine::Component {
public:
    static T* Instance() {
        static_assert(NamedSingleton<T>, "a manager type states its TypeName");
        static const std::string path =
            std::string(Paths::SingletonFolder) + std::string(T::TypeName) + "Prefab";
        return detail::LookUpInstance<Manager, T>(path);
    }
    // The registered instance of the running engine, or null; never creates one (for code that
    // the instance's own start runs, where Instance() could make a second one).
    static T* Registered() {
        engine::EngineContext* current = engine::EngineContext::CurrentOrNull();
        return current ? Slot(*current).Instance.Get() : nullptr;
    }
    // True while a registered instance exists; never creates one.
    static bool IsExist() { return Registered() != nullptr; }

    // Callers use Instance()->Touch() only to bring the instance into existence.
    virtual void Touch() {}

protected:
    // The creation hook: a duplicate goes; else this becomes the instance, stays across scene
    // loads and OnAwaken runs. Subclasses extend OnAwaken, not this.
    void OnCreate() final {
        T& self = static_cast<T&>(*this);
        if (detail::RetireIfDuplicate<Manager, T>(self)) return;
        Slot(GetEngine()).Instance = &self;
        detail::KeepRootAcrossLoads(GetSceneObject());
        OnAwaken();
    }
    virtual void OnAwaken() {}
    // The quit hook: from now on Instance gives nothing.
    void OnAppQuit() override { Slot(GetEngine()).IsApplicationQuiting = true; }

private:
    static auto& Slot(const engine::EngineContext& engine) {
        return detail::SingletonSlot<Manager, T>::For(engine);
    }
};

}  // namespace roomhop
