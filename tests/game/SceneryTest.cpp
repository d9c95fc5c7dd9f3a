// The level's scenery on small fixtures of its own (an engine over an overlay folder only): the
// sky, clouds and ground tiles per style with their fallbacks, the sky fitted to the view, the
// rooms' colours; then the shipped styles through the real game scene, music included.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/tilemap/TileMap.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/core/LevelMaster.h"
#include "game/progress/Level.h"
#include "game/progress/Levels.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/scenery/Cloud.h"
#include "game/scenery/Sky.h"
#include "game/scenery/Tile.h"
#include "game/scenery/TilePack.h"
#include "game/scenery/TowerChunkStyle.h"
#include "game/services/AudioManager.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/World.h"
#include "tests/game/PlayedClips.h"
#include "tests/game/ProfileTestSupport.h"

namespace roomhop::testing {
namespace {

// The fixture writes small templates into an overlay folder, builds an engine over it and
// instantiates one scenery object holding a camera, sky, clouds, ground and world. Tests then load
// styles, straight into the sky, clouds and tiles or through the world, and compare object names,
// map cells and colours with what the written files dictate. A replaced instance goes away during
// a frame, so tests run one before they list children. The last test builds its own engine over
// the shipped assets and changes levels through the player's progress, checking the same results
// after a second of simulated frames.
constexpr float Dt = 1.0f / 60;

// A sky template "Game/Prefabs/Sky/Sky<n>" whose picture is `sprite` (none: no renderer) and
// whose preset colours every room part `color`.
std::string SkyJson(const std::string& sprite, const std::string& color) {
    std::string json = R"({"components": [{"type": "SkyPreset", "_colorRoof1": ")" + color +
                       R"(", "_colorRoof2": ")" + color + R"(", "_colorCenter": ")" + color +
                       R"(", "_colorBoarders": ")" + color + R"("}])";
    if (!sprite.empty())
        json +=
            R"(, "children": [{"name": "Picture", "components": [{"type": "SpriteRenderer", "sprite": {"asset": ")" +
            sprite + R"("}}]}])";
    // The outer object stays open until here, so the optional children land beside the components
    // and the text is valid JSON with or without a picture.
    return json + "}";
}

// A tile pack template listing the tiles in the given order. The order matters because tiles are
// swapped by position: {"X", "Y"} puts X at index 0 and Y at index 1.
std::string PackJson(const std::vector<std::string>& tiles) {
    std::string list;
    // The separator is empty before the first entry. The raw literal is wrapped in a std::string
    // because two plain character pointers cannot be added.
    for (const std::string& t : tiles)
        list += (list.empty() ? "" : ", ") + std::string(R"({"asset": "Game/Tiles/)") + t + R"("})";
    return R"({"components": [{"type": "TilePack", "Tiles": [)" + list + "]}]}";
}

// Two temporary folders keep the roles apart: `overlay` is the sole asset root, so a style without
// a file here is really missing, and `data` takes what the engine saves.
class SceneryTest : public ::testing::Test {
protected:
    SceneryTest() {
        const fs::path root = overlay.Path();
        // 5 x 10 world units at 100 pixels a unit.
        WriteFile(root / "Game/Sprites/Tall.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="500" height="1000"/>)");
        // File numbers are one above the style: style 0 reads Sky1. There are three skies but two
        // clouds and two tile packs, which leaves higher styles free for testing the fallbacks.
        WriteFile(root / "Game/Prefabs/Sky/Sky1.json", SkyJson("Game/Sprites/Tall", "#FF0000"));
        WriteFile(root / "Game/Prefabs/Sky/Sky2.json", SkyJson("Game/Sprites/Tall", "#00FF00"));
        WriteFile(root / "Game/Prefabs/Sky/Sky3.json", SkyJson("", "#0000FF"));
        WriteFile(root / "Game/Prefabs/Cloud/Cloud1.json", R"({"children": [{"name": "Puff"}]})");
        WriteFile(root / "Game/Prefabs/Cloud/Cloud2.json", R"({"children": [{"name": "Streak"}]})");
        // The tiles need no content, as the tests tell them apart by asset name.
        for (const char* t : {"A", "B", "C", "X", "Y"})
            WriteFile(root / "Game/Tiles" / (std::string(t) + ".tile.json"), "{}");
        // Against the painted set A, B, the first pack means A to X and B to Y. The second holds
        // the same two tiles the other way round, plus C at an index the painted set does not
        // have.
        WriteFile(root / "Game/Prefabs/Tile/Tile1.json", PackJson({"X", "Y"}));
        WriteFile(root / "Game/Prefabs/Tile/Tile2.json", PackJson({"Y", "X", "C"}));
        // The roof starts inactive, so the colour checks also cover a part that is not shown when
        // the colours are applied.
        WriteFile(root / "Game/Prefabs/Room.json", R"({"components": [{"type": "TowerChunkStyle",
            "_roof1": {"ref": "Roof", "component": "SpriteRenderer"}, "_center": {"ref": "Centre", "component": "SpriteRenderer"},
            "_boards": [{"ref": "Left", "component": "SpriteRenderer"}, {"ref": "Right", "component": "SpriteRenderer"}]}],
            "children": [{"name": "Roof", "active": false, "components": [{"type": "SpriteRenderer"}]},
                         {"name": "Centre", "components": [{"type": "SpriteRenderer"}]},
                         {"name": "Left", "components": [{"type": "SpriteRenderer"}]},
                         {"name": "Right", "components": [{"type": "SpriteRenderer"}]}]})");
        // The numbers here feed the expectations below: the camera's x and y, the sky's own depth
        // of 5, and an orthographic size of 10. The ground is painted A, A, B, C while
        // `_tilesOrigin` lists A and B, so C is a tile that no style may touch.
        WriteFile(root / "Game/Prefabs/Scenery.json", R"({"children": [
            {"name": "Camera", "tag": "MainCamera", "position": [3, 4, -10], "components": [{"type": "Camera", "orthographicSize": 10}]},
            {"name": "Sky", "position": [0, 0, 5], "components": [{"type": "Sky"}]},
            {"name": "Clouds", "components": [{"type": "Cloud"}]},
            {"name": "Ground", "components": [
                {"type": "TileMap", "cells": {"minX": 0, "minY": 0, "width": 4, "height": 1,
                 "palette": [{"asset": "Game/Tiles/A"}, {"asset": "Game/Tiles/B"}, {"asset": "Game/Tiles/C"}], "tiles": [0, 0, 1, 2]}},
                {"type": "Tile", "_tilesOrigin": [{"asset": "Game/Tiles/A"}, {"asset": "Game/Tiles/B"}],
                 "_tileMap": {"ref": "Ground", "component": "TileMap"}}]},
            {"name": "World", "components": [{"type": "World"}]}]})");

        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {root};
        engine = std::make_unique<engine::Engine>(settings);
        // Registration comes before the template is instantiated, since the template names game
        // components such as Sky, Tile and World.
        RegisterGameComponents(engine->GetRegistry());
        scenery = &engine::Instantiate(engine->GetScene(), *Load("Game/Prefabs/Scenery"));
        sky = scenery->FindChild("Sky")->GetComponent<Sky>();
        clouds = scenery->FindChild("Clouds")->GetComponent<Cloud>();
        tile = scenery->FindChild("Ground")->GetComponent<Tile>();
        map = scenery->FindChild("Ground")->GetComponent<engine::TileMap>();
    }

    std::shared_ptr<const engine::Template> Load(const std::string& path) {
        return engine->GetResources().Load<engine::Template>(path);
    }
    std::shared_ptr<const engine::TileAsset> TileAt(const std::string& name) {
        return engine->GetResources().Load<engine::TileAsset>("Game/Tiles/" + name);
    }
    // The names of the map's cells, left to right.
    std::vector<std::string> Cells() const {
        // Covers the whole 4 x 1 map of the fixture; an empty cell reads as "-", so a tile lost in
        // a swap would show up in the comparison.
        std::vector<std::string> out;
        for (int x = 0; x < 4; ++x)
            out.push_back(map->GetTile(x, 0) ? map->GetTile(x, 0)->GetName() : "-");
        return out;
    }
    // The name of each child of `object` once the frame's destructions are done.
    std::vector<std::string> Children(const engine::Component& c) {
        // Without this frame the list could hold both the replaced instance and the new one. It
        // also advances the game, so anything due on the next frame happens here.
        engine->Frame(Dt);
        std::vector<std::string> out;
        for (int i = 0; i < c.GetTransform().GetChildCount(); ++i)
            out.push_back(c.GetTransform().GetChild(i)->GetSceneObject().GetName());
        return out;
    }
    // The room has not had its first frame when this returns, so it still has its own colours
    // until the caller runs one.
    engine::SceneObject& AddRoom() {
        return engine::Instantiate(engine->GetScene(), *Load("Game/Prefabs/Room"));
    }
    // The part must be a child of the room with a sprite renderer; neither lookup is checked.
    static engine::Color ColorOf(engine::SceneObject& room, const char* part) {
        return room.FindChild(part)->GetComponent<engine::SpriteRenderer>()->GetColor();
    }

    // Members are destroyed in reverse order, so the engine goes before the log capture and both
    // folders. Keep it declared after them, or it would outlive the files it works on.
    TempDataFolder data;
    TempDataFolder overlay;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
    // Borrowed pointers into the engine's scene, valid while the engine and the instantiated
    // scenery live.
    engine::SceneObject* scenery = nullptr;
    Sky* sky = nullptr;
    Cloud* clouds = nullptr;
    Tile* tile = nullptr;
    engine::TileMap* map = nullptr;
};

TEST_F(SceneryTest, StylesAreNumberedFromZeroAndFallBackToTheFirstSkyAndClouds) {
    EXPECT_EQ(sky->Preset(), nullptr);
    struct Case {
        int style;
        const char* sky;
        const char* clouds;
    };
    // Style 7 would need Sky8 and Cloud8, which do not exist, so both fall back to number 1.
    for (const Case& c : {Case{0, "Sky1", "Cloud1"}, Case{1, "Sky2", "Cloud2"}, Case{7, "Sky1", "Cloud1"}}) {
        SCOPED_TRACE(c.style);
        sky->LoadStyle(c.style);
        clouds->LoadStyle(c.style);
        ASSERT_NE(sky->Preset(), nullptr);
        EXPECT_EQ(sky->Preset()->GetSceneObject().GetName(), c.sky);
        EXPECT_EQ(&sky->Preset()->GetTransform().GetParent()->GetSceneObject(), &sky->GetSceneObject());
        EXPECT_EQ(Children(*sky), std::vector<std::string>{c.sky});
        EXPECT_EQ(Children(*clouds), std::vector<std::string>{c.clouds});
    }
    // The same style again is rebuilt: a new instance replaces the old one.
    SkyPreset* before = sky->Preset();
    sky->LoadStyle(7);
    // No frame has run since the reload, so the old preset still occupies its address and the new
    // one cannot have reused it. That makes comparing pointers meaningful.
    EXPECT_NE(sky->Preset(), before);
    EXPECT_EQ(Children(*sky), std::vector<std::string>{"Sky1"});
}

TEST_F(SceneryTest, TheSkyCoversTheCameraViewAndFollowsTheCamera) {
    // 1080 x 1920 (the headless screen), orthographic size 10, a 5 x 10 sprite: (2.25, 2, 0).
    // Loaded over an old sky still waiting for its destruction, the new one is the one fitted.
    sky->LoadStyle(0);
    sky->LoadStyle(1);
    auto* picture = sky->Preset()->GetSceneObject().FindChild("Picture");
    ASSERT_NE(picture, nullptr);
    // The view is 2 x 10 = 20 units high and 20 x 1080 / 1920 = 11.25 wide. Divided by the 5 x 10
    // sprite, that gives 11.25 / 5 = 2.25 and 20 / 10 = 2.
    const glm::vec3 scale = picture->GetTransform().GetLocalScale();
    EXPECT_FLOAT_EQ(scale.x, 2.25f);
    EXPECT_FLOAT_EQ(scale.y, 2.0f);
    EXPECT_FLOAT_EQ(scale.z, 0.0f);

    // The sky moves during the frame, taking x and y from the camera at (3, 4, -10) and keeping
    // its own z of 5, which leaves it in front of the camera.
    engine->Frame(Dt);
    EXPECT_EQ(sky->GetTransform().GetPosition(), glm::vec3(3, 4, 5));
}

TEST_F(SceneryTest, ASkyWithoutASpriteIsLoadedButNotScaled) {
    // Style 2 is Sky3, written without a picture, so there is no sprite size to fit to the view.
    // The load logs this and still keeps the preset.
    sky->LoadStyle(2);
    EXPECT_TRUE(log.Contains("DONT HAVE"));
    ASSERT_NE(sky->Preset(), nullptr);
    EXPECT_EQ(sky->Preset()->GetSceneObject().GetName(), "Sky3");
}

TEST_F(SceneryTest, TilesAreSwappedIndexByIndexFromTheTilesShown) {
    EXPECT_EQ(Cells(), (std::vector<std::string>{"A", "A", "B", "C"}));
    tile->LoadStyle(0);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"X", "X", "Y", "C"}));
    // The set now shown is X, Y, so loading the same pack maps each tile to itself.
    tile->LoadStyle(0);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"X", "X", "Y", "C"}));
    // Packs that trade tiles: each cell maps from what it held, never through two swaps. The
    // pack's extra third tile is not in the painted set and touches nothing.
    tile->LoadStyle(1);
    // Replacing one tile after the other across the map would go wrong here: X to Y turns X, X, Y
    // into Y, Y, Y, and Y to X then makes them all X.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"Y", "Y", "X", "C"}));
    EXPECT_EQ(tile->Current(), (std::vector<Tile::TileRef>{TileAt("Y"), TileAt("X"), TileAt("C")}));
}

TEST_F(SceneryTest, AStyleWithoutTilesLogsAndKeepsThePreviousTiles) {
    // Starting from the second pack makes a wrong fallback visible: a return to the first pack
    // would show X, X, Y, C instead of the kept Y, Y, X, C.
    tile->LoadStyle(1);
    log.Clear();
    tile->LoadStyle(5);
    // The message carries the file number, 5 + 1. The log was cleared just before, so this is the
    // single error of the failed load.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Style not exist 6"});
    EXPECT_EQ(Cells(), (std::vector<std::string>{"Y", "Y", "X", "C"}));
    // The next style swaps from the tiles still shown.
    tile->LoadStyle(0);
    // The set shown is now Y, X, C and the new pack has two tiles. Index 2 has no counterpart, so
    // C stays.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"X", "X", "Y", "C"}));
}

TEST_F(SceneryTest, TheWorldLoadsTheStyleIntoTheSceneScenery) {
    auto* world = scenery->FindChild("World")->GetComponent<World>();
    // A negative style loads nothing: no sky appears, not even the fallback, and the painted tiles
    // remain.
    world->SetStyle(-1);
    EXPECT_EQ(sky->Preset(), nullptr);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"A", "A", "B", "C"}));
    // The World component in the template has no references to the sky, clouds or ground, so this
    // also covers its finding them in the scene.
    world->SetStyle(1);
    ASSERT_NE(sky->Preset(), nullptr);
    EXPECT_EQ(sky->Preset()->GetSceneObject().GetName(), "Sky2");
    EXPECT_EQ(Children(*clouds), std::vector<std::string>{"Cloud2"});
    EXPECT_EQ(Cells(), (std::vector<std::string>{"Y", "Y", "X", "C"}));
}

TEST_F(SceneryTest, RoomsTakeTheSkyColoursAtTheirFirstFrameAndOnEveryLevelLoad) {
    // The level master must exist before the rooms' first frame, when they look for it to hear of
    // level loads.
    auto& masterObject = engine->GetScene().CreateObject("LevelMaster");
    LevelMaster& master = masterObject.AddComponent<LevelMaster>();
    // Found by the rooms, but kept from starting a level flow of its own: the test raises.
    master.SetEnabled(false);
    engine::SceneObject& early = AddRoom();
    engine->Frame(Dt);
    // No sky loaded yet: the room keeps its own colours.
    EXPECT_EQ(ColorOf(early, "Centre"), engine::Color::White());

    sky->LoadStyle(0);
    engine::SceneObject& late = AddRoom();
    engine->Frame(Dt);
    const engine::Color red(1, 0, 0, 1);
    for (const char* part : {"Roof", "Centre", "Left", "Right"})
        EXPECT_EQ(ColorOf(late, part), red) << part;
    // The early room had its first frame before any sky was loaded, so loading one does not
    // recolour it; it waits for the event.
    EXPECT_EQ(ColorOf(early, "Centre"), engine::Color::White());

    sky->LoadStyle(1);
    // Loading the sky comes first, because the rooms read the current preset when the event is
    // raised. Both rooms turn green, including the one that had missed red.
    master.OnLevelLoadedEvent.Raise();
    const engine::Color green(0, 1, 0, 1);
    for (engine::SceneObject* room : {&early, &late})
        for (const char* part : {"Roof", "Centre", "Left", "Right"})
            EXPECT_EQ(ColorOf(*room, part), green) << part;

    // A destroyed room leaves the event.
    engine->GetScene().DestroyImmediate(late);
    // Going back to red makes the last check tell a fresh update from the green already there. The
    // raise also runs with one former listener destroyed.
    sky->LoadStyle(0);
    master.OnLevelLoadedEvent.Raise();
    EXPECT_EQ(ColorOf(early, "Centre"), red);
}

// The shipped game scene over the shipped assets: every style of the catalogue shows its own
// sky, ground tiles, room colours and music.
TEST(ShippedScenery, EachLevelStyleShowsItsSkyTilesRoomColoursAndMusic) {
    TempDataFolder data;
    engine::EngineSettings settings;
    settings.DataFolder = data.Path();
    settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR)};
    engine::Engine engine(settings);
    RegisterGameComponents(engine.GetRegistry());
    // The character is set before the scene is instantiated, so the progress already has one when
    // the scene's first frames run.
    GameMaster::Instance()->GetProfile()->GetProgress().SetCharacter("EurMale");
    engine::Instantiate(engine.GetScene(), *engine.GetResources().Load<engine::Template>("Game/Scenes/Game"));
    for (int i = 0; i < 3; ++i)
        engine.Frame(Dt);

    Sky* sky = engine.GetScene().FindFirstActive<Sky>();
    Tile* ground = engine.GetScene().FindFirstActive<Tile>();
    // A missing ground gives a null map, which the assertion below reports instead of a crash
    // here.
    auto* map = ground ? ground->GetComponent<engine::TileMap>() : nullptr;
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(map, nullptr);
    const auto levels = GameMaster::Instance()->GetData()->LoadData<Levels>();
    ASSERT_NE(levels, nullptr);
    std::vector<int> shown;
    for (const auto& stage : levels->Stages())
        for (const auto& level : stage->Levels) {
            // Levels share styles, so a style is checked on the first level that uses it and
            // skipped afterwards.
            if (std::find(shown.begin(), shown.end(), level->Style) != shown.end()) continue;
            shown.push_back(level->Style);
            const std::string n = std::to_string(level->Style + 1);
            SCOPED_TRACE(level->Id);
            GameMaster::Instance()->GetProfile()->GetProgress().LoadLevel(stage, level);
            // One second of game time, so that the level change reaches the scenery, the rooms and
            // the music before they are read.
            for (int i = 0; i < 60; ++i)
                engine.Frame(Dt);

            ASSERT_NE(sky->Preset(), nullptr);
            EXPECT_EQ(sky->Preset()->GetSceneObject().GetName(), "Sky" + n);
            const auto pack = engine.GetResources().Load<engine::Template>("Game/Prefabs/Tile/Tile" + n);
            ASSERT_NE(pack, nullptr);
            // The pack is read from the template's own root, without placing an instance in the
            // scene.
            const std::vector<Tile::TileRef>& tiles = pack->GetRoot().GetComponent<TilePack>()->Tiles;
            // Stricter than the fixture's maps: a painted tile that the swap left behind is not in
            // the pack and fails here.
            for (const auto& used : map->GetUsedTiles())
                EXPECT_NE(std::find(tiles.begin(), tiles.end(), used), tiles.end()) << used->GetName();
            for (TowerChunk* room : engine.GetScene().FindAll<TowerChunk>()) {
                auto* centre = room->GetSceneObject().FindChild("Looks/Usual/Centre");
                ASSERT_NE(centre, nullptr);
                EXPECT_EQ(centre->GetComponent<engine::SpriteRenderer>()->GetColor(),
                          sky->Preset()->ColorCenter());
            }
            engine::AudioSource* music = AudioManager::Instance()->GetMusicSource();
            ASSERT_NE(music, nullptr);
            ASSERT_NE(music->GetClip(), nullptr);
            // The first style's clip has no number: style 0 plays "GameLoop" and style 1 plays
            // "GameLoop2".
            EXPECT_EQ(music->GetClip()->GetName(), level->Style == 0 ? "GameLoop" : "GameLoop" + n);
        }
    // Guards against a pass with nothing checked: an empty catalogue would skip the loops above
    // without a failure.
    EXPECT_GE(shown.size(), 4u);
}

}  // namespace
}  // namespace roomhop::testing
