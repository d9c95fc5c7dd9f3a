/*
 * Writes a level and a small game scene as JSON templates into a fresh temporary folder, then
 * starts an engine that finds them next to the shipped assets. The constructor needs that order:
 * files first, then the engine, the component types, the scene and the level template. Build puts
 * a new copy of the level into the running scene, so a caller that builds repeatedly has to
 * destroy the returned root in between. The destructor takes the engine down before deleting the
 * folder it works in.
 */
#include "TowerLevel.h"

#include <stdlib.h>

#include <fstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FontLocator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "tests/game/LevelFixtureJson.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace roomhop::bench {

namespace {

constexpr int kTowers = 6;
constexpr int kFloors = 8;

// The sum hits 3 modulo 4 twice in 8 floors: tower 0 gets swords on floors 3 and 7, tower 1 on
// floors 2 and 6. The other floors get a character of level 1 (floor 0) to 8 (floor 7).
Json Unit(int tower, int floor) {
    // Mostly men to fight, an item now and then; powers far below the hero's.
    if ((tower + floor) % 4 == 3)
        return {{"template", "Game/Prefabs/Units/Sword"}, {"set", {{"TowerChunkItem", {{"Level", 2}}}}}};
    return {{"template", "Game/Prefabs/Units/CharacterAi"},
            {"set", {{"TowerChunkCharacterAi", {{"Sex", "Male"}, {"Level", 1 + floor}}}}}};
}

// References are paths of object names, such as T2/Rooms/R3/Units, so the names given to the
// tower, its Rooms child and each room must stay in step with the strings built here.
Json Tower(int t) {
    const std::string name = "T" + std::to_string(t);
    Json spawner = {{"type", "TowerSpawner"},
                    {"_spacing", 2.6},
                    {"_chunk", {{"asset", "Game/Prefabs/Tower/TowerChunk"}}},
                    {"_container", {{"ref", name + "/Rooms"}}}};
    Json rooms = Json::array();
    // With 6 towers these are T4 and T5; their rooms array stays empty.
    if (t >= kTowers - 2) {
        // Built at random when the level starts: a unit on every floor.
        spawner["_useRandom"] = true;
        spawner["_sizeMin"] = kFloors;
        spawner["_sizeMax"] = kFloors;
        spawner["_units"] = {{{"asset", "Game/Prefabs/Units/CharacterAi"}},
                             {{"asset", "Game/Prefabs/Units/Sword"}}};
    } else {
        spawner["_useRandom"] = false;
        for (int f = 0; f < kFloors; ++f) {
            const std::string room = "R" + std::to_string(f);
            Json unit = Unit(t, f);
            unit["name"] = "U";
            Json units = Json::array();
            // T0/R0 keeps its Units child with no children, so the _place reference still finds
            // its target.
            if (t != 0 || f != 0) units.push_back(unit);  // the hero's start room
            // Room centres lie half a step above each floor line: 1.3 for floor 0, 19.5 for floor
            // 7. The 2.6 has to match _spacing above.
            rooms.push_back(
                {{"name", room},
                 {"template", "Game/Prefabs/Tower/TowerChunk"},
                 {"position", {0, 2.6 * (f + 0.5), 0}},
                 {"set", {{"TowerChunk", {{"_place", {{"ref", name + "/Rooms/" + room + "/Units"}}}}}}},
                 {"children", {{{"name", "Units"}, {"position", {0, -0.9, 0}}, {"children", units}}}}});
        }
    }
    return {{"name", name},
            {"position", {4.0 * t, 0, 0}},
            {"components", {spawner}},
            {"children", {{{"name", "Rooms"}, {"children", rooms}}}}};
}

Json LevelTemplate() {
    Json children = {{{"name", "World"}, {"components", {{{"type", "World"}, {"_goal", "CleanAllTowers"}}}}},
                     {{"name", "Towers"}, {"components", {{{"type", "TowerController"}}}}}};
    for (int t = 0; t < kTowers; ++t)
        children.push_back(Tower(t));
    roomhop::testing::AddHeroAndPlayer(children, 100000);
    return {{"name", "Bench"}, {"components", {{{"type", "LevelController"}}}}, {"children", children}};
}

}  // namespace

TowerLevel::TowerLevel() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // mkdtemp replaces the X's in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "roomhop-tower-bench-XXXXXX").string();
    _dir = mkdtemp(pattern.data());
    fs::create_directories(_dir / "overlay/Bench");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // engine loads it.
    std::ofstream(_dir / "overlay/Bench/Level.json") << LevelTemplate().dump();
    std::ofstream(_dir / "overlay/Bench/Scene.json") << R"({"name": "Game", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 9.6},
                        {"type": "LevelCamera", "_camera": {"ref": "Main Camera", "component": "Camera"}}]},
        {"name": "LevelMaster", "components": [{"type": "LevelMaster",
          "_hitEffectTemplate": {"asset": "Game/Prefabs/Effects/HitEffect"},
          "_getItemEffectTemplate": {"asset": "Game/Prefabs/Effects/GetItemEffect"}}]}]})";
    engine::EngineSettings settings;
    settings.DataFolder = _dir / "data";
    settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), _dir / "overlay"};
    engine = std::make_unique<engine::Engine>(settings);
    // The templates name components by type, so the types are registered before anything is
    // instantiated.
    RegisterGameComponents(engine->GetRegistry());
    GameMaster::Instance()->GetProfile()->GetProgress().SetCharacter("EurMale");
    engine::Instantiate(engine->GetScene(), *engine->GetResources().Load<engine::Template>("Bench/Scene"));
    // Kept for the object's lifetime, so Build times no loading of the level file itself.
    level = engine->GetResources().Load<engine::Template>("Bench/Level");
    engine->Frame(1.0f / 60);
}

TowerLevel::~TowerLevel() {
    engine.reset();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(_dir, ec);
}

// The level instantiated and its first frame run.
engine::SceneObject& TowerLevel::Build() {
    engine::SceneObject& root = engine::Instantiate(engine->GetScene(), *level);
    engine->Frame(1.0f / 60);
    return root;
}

// On failure video is null, while backend and the engine's screen size are left as they were.
bool TowerLevel::OpenOffscreen(int width, int height, std::unique_ptr<engine::SdlVideo>& video,
                               std::unique_ptr<engine::SdlRenderBackend>& backend, std::string& error) {
    engine::VideoSettings settings;
    settings.VideoMode = engine::VideoSettings::Mode::Offscreen;
    settings.Width = width;
    settings.Height = height;
    video = engine::SdlVideo::Open(settings, error);
    if (!video) return false;
    engine->GetScreen().Width = width;
    engine->GetScreen().Height = height;
    backend = std::make_unique<engine::SdlRenderBackend>(*video, engine::FontLocator::Find());
    return true;
}

}  // namespace roomhop::bench
