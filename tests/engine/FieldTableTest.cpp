/*
 * Test components declare their fields in tables, and the tests drive those tables through a
 * registry: JSON goes in with LoadField, comes out with DumpFields and moves between instances
 * with CopyFields. Small context classes stand in for the surroundings, resolving object
 * references while loading and giving empty answers while dumping or copying. A type must be
 * registered before its table can be found by name. The main rule checked is that a refused value
 * changes nothing.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

enum class Mood { Calm, Angry };

// A plain struct with its own table, which lets it be the element type of a list field and hold an
// object reference inside it.
struct Waypoint {
    std::string Label;
    glm::vec2 At{0};
    Ref<SceneObject> Marker;
    static void DeclareFields(FieldTable<Waypoint>& f) {
        f.Field("Label", &Waypoint::Label).Field("At", &Waypoint::At).Field("Marker", &Waypoint::Marker);
    }
};

}  // namespace

// A specialisation of an engine template can't be written inside the unnamed namespace, so that is
// closed here and reopened below. It comes before Walker, whose table needs the names for its Mood
// field.
template <>
struct engine::EnumNames<Mood> {
    static constexpr std::array<EnumName<Mood>, 2> Values{{{"Calm", Mood::Calm}, {"Angry", Mood::Angry}}};
};

namespace {

// The fields cover the value kinds under test: numbers of several widths, an enum, a colour, a
// rotation, vectors, lists and a reference. They are public so tests can read them directly.
class Walker : public Component {
public:
    static void DeclareFields(FieldTable<Walker>& f) {
        f.Field("_speed", &Walker::_speed)
            .Field("_steps", &Walker::_steps)
            .Field("_mood", &Walker::_mood)
            .Field("_tint", &Walker::_tint)
            .Field("_turn", &Walker::_turn)
            .Field("_route", &Walker::_route)
            .Field("_target", &Walker::_target)
            .Field("_on", &Walker::_on)
            .Field("_big", &Walker::_big)
            .Field("_small", &Walker::_small)
            .Field("_at", &Walker::_at)
            .Field("_counts", &Walker::_counts);
    }
    float _speed = 1;
    int _steps = 0;
    Mood _mood = Mood::Calm;
    Color _tint;
    // The identity rotation, with w first.
    glm::quat _turn{1, 0, 0, 0};
    std::vector<Waypoint> _route;
    Ref<Transform> _target;
    bool _on = false;
    int64_t _big = 0;
    uint8_t _small = 0;
    glm::vec3 _at{0};
    std::vector<int> _counts;
};

// A subclass keeps its base's fields and adds one behind a setter.
class Runner : public Walker {
public:
    static void DeclareFields(FieldTable<Runner>& f) {
        // Include brings in the base's fields under their own names. Pace goes through its getter
        // and setter instead of a member pointer, so the private value can be reached and the
        // setter's side effects happen on load.
        f.Include<Walker>().Property("Pace", &Runner::GetPace, &Runner::SetPace);
    }
    float GetPace() const { return _pace; }
    void SetPace(float pace) {
        _pace = pace;
        ++SetCount;
    }
    // Counts setter calls, which shows that loading went through SetPace and did so once.
    int SetCount = 0;

private:
    float _pace = 1;
};

// Loads fields against a small detached tree.
class TreeContext : public FieldLoadContext {
public:
    TreeContext(SceneObject& root, const ComponentRegistry& registry) : _root(root), _registry(registry) {}
    SceneObject* FindObject(std::string_view path) const override {
        // An empty path means the root itself; other paths are looked up below it, and null for an
        // unknown one makes the load fail. The context keeps references, so the root and the
        // registry must outlive it.
        return path.empty() ? &_root : _root.FindChild(path);
    }
    const ComponentRegistry* GetRegistry() const override { return &_registry; }
    Resources* GetResources() const override { return nullptr; }

private:
    SceneObject& _root;
    const ComponentRegistry& _registry;
};

class DumpNothing : public FieldDumpContext {
public:
    // References dump as null, which keeps the comparisons independent of any object path.
    Json DumpObjectRef(const SceneObject&) const override { return nullptr; }
    std::string GetAssetPath(const void*) const override { return {}; }
    const ComponentRegistry* GetRegistry() const override { return nullptr; }
};

class CopyNothing : public FieldCopyContext {
public:
    Object* FindCopy(const Object*) const override { return nullptr; }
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
        // The result of FindField is dereferenced unchecked, so the name passed in must be in
        // Walker's table.
        return type->LoadField(w, *type->FindField(field), value, ctx);
    };
    EXPECT_TRUE(load("_speed", 2.5));
    // A whole number written as a float is accepted for an int, while 2.5 is refused further down
    // rather than rounded.
    EXPECT_TRUE(load("_steps", 3.0));
    EXPECT_TRUE(load("_mood", "Angry"));
    EXPECT_TRUE(load("_tint", "#ff000080"));
    EXPECT_TRUE(load("_turn", Json::array({0, 0, 90})));
    // The path names an object, but the field wants a Transform, so the reference resolves to that
    // object's Transform.
    EXPECT_TRUE(load("_target", Json{{"ref", "Goal"}}));
    EXPECT_TRUE(load("_route", Json::parse(R"([{"Label": "a", "At": [1, 2], "Marker": {"ref": ""}}])")));
    EXPECT_EQ(w._speed, 2.5f);
    EXPECT_EQ(w._steps, 3);
    EXPECT_EQ(w._mood, Mood::Angry);
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(w._tint.A, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(Transform::QuatToEuler(w._turn).z, 90, 1e-3);
    EXPECT_EQ(w._target.Get(), &root->FindChild("Goal")->GetTransform());
    ASSERT_EQ(w._route.size(), 1u);
    EXPECT_EQ(w._route[0].Marker.Get(), root.get());

    EXPECT_FALSE(load("_steps", "three"));
    EXPECT_FALSE(load("_steps", 2.5));
    EXPECT_FALSE(load("_mood", "Sleepy"));
    EXPECT_FALSE(load("_target", Json{{"ref", "Nowhere"}}));
    // One bad member inside an element refuses the whole list, so the route loaded earlier keeps
    // its single waypoint.
    EXPECT_FALSE(load("_route", Json::parse(R"([{"Label": 4}])")));
    EXPECT_EQ(w._steps, 3);  // a rejected value leaves the field as it was
    EXPECT_EQ(w._route.size(), 1u);
}

// Each value either loads or is refused; a refused one leaves the field untouched.
TEST(FieldTableTest, AcceptsAndRefusesValuesByType) {
    ComponentRegistry registry;
    registry.Register<Walker>("Walker");
    auto root = SceneObject::Create("Root");
    auto& w = root->AddComponent<Walker>();
    const auto* type = registry.Find("Walker");
    TreeContext ctx(*root, registry);
    struct Case {
        const char* Field;
        // JSON text, so a string value carries its own escaped quotes: "1" here is the number 1,
        // not a string.
        const char* Value;
        bool Ok;
    };
    // Several rows sit on numeric limits. 4294967296 is 2^32 and 2147483648.0 is one above the
    // largest int; 9.3e18 is above the int64 limit of about 9.22e18, and 1e300 is too big for a
    // float. 9007199254740993 is 2^53 + 1, which a double can't hold, so it arrives intact only if
    // it is never converted to one.
    const Case cases[] = {
        {"_on", "true", true},
        {"_on", "1", false},
        {"_steps", "-7", true},
        {"_steps", "4294967296", false},
        {"_big", "9007199254740993", true},
        {"_small", "255", true},
        {"_small", "256", false},
        {"_small", "-1", false},
        {"_speed", "\"fast\"", false},
        {"_speed", "1e300", false},
        {"_steps", "2147483648.0", false},
        {"_big", "9.3e18", false},
        {"_mood", "0", false},
        {"_tint", "[1, 0.5, 0]", true},
        {"_tint", "[1, 0.5]", false},
        {"_tint", "\"#12345\"", false},
        {"_tint", "\"#zz0000\"", false},
        {"_at", "[1, 2]", true},
        {"_at", "[1, 2, 3, 4]", false},
        {"_at", "[1, \"2\", 3]", false},
        {"_counts", "[1, 2, 3]", true},
        {"_counts", "[1, 2.5]", false},
        {"_counts", "{}", false},
        {"_target", "null", true},
        {"_target", "\"Goal\"", false},
        {"_target", "{\"ref\": \"\", \"component\": \"Nope\"}", false},
    };
    for (const Case& c : cases) {
        // Accepted values stay in the component from row to row, so a refusal is compared with a
        // dump taken just before it, not with the defaults. The dump covers all fields, so a
        // change to a neighbouring one would show too.
        const Json before = type->DumpFields(w, DumpNothing());
        const bool ok = type->LoadField(w, *type->FindField(c.Field), Json::parse(c.Value), ctx);
        EXPECT_EQ(ok, c.Ok) << c.Field << " = " << c.Value;
        if (!ok) {
            EXPECT_EQ(type->DumpFields(w, DumpNothing()), before) << c.Field << " = " << c.Value;
            EXPECT_FALSE(ctx.Error.empty());
        }
    }
    EXPECT_EQ(w._big, 9007199254740993);
    // Two numbers fill x and y of the three-part vector and z ends up 0. The longer and mixed
    // arrays that followed left no trace.
    EXPECT_EQ(w._at, glm::vec3(1, 2, 0));
}

TEST(FieldTableTest, IncludedAndPropertyFieldsLoadDumpAndCopy) {
    ComponentRegistry registry;
    registry.Register<Runner>("Runner");
    auto root = SceneObject::Create("Root");
    auto& r = root->AddComponent<Runner>();
    const auto* type = registry.Find("Runner");
    // Finding a Walker field through Runner's type shows that Include worked; Walker itself isn't
    // registered here.
    ASSERT_NE(type->FindField("_speed"), nullptr);
    TreeContext ctx(*root, registry);
    EXPECT_TRUE(type->LoadField(r, *type->FindField("Pace"), 3, ctx));
    EXPECT_TRUE(type->LoadField(r, *type->FindField("_mood"), "Angry", ctx));
    EXPECT_TRUE(type->LoadField(r, *type->FindField("_turn"), Json::array({0, 30, 0}), ctx));
    EXPECT_EQ(r.GetPace(), 3);
    EXPECT_EQ(r.SetCount, 1);

    const Json dumped = type->DumpFields(r, DumpNothing());
    EXPECT_EQ(dumped["Pace"], 3.0);
    EXPECT_EQ(dumped["_mood"], "Angry");
    // The rotation is stored as a quaternion but dumped as Euler angles in degrees, the form it
    // was loaded in, so index 1 is the turn about Y.
    EXPECT_NEAR(dumped["_turn"][1].get<float>(), 30, 1e-3);
    EXPECT_EQ(dumped["_tint"], Json::array({1.0, 1.0, 1.0, 1.0}));
    EXPECT_TRUE(dumped["_target"].is_null());

    auto other = SceneObject::Create("Other");
    auto& copy = other->AddComponent<Runner>();
    // The private pace and the inherited mood both reach the second object, although it was never
    // loaded from JSON.
    type->CopyFields(r, copy, CopyNothing());
    EXPECT_EQ(copy.GetPace(), 3);
    EXPECT_EQ(copy._mood, Mood::Angry);
}

}  // namespace
