#pragma once
// Base of the game's controllers (the reminder controller): a scene component kept across scene
// loads from its creation, with three steps its owner runs in order: OnAwaken at creation, then
// Initialize and LateInitialize when the owner says. All three are empty here.
#include "engine/scene/Component.h"

namespace roomhop {

class Controller : public engine::Component {
public:
    void Initialize() { OnInitialize(); }
    void LateInitialize() { OnLateInitialize(); }

protected:
    void OnCreate() override;
    virtual void OnAwaken() {}
    virtual void OnInitialize() {}
    virtual void OnLateInitialize() {}
};

}  // namespace roomhop
