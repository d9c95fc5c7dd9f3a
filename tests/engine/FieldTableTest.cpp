#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

enum class Mood { Calm, Angry };

struct Waypoint {
    std::string Label;
    glm::vec2 At{0};
    Ref<SceneObject> Marker;
    static void DeclareFields(FieldTable<Waypoint>& f) {
        f.Field("Label", &Waypoint::Label).Field("At", &Waypoint::At).Field("Marker", &Waypoint::Marker);
    }
};

}  // namespace

template <>
struct engine::EnumNames<Mood> {
    static constexpr std::array<EnumName<Mood>, 2> Values{{{"Calm", Mood::Calm}, {"Angry", Mood::Angry}}};
};

namespace {

class Walker : public Component {
public:
    static void DeclareFields(FieldTable<Walker>& f) {
        f.Field("_speed", &Walker::_speed)
            .Field("_steps", &Walker::_steps)
            .Field("_mood", &Walker::_mood)
            .Field("_tint", &Walker::_tint)
            .Field("_turn", &Walker::_turn)
            .Field("_route", &Walker::_route)
            .Field("_target", &Walker::_target);
    }
    float _speed = 1;
    int _steps = 0;
    Mood _mood = Mood::Calm;
    Color _tint;
    glm::quat _turn{1, 0, 0, 0};
    std::vector<Waypoint> _route;
    Ref<Transform> _target;
};

// Loads fields against a small detached tree.
class TreeContext : public FieldLoadContext {
public:
    TreeContext(SceneObject& root, const ComponentRegistry& registry) : _root(root), _registry(registry) {}
    SceneObject* FindObject(std::string_view path) const override {
        return path.empty() ? &_root : _root.FindChild(path);
    }
    const ComponentRegistry* GetRegistry() const override { return &_registry; }
    Resources* GetResources() const override { return nullptr; }

private:
    SceneObject& _root;
    const ComponentRegistry& _registry;
};

TEST(FieldTableTest, LoadsEachKindAndRejectsWrongTypes) {
    ComponentRegistry registry;
    registry.Register<Walker>("Walker");
    auto root = SceneObject::Create("Root");
    root->AddChild(SceneObject::Create("Goal"));
    auto& w = root->AddComponent<Walker>();
    const auto* type = registry.Find("Walker");
    ASSERT_NE(type, nullptr);
    TreeContext ctx(*root, registry);
    auto load = [&](const char* field, const Json& value) {
        return type->LoadField(w, *type->FindField(field), value, ctx);
    };
    EXPECT_TRUE(load("_speed", 2.5));
    EXPECT_TRUE(load("_steps", 3.0));
    EXPECT_TRUE(load("_mood", "Angry"));
    EXPECT_TRUE(load("_tint", "#ff000080"));
    EXPECT_TRUE(load("_turn", Json::array({0, 0, 90})));
    EXPECT_TRUE(load("_target", Json{{"ref", "Goal"}}));
    EXPECT_TRUE(load("_route", Json::parse(R"([{"Label": "a", "At": [1, 2], "Marker": {"ref": ""}}])")));
    EXPECT_EQ(w._speed, 2.5f);
    EXPECT_EQ(w._steps, 3);
    EXPECT_EQ(w._mood, Mood::Angry);
    EXPECT_NEAR(w._tint.A, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(Transform::QuatToEuler(w._turn).z, 90, 1e-3);
    EXPECT_EQ(w._target.Get(), &root->FindChild("Goal")->GetTransform());
    ASSERT_EQ(w._route.size(), 1u);
    EXPECT_EQ(w._route[0].Marker.Get(), root.get());

    EXPECT_FALSE(load("_steps", "three"));
    EXPECT_FALSE(load("_steps", 2.5));
    EXPECT_FALSE(load("_mood", "Sleepy"));
    EXPECT_FALSE(load("_target", Json{{"ref", "Nowhere"}}));
    EXPECT_FALSE(load("_route", Json::parse(R"([{"Label": 4}])")));
    EXPECT_EQ(w._steps, 3);  // a rejected value leaves the field as it was
    EXPECT_EQ(w._route.size(), 1u);
}

}  // namespace
