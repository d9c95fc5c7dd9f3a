/*
 * Exercises the helpers for numbers, text, random choice, hierarchies, aiming and file listing
 * against results worked out by hand. Helpers that need a running engine use the fixture, which
 * builds a new seeded engine for each test; the others run as plain tests without one. Random
 * picks are checked by running a second generator with the same seed beside the engine's, so the
 * number and order of draws matter. Hierarchy tests hold Refs to see when objects die, and the
 * file test builds and removes its own directory tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/util/Utils.h"

using namespace roomhop;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;

namespace {

class UtilsTest : public ::testing::Test {
protected:
    static engine::EngineSettings Settings() {
        engine::EngineSettings s;
        // A fixed seed lets a test build its own Random(1234) and predict what the shared
        // generator gives next.
        s.Seed = 1234;
        s.DataFolder = std::filesystem::temp_directory_path() / "roomhop-utils-test";
        return s;
    }
    engine::Engine engine{Settings()};
    engine::Scene& scene = engine.GetScene();
};

TEST(UtilsNumbersTest, RoundToHalfGoesToNearestHalfTiesToEven) {
    // The expected values follow from doubling, rounding to a whole number with ties to even, and
    // halving: 0.75 goes to 1.5, 2 and then 1.0, while 1.25 goes to 2.5, 2 and also 1.0.
    const std::array<std::pair<double, double>, 14> cases = {{
        {0.25, 0.0},
        {0.75, 1.0},
        {1.25, 1.0},
        {1.75, 2.0},
        {2.6, 2.5},
        {-0.75, -1.0},
        {-1.25, -1.0},
        {-0.3, -0.5},
        {3.0, 3.0},
        {0.5, 0.5},
        {0.24, 0.0},
        {0.26, 0.5},
        // Twice this is the double just below 0.5: it rounds down, not up to 0.5.
        {0.24999999999999997, 0.0},
        {1e300, 1e300},
    }};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Utils::RoundToHalf(in, 3), out) << in;
    EXPECT_TRUE(std::isnan(Utils::RoundToHalf(std::nan(""))));
}

TEST(UtilsTextTest, Base64MatchesTheStandardAndRoundTripsAnyText) {
    // Covers each padding length: one leftover byte gives two padding signs, two give one, and a
    // multiple of three gives none.
    const std::array<std::pair<std::string, std::string>, 6> vectors = {{
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"\xC3\xA9t\xC3\xA9", "w6l0w6k="},  // "été"
    }};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Utils::Base64Encode(plain), encoded);
        EXPECT_EQ(Utils::Base64Decode(encoded), plain);
    }
    const std::string mixed =
        "Room \xD0\x9A\xD0\xBE\xD0\xBC\xD0\xBD\xD0\xB0\xD1\x82\xD0\xB0 \xE4\xB8\x96\xE7\x95\x8C "
        "\xF0\x9F\x8E\x89";
    EXPECT_EQ(Utils::Base64Decode(Utils::Base64Encode(mixed)), mixed);
    // Bytes that are not UTF-8 come back as replacement characters, in both directions.
    EXPECT_EQ(Utils::Base64Decode("/w=="), "\xEF\xBF\xBD");
    EXPECT_EQ(Utils::Base64Encode("a\xFF"), Utils::Base64Encode("a\xEF\xBF\xBD"));
    // These are the first two bytes of a three-byte character; the cut-off sequence becomes one
    // replacement character, not one for each byte.
    EXPECT_EQ(Utils::Base64Decode(Utils::Base64Encode("\xE4\xB8")), "\xEF\xBF\xBD");
}

TEST(UtilsTextTest, InvalidBase64Raises) {
    // Three or nine signs do not fill groups of four, padding may stand only at the very end and
    // at most twice, and spaces, line breaks and signs outside the alphabet are refused too.
    for (const char* bad :
         {"Zg=", "Z===", "====", "Zg==Zg==", "Zm9v\n", "Zm 9", "Zm9*", "=Zm9", "Zg=a", "Zm9vYmFy="})
        EXPECT_THROW(Utils::Base64Decode(bad), std::invalid_argument) << bad;
}

TEST(UtilsTextTest, BuildSymbolsDoNothing) {
    Utils::AddSybmols("CHEATS");
    EXPECT_FALSE(Utils::HasSybmols("CHEATS"));
    Utils::RemoveSymbol("CHEATS");
    EXPECT_FALSE(Utils::HasSybmols(""));
}

TEST_F(UtilsTest, RandomElementDrawsFromTheSharedGenerator) {
    const std::vector<std::string> list = {"a", "b", "c", "d", "e"};
    // Runs in step with the engine's generator, so a pick must cost exactly one Range draw with
    // the upper bound left out: Range(0, 5) covers indices 0 to 4. An extra draw would shift the
    // later picks.
    engine::Random expected(1234);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Utils::RandomElement(list), list[static_cast<size_t>(expected.Range(0, 5))]);
    const std::array<int, 3> fixed = {7, 8, 9};
    EXPECT_EQ(Utils::RandomElement(fixed), fixed[static_cast<size_t>(expected.Range(0, 3))]);
    EXPECT_THROW(Utils::RandomElement(std::vector<int>{}), std::out_of_range);
}

TEST_F(UtilsTest, DefaultRandomElementOfNothingDrawsNothing) {
    const std::vector<int>* none = nullptr;
    const std::vector<int> empty;
    EXPECT_EQ(Utils::DefaultRandomElement(none, 42), 42);
    EXPECT_EQ(Utils::DefaultRandomElement(empty, 43), 43);
    EXPECT_EQ(Utils::DefaultRandomElement(&empty, 44), 44);
    // The shared sequence is where a fresh generator with the same seed starts.
    engine::Random fresh(1234);
    EXPECT_EQ(engine.GetRandom().NextUInt(), fresh.NextUInt());
    const std::vector<int> one = {5};
    EXPECT_EQ(Utils::DefaultRandomElement(one, 0), 5);
}

TEST_F(UtilsTest, ShuffleListReachesEveryOrderAndLeavesTheSharedGeneratorAlone) {
    std::vector<int> none;
    std::vector<int> single = {9};
    Utils::ShuffleList(none);
    Utils::ShuffleList(single);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(single, std::vector<int>{9});

    // A shuffle that never leaves an element in place, or misses the last slot, reaches only
    // some of the six orders of three.
    std::map<std::vector<int>, int> seen;
    // With 600 rounds and six orders, each order should turn up about 100 times, so a missing one
    // points to the algorithm and not to chance.
    for (int i = 0; i < 600; ++i) {
        std::vector<int> three = {1, 2, 3};
        Utils::ShuffleList(three);
        ++seen[three];
    }
    EXPECT_EQ(seen.size(), 6u);

    std::vector<std::string> words = {"a", "b", "c", "d", "e", "f", "g"};
    Utils::ShuffleList(words);
    std::ranges::sort(words);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));

    // Equal first numbers mean that none of the shuffles above drew from the shared generator.
    engine::Random fresh(1234);
    EXPECT_EQ(engine.GetRandom().NextUInt(), fresh.NextUInt());
}

TEST(UtilsListTest, ToArraySaveReferencesKeepsTheSameElements) {
    const std::vector<std::shared_ptr<int>> list = {std::make_shared<int>(1), nullptr,
                                                    std::make_shared<int>(3)};
    const auto copy = Utils::ToArraySaveReferences(list);
    ASSERT_EQ(copy.size(), 3u);
    // Comparing raw addresses shows that the elements are shared, not cloned, and that the null
    // keeps its place.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(copy[i].get(), list[i].get());
}

TEST_F(UtilsTest, ClearChildObjectsDestroysDirectChildrenAtFrameEnd) {
    struct Case {
        const char* name;
        std::function<void(Transform&, Transform& keep)> clear;
        bool keepsOne;
    };
    const std::vector<Case> cases = {
        {"plain", [](Transform& t, Transform&) { Utils::ClearChildObjects(t); }, false},
        {"null exceptions", [](Transform& t, Transform&) { Utils::ClearChildObjects(t, nullptr); }, false},
        {"with exception",
         [](Transform& t, Transform& keep) {
             const std::vector<Transform*> exception = {&keep};
             Utils::ClearChildObjects(t, &exception);
         },
         true},
    };
    for (const auto& c : cases) {
        SceneObject& parent = scene.CreateObject("Parent");
        // A Ref turns false once its object is destroyed, so it can still be tested where a plain
        // reference would dangle.
        Ref<SceneObject> a = &scene.CreateObject("A", &parent);
        Ref<SceneObject> b = &scene.CreateObject("B", &parent);
        Ref<SceneObject> grandchild = &scene.CreateObject("G", a.Get());
        b->SetActive(false);
        Ref<SceneObject> keep = &scene.CreateObject("Keep", &parent);

        c.clear(parent.GetTransform(), keep->GetTransform());
        EXPECT_TRUE(a && b && grandchild && keep) << c.name << ": gone before the frame ended";
        // Destruction waits for the end of the frame, so one frame must run before the children
        // are gone. The grandchild goes with its parent A, and the inactive B is not spared.
        engine.Frame(1.0f / 60);
        EXPECT_FALSE(a || b || grandchild) << c.name;
        EXPECT_EQ(static_cast<bool>(keep), c.keepsOne) << c.name;
        EXPECT_EQ(parent.GetChildren().size(), c.keepsOne ? 1u : 0u) << c.name;
        scene.DestroyImmediate(parent);
    }
}

TEST_F(UtilsTest, ClearChildObjectsNowDestroysWithinTheCall) {
    SceneObject& parent = scene.CreateObject("Parent");
    Ref<SceneObject> a = &scene.CreateObject("A", &parent);
    Ref<SceneObject> grandchild = &scene.CreateObject("G", a.Get());
    Ref<SceneObject> b = &scene.CreateObject("B", &parent);
    Utils::ClearChildObjectsNow(parent.GetTransform());
    // No frame has run, so the objects must be gone by the time the call returns.
    EXPECT_FALSE(a || b || grandchild);
    EXPECT_TRUE(parent.GetChildren().empty());
    Utils::ClearChildObjectsNow(parent.GetTransform());  // nothing left: no effect
}

TEST_F(UtilsTest, SetLayerToAllReachesInactiveDescendants) {
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& hidden = scene.CreateObject("Hidden", &root);
    hidden.SetActive(false);
    SceneObject& deep = scene.CreateObject("Deep", &hidden);
    SceneObject& other = scene.CreateObject("Other");
    // The walk must pass through the inactive object to reach Deep beneath it; Other stands
    // outside the subtree and keeps its layer.
    Utils::SetLayerToAll(root, engine::Layers::UI);
    EXPECT_EQ(root.GetLayer(), 5);
    EXPECT_EQ(hidden.GetLayer(), 5);
    EXPECT_EQ(deep.GetLayer(), 5);
    EXPECT_EQ(other.GetLayer(), engine::Layers::Default);
}

float ZOf(const glm::quat& q) {
    return Transform::QuatToEuler(q).z;
}

// Angles in 0..360 compared across the wrap.
bool SameAngle(float a, float b) {
    // Angles of 270 and -90 differ by 360, which fmod turns into 0. For 359.9995 and 0 the
    // remainder is 359.9995, and 360 minus that leaves 0.0005, within the tolerance.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d) < 1e-3f;
}

TEST_F(UtilsTest, AimingUsesTheOffsetOfEachForm) {
    const glm::vec3 from{2, 3, 0};
    const glm::vec3 above{2, 8, -4};
    const glm::vec3 left{-1, 3, 0};
    // The result is the direction's angle in the XY plane less 90 degrees: above gives 90 - 90 = 0
    // despite its z of -4, and left gives 180 - 90 = 90.
    EXPECT_TRUE(SameAngle(ZOf(Utils::RotateZ(from, above)), 0));
    EXPECT_TRUE(SameAngle(ZOf(Utils::RotateZ(from, left)), 90));
    EXPECT_EQ(Utils::RotateZVec(from, glm::vec3{2, -1, 0}),
              Transform::QuatToEuler(Utils::RotateZ(from, {2, -1, 0})));
    EXPECT_TRUE(SameAngle(Utils::RotateZVec(from, glm::vec3{2, -1, 0}).z, 180));

    // One form of the call with the angles it must leave behind. From the aim angle of 90, RotateZ
    // without a third argument adds nothing, but with one it subtracts 90 and gives 0.
    // RotateReverseZ adds 180 for 270 without it, and 90 for 180 with it. The ExtraOffset forms
    // add the given offset: 90 + 15 = 105 about Z, 90 - 30 = 60 about Y.
    struct Case {
        const char* name;
        std::function<void(Transform&)> turn;
        glm::vec3 euler;
    };
    // The object stands at `from`; the target is straight above it (aim angle 90).
    const std::vector<Case> cases = {
        {"RotateZ(t, pos)", [&](Transform& t) { Utils::RotateZ(t, above); }, {0, 0, 90}},
        {"RotateZ(t, pos, 1)", [&](Transform& t) { Utils::RotateZ(t, above, 1); }, {0, 0, 0}},
        {"RotateReverseZ(t, pos)", [&](Transform& t) { Utils::RotateReverseZ(t, above); }, {0, 0, 270}},
        {"RotateReverseZ(t, pos, 1)", [&](Transform& t) { Utils::RotateReverseZ(t, above, 1); }, {0, 0, 180}},
        {"RotateZExtraOffset(t, pos, 15)",
         [&](Transform& t) { Utils::RotateZExtraOffset(t, above, 15); },
         {0, 0, 105}},
        {"RotateZExtraOffset(t, pos, 15, 2)",
         [&](Transform& t) { Utils::RotateZExtraOffset(t, above, 15, 2); },
         {0, 0, 105}},
        {"RotateYExtraOffset(t, pos, -30)",
         [&](Transform& t) { Utils::RotateYExtraOffset(t, above, -30); },
         {0, 60, 0}},
        // Half way from 40 degrees towards 0.
        {"RotateZ(t, pos, 0.5)", [&](Transform& t) { Utils::RotateZ(t, above, 0.5f); }, {0, 0, 20}},
        {"RotateZ(t, pos, -1)", [&](Transform& t) { Utils::RotateZ(t, above, -1); }, {0, 0, 40}},
    };
    for (const auto& c : cases) {
        SceneObject& o = scene.CreateObject("Aimer");
        o.GetTransform().SetPosition(from);
        // Starting at 40 degrees shows how far each form turns. The last argument blends from here
        // to the target, and values of -1 and 2 act as 0 and 1, so the turn neither runs backwards
        // nor overshoots.
        o.GetTransform().SetEulerAngles({0, 0, 40});
        c.turn(o.GetTransform());
        const glm::vec3 e = o.GetTransform().GetEulerAngles();
        EXPECT_TRUE(SameAngle(e.x, c.euler.x) && SameAngle(e.y, c.euler.y) && SameAngle(e.z, c.euler.z))
            << c.name << " gave " << e.x << ", " << e.y << ", " << e.z;
    }
}

TEST_F(UtilsTest, RotateZReturnLeavesTheTransformAlone) {
    SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject& o = scene.CreateObject("Child", &parent);
    o.GetTransform().SetLocalPosition({0, 5, 0});  // world (10, 5)
    o.GetTransform().SetEulerAngles({0, 0, 40});
    // The world position decides: from (10, 5) the target (10, 9) is straight above. Taking the
    // local (0, 5) instead would give the direction (10, 4), about 21.8 degrees, and a result near
    // -68.
    EXPECT_TRUE(SameAngle(ZOf(Utils::RotateZReturn(o.GetTransform(), {10, 9, 0})), 0));
    EXPECT_TRUE(SameAngle(ZOf(Utils::RotateZReturn(o.GetTransform(), {10, 9, 0}, 0.5f)), 20));
    EXPECT_TRUE(SameAngle(o.GetTransform().GetEulerAngles().z, 40));
}

TEST(UtilsFilesTest, ListsEveryFileNameWithoutExtensionAtAllDepths) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "roomhop-utils-files";
    // Leftovers of an interrupted run would add names to the list, so the tree starts empty.
    fs::remove_all(root);
    fs::create_directories(root / "Nested" / "Deeper");
    fs::create_directories(root / "Empty");
    for (const fs::path& file :
         {root / "Top.txt", root / "Nested" / "Inner.json", root / "Nested" / "Deeper" / "Top.png",
          root / "Nested" / "Deeper" / "plain"})
        std::ofstream(file) << "x";

    auto names = Utils::GetAllFilesInInnerDictionary(root.string());
    // Directory iteration has no set order, hence the sort; capitals sort before small letters, so
    // "plain" comes last. "Top" appears twice because Top.txt and Top.png both lose their
    // extension and duplicates are kept.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Inner", "Top", "Top", "plain"}));
    // A missing path, a path to a file and an empty folder each give an empty list and no
    // exception.
    EXPECT_TRUE(Utils::GetAllFilesInInnerDictionary((root / "Missing").string()).empty());
    EXPECT_TRUE(Utils::GetAllFilesInInnerDictionary((root / "Top.txt").string()).empty());
    EXPECT_TRUE(Utils::GetAllFilesInInnerDictionary((root / "Empty").string()).empty());
    fs::remove_all(root);
}

}  // namespace
