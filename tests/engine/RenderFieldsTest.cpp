/*
 * Checks that render components can be filled from JSON, written back to it and copied through
 * their entries in the component registry. The fixture writes a small asset folder, starts an
 * Engine on it and keeps that engine's scene at hand. A test adds components to the scene, passes
 * JSON through Load, then compares getters and Dump with the expected values. Small context
 * classes hand the fields the registry, the resources and the asset paths they ask for. Sorting
 * layers are set through a static call rather than on the engine, so teardown resets them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// References to scene objects resolve to null here, so these tests load plain values and assets
// only. The engine is held by reference and must outlive the context.
class LoadContext : public FieldLoadContext {
public:
    LoadContext(Engine& e) : _engine(e) {}
    SceneObject* FindObject(std::string_view) const override { return nullptr; }
    const ComponentRegistry* GetRegistry() const override { return &_engine.GetRegistry(); }
    Resources* GetResources() const override { return &_engine.GetResources(); }

private:
    Engine& _engine;
};

class DumpContext : public FieldDumpContext {
public:
    DumpContext(Engine& e) : _engine(e) {}
    Json DumpObjectRef(const SceneObject&) const override { return nullptr; }
    // Turns an asset pointer back into its resource path, which is how a loaded sprite can be
    // dumped as the path it was read from.
    std::string GetAssetPath(const void* asset) const override {
        return _engine.GetResources().GetPathOf(asset);
    }
    const ComponentRegistry* GetRegistry() const override { return &_engine.GetRegistry(); }

private:
    Engine& _engine;
};

// Finds no counterpart for an object, which is enough for copying a component that refers to
// assets and plain values.
class NoCopies : public FieldCopyContext {
public:
    Object* FindCopy(const Object*) const override { return nullptr; }
};

class RenderFieldsTest : public ::testing::Test {
protected:
    // Static because it runs while the members are still being initialized, before the engine
    // exists. Each stream is a temporary closed at the end of its statement, so the files are
    // complete when the engine starts.
    static fs::path MakeAssets() {
        const fs::path root =
            fs::temp_directory_path() / ("roomhop-render-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "Game/Sprites");
        fs::create_directories(root / "Game/Fonts");
        // Signature and the start of the IHDR chunk, with no image data: 0x30 by 0x18 is 48 by 24
        // pixels. The length 16 must be given because the literal holds zero bytes, where a plain
        // conversion would stop.
        std::string png = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR\0\0\0\x30\0\0\0\x18", 16);
        std::ofstream(root / "Game/Sprites/roof.png", std::ios::binary) << png;
        std::ofstream(root / "Game/Fonts/Title.ttf", std::ios::binary) << std::string("\0\1\0\0rest", 8);
        return root;
    }
    void TearDown() override {
        // Without this, the layers set by one test would still be there for the next one in the
        // same process.
        SortingLayers::Set({});
        fs::remove_all(root);
    }

    // Loads every field of `values` into `c`, expecting each to succeed.
    void Load(Component& c, const Json& values) {
        const auto* type = engine.GetRegistry().FindFor(c);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // component as it is.
        ASSERT_NE(type, nullptr);
        LoadContext ctx(engine);
        for (const auto& [name, value] : values.items()) {
            const FieldEntry* field = type->FindField(name);
            ASSERT_NE(field, nullptr) << name;
            EXPECT_TRUE(type->LoadField(c, *field, value, ctx)) << name << ": " << ctx.Error;
        }
    }
    Json Dump(const Component& c) {
        return engine.GetRegistry().FindFor(c)->DumpFields(c, DumpContext(engine));
    }

    // Declaration order matters: the folder must exist before the engine takes it as a root, and
    // the scene reference comes from the engine.
    fs::path root = MakeAssets();
    Engine engine{EngineSettings{.AssetRoots = {root}}};
    Scene& scene = engine.GetScene();
};

TEST_F(RenderFieldsTest, RegisteredByName) {
    for (const char* name : {"Camera", "SpriteRenderer", "SortingGroup", "TextLabel", "TrailRenderer"}) {
        const auto* type = engine.GetRegistry().Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_NE(type->Create(), nullptr);
    }
}

TEST_F(RenderFieldsTest, SpriteRendererLoadsDumpsAndCopies) {
    auto& r = scene.CreateObject("Roof").AddComponent<SpriteRenderer>();
    Load(r, {{"sprite", {{"asset", "Game/Sprites/roof"}}},
             {"color", "#FF000080"},
             {"flipX", true},
             {"drawMode", "Sliced"},
             {"size", {3, 2}},
             {"sortingLayer", "Front"},
             {"sortingOrder", -10}});
    ASSERT_NE(r.GetSprite(), nullptr);
    EXPECT_EQ(r.GetSprite()->GetImageWidth(), 48);
    EXPECT_EQ(r.GetSprite()->GetImageHeight(), 24);
    // The last two hex digits are alpha: 0x80 is 128, so about 0.502 after division by 255.
    EXPECT_NEAR(r.GetColor().A, 128 / 255.0f, 1e-6f);
    EXPECT_TRUE(r.GetFlipX());
    EXPECT_EQ(r.GetDrawMode(), SpriteRenderer::DrawMode::Sliced);
    EXPECT_EQ(r.GetSize(), glm::vec2(3, 2));
    EXPECT_EQ(r.GetSortingLayerName(), "Front");
    EXPECT_EQ(r.GetSortingOrder(), -10);

    const Json dump = Dump(r);
    EXPECT_EQ(dump["sprite"], (Json{{"asset", "Game/Sprites/roof"}}));
    EXPECT_EQ(dump["drawMode"], "Sliced");
    EXPECT_EQ(dump["sortingLayer"], "Front");
    EXPECT_EQ(dump["sortingOrder"], -10);

    auto& copy = scene.CreateObject("Copy").AddComponent<SpriteRenderer>();
    // Copies field by field, so equal dumps of both components show that no dumped field was lost.
    engine.GetRegistry().FindFor(r)->CopyFields(r, copy, NoCopies());
    EXPECT_EQ(copy.GetSprite(), r.GetSprite());  // assets are shared
    EXPECT_EQ(Dump(copy), dump);

    // Bad values are refused with a reason and keep the old value.
    const auto* type = engine.GetRegistry().FindFor(r);
    LoadContext ctx(engine);
    // An unknown enum name, a path that climbs out with "..", and a well-formed path without a
    // file behind it must each make LoadField return false.
    EXPECT_FALSE(type->LoadField(r, *type->FindField("drawMode"), "Tiled", ctx));
    EXPECT_FALSE(type->LoadField(r, *type->FindField("sprite"), Json{{"asset", "../outside"}}, ctx));
    EXPECT_FALSE(type->LoadField(r, *type->FindField("sprite"), Json{{"asset", "Game/Sprites/none"}}, ctx));
    EXPECT_EQ(r.GetDrawMode(), SpriteRenderer::DrawMode::Sliced);
    EXPECT_NE(r.GetSprite(), nullptr);
}

TEST_F(RenderFieldsTest, LoadedSortingLayerTakesEffectInTheDrawOrder) {
    SortingLayers::Set({"Default", "Front"});
    auto& cam = scene.CreateObject("Cam");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    auto sprite = Sprite::Create("a.png", 10, 10);
    auto& a = scene.CreateObject("a").AddComponent<SpriteRenderer>();
    auto& b = scene.CreateObject("b").AddComponent<SpriteRenderer>();
    a.SetSprite(sprite);
    b.SetSprite(sprite);
    DrawList list;
    BuildWorldDrawList(scene, {100, 100}, list);
    ASSERT_EQ(list.Items.size(), 2u);
    // Both sprites share position, layer and order at first, and a, created first, is expected at
    // the front of the list.
    EXPECT_EQ(list.Items[0].Source, a.GetId());
    Load(a, {{"sortingLayer", "Front"}});
    // The same list is passed again. If the builder appended instead of starting over, a would
    // still be the first item; now a is in the later layer "Front" and b, in the default one,
    // comes first.
    BuildWorldDrawList(scene, {100, 100}, list);
    EXPECT_EQ(list.Items[0].Source, b.GetId());
}

TEST_F(RenderFieldsTest, CameraLabelAndGroupFields) {
    auto& o = scene.CreateObject("Main Camera");
    auto& cam = o.AddComponent<Camera>();
    Load(cam, {{"orthographicSize", 9.4},
               {"depth", -1},
               {"clearFlags", "DepthOnly"},
               {"cullingMask", 0xffu},
               {"main", true},
               {"backgroundColor", {0.1, 0.2, 0.3}},
               {"viewportRect", {0, 0.5, 1, 0.5}}});
    EXPECT_FLOAT_EQ(cam.GetOrthographicSize(), 9.4f);
    EXPECT_EQ(cam.GetClearFlags(), Camera::ClearFlags::DepthOnly);
    EXPECT_EQ(cam.GetCullingMask(), 0xffu);
    EXPECT_EQ(Camera::GetMain(scene), &cam);
    EXPECT_EQ(cam.GetViewportRect(), Rect(0, 0.5f, 1, 0.5f));
    // Exact comparison works because 0, 0.5 and 1 have exact float and double forms; 9.4 has not,
    // hence the float comparison above.
    EXPECT_EQ(Dump(cam)["viewportRect"], (Json{0.0, 0.5, 1.0, 0.5}));

    auto& label = o.AddComponent<TextLabel>();
    Load(label, {{"text", "x2"},
                 {"font", {{"asset", "Game/Fonts/Title"}}},
                 {"fontSize", 0.6},
                 {"horizontalAlignment", "Left"},
                 {"verticalAlignment", "Bottom"},
                 {"wrap", true},
                 {"sortingOrder", 30}});
    EXPECT_EQ(label.GetText(), "x2");
    ASSERT_NE(label.GetFont(), nullptr);
    // The JSON names the font without an extension; the lookup has to find the .ttf by itself.
    EXPECT_EQ(label.GetFont()->GetFile().filename(), "Title.ttf");
    EXPECT_EQ(label.GetHorizontalAlignment(), TextLabel::HorizontalAlignment::Left);
    EXPECT_EQ(label.GetVerticalAlignment(), TextLabel::VerticalAlignment::Bottom);
    EXPECT_TRUE(label.IsWrapping());
    EXPECT_EQ(Dump(label)["font"], (Json{{"asset", "Game/Fonts/Title"}}));

    auto& group = o.AddComponent<SortingGroup>();
    // The group's key is "order", while sprites and labels use "sortingOrder".
    Load(group, {{"order", 8}, {"sortingLayer", "Units"}});
    EXPECT_EQ(group.GetSortingOrder(), 8);
    EXPECT_EQ(group.GetSortingLayerName(), "Units");
}

}  // namespace
