#pragma once
// The components the template fixtures under tests/data are written for. Shared by the template
// tests and the template fuzzer, whose seeds are those fixtures: both must load them alike.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace template_fixtures {

enum class DoorKind { Wooden, Iron };

struct DoorKey {
    std::string Label;
    engine::Ref<engine::SceneObject> Where;
    static void DeclareFields(engine::FieldTable<DoorKey>& f) {
        f.Field("Label", &DoorKey::Label).Field("Where", &DoorKey::Where);
    }
};

}  // namespace template_fixtures

template <>
struct engine::EnumNames<template_fixtures::DoorKind> {
    using Kind = template_fixtures::DoorKind;
    static constexpr std::array<EnumName<Kind>, 2> Values{{{"Wooden", Kind::Wooden}, {"Iron", Kind::Iron}}};
};

namespace template_fixtures {

class Lamp : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<Lamp>& f) {
        f.Field("Brightness", &Lamp::Brightness).Field("Tint", &Lamp::Tint);
    }
    float Brightness = 0;
    engine::Color Tint;
};

class Door : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<Door>& f) {
        f.Field("Width", &Door::Width)
            .Field("Kind", &Door::Kind)
            .Field("Hinge", &Door::Hinge)
            .Field("Other", &Door::Other)
            .Field("Light", &Door::Light)
            .Field("Keys", &Door::Keys)
            .Field("Note", &Door::Note);
    }
    int Width = 1;
    DoorKind Kind = DoorKind::Wooden;
    engine::Ref<engine::Transform> Hinge;
    engine::Ref<engine::SceneObject> Other;
    engine::Ref<Lamp> Light;
    std::vector<DoorKey> Keys;
    std::shared_ptr<const engine::TextAsset> Note;
    int Secret = 0;  // not declared: not copied

    // Where creation hooks are recorded (path, and whether the copy was attached), when set.
    static inline std::vector<std::string>* CreationLog = nullptr;

protected:
    // Creation runs once the whole copy is attached: references already point at attached objects.
    void OnCreate() override {
        if (!CreationLog) return;
        const bool attached = Hinge && Hinge->GetScene() && Other && Other->GetScene();
        CreationLog->push_back(GetSceneObject().GetPath() + (attached ? " attached" : " detached"));
    }
};

}  // namespace template_fixtures
