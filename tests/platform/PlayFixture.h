#pragma once
// A tower level played by the roomhop executable (or an Application in the test): a temp folder
// with a data folder whose saved hero is already chosen (no selection window over the level) and
// an asset overlay holding a one-level catalogue ("Case"), the "Case" template built from the
// shipped room, unit and hero templates, and a start scene of a main camera with its level camera
// and the level master.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/game/LevelFixtureJson.h"

namespace roomhop::test::play {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Units as copies of the shipped templates with their own numbers.
inline Json Character(const std::string& type, const std::string& sex, int level) {
    return {{"template", "Game/Prefabs/Units/CharacterAi"},
            {"set", {{"TowerChunkCharacterAi", {{"Type", type}, {"Sex", sex}, {"Level", level}}}}}};
}
inline Json Item(const std::string& operation, int level) {
    return {{"template", "Game/Prefabs/Units/Sword"},
            {"set", {{"TowerChunkItem", {{"_operation", operation}, {"Level", level}}}}}};
}
inline Json Skin(const std::string& operation, int level) {
    return {{"template", "Game/Prefabs/Units/Hat"},
            {"set", {{"TowerChunkSkin", {{"_operation", operation}, {"Level", level}}}}}};
}

// A tower of hand-made rooms at world x; rooms bottom first, each a list of units. A room is the
// shipped room whose anchor is a child of the copy, so the units stand in it from the start.
inline Json Tower(const std::string& name, float x, const std::vector<std::vector<Json>>& rooms) {
    Json children = Json::array();
    for (size_t i = 0; i < rooms.size(); ++i) {
        const std::string room = "R" + std::to_string(i);
        Json units = Json::array();
        for (size_t u = 0; u < rooms[i].size(); ++u) {
            Json unit = rooms[i][u];
            unit["name"] = "U" + std::to_string(u);
            units.push_back(unit);
        }
        children.push_back(
            {{"name", room},
             {"template", "Game/Prefabs/Tower/TowerChunk"},
             {"position", {0, 2.6 * (static_cast<double>(i) + 0.5), 0}},
             {"set", {{"TowerChunk", {{"_place", {{"ref", name + "/Rooms/" + room + "/Units"}}}}}}},
             {"children", {{{"name", "Units"}, {"position", {0, -0.9, 0}}, {"children", units}}}}});
    }
    return {{"name", name},
            {"position", {x, 0, 0}},
            {"components",
             {{{"type", "TowerSpawner"},
               {"_useRandom", false},
               {"_spacing", 2.6},
               {"_chunk", {{"asset", "Game/Prefabs/Tower/TowerChunk"}}},
               {"_container", {{"ref", name + "/Rooms"}}}}}},
            {"children", {{{"name", "Rooms"}, {"children", children}}}}};
}

// The level: the world and its goal, the towers, the hero (power `heroLevel`) and its controller.
inline Json Level(const std::vector<Json>& towers, int heroLevel = 5,
                  const std::string& goal = "MakeAllCouples", bool withHero = true) {
    Json children = Json::array();
    children.push_back({{"name", "World"}, {"components", {{{"type", "World"}, {"_goal", goal}}}}});
    children.push_back({{"name", "Towers"}, {"components", {{{"type", "TowerController"}}}}});
    for (const Json& t : towers)
        children.push_back(t);
    if (withHero) {
        roomhop::testing::AddHeroAndPlayer(children, heroLevel);
    }
    return {{"name", "Case"}, {"components", {{{"type", "LevelController"}}}}, {"children", children}};
}

// The towers most tests play: the hero starts alone on tower 0; tower 1 holds a strong man at
// the bottom, an empty room, then a sword; tower 2 a woman and a hat.
inline std::vector<Json> StandardTowers() {
    return {Tower("T0", 0, {{}}), Tower("T1", 4, {{Character("Eur", "Male", 50)}, {}, {Item("Plus", 3)}}),
            Tower("T2", 8, {{Character("Afr", "Female", 2), Skin("Multiply", 2)}})};
}

class PlayFolder {
public:
    explicit PlayFolder(const std::string& tag) {
        _dir = fs::temp_directory_path() / ("roomhop-play-" + tag + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                            "-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    ~PlayFolder() {
        if (!std::getenv("KEEP")) fs::remove_all(_dir);
    }
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;

    const fs::path& Dir() const { return _dir; }
    fs::path Data() const { return _dir / "data"; }
    fs::path Overlay() const { return _dir / "overlay"; }

    // Writes the level, the catalogue, the start scene and a save with the hero chosen.
    void Prepare(const Json& level) const {
        WriteFile(Overlay() / "Game/Prefabs/Levels/Case.json", level.dump(1));
        WriteFile(
            Overlay() / "Data/Levels.json",
            R"({"Stages": [{"Number": 0, "Levels": [{"Id": "Case", "Number": 7, "Stage": 0, "Group": 1}]}]})");
        WriteFile(Overlay() / "Game/Scenes/Game.json", roomhop::testing::LevelSceneJson(9.6));
        WriteFile(Data() / "Saves/Progress",
                  R"({"Stage":{"Number":0,"Levels":[{"Id":"Case","Group":1,"Style":0}],"IsRandom":false},)"
                  R"("LastStages":0,"LastLevel":0,"IsLevelCompleted":false,"CharacterId":"EurMale",)"
                  R"("LevelNumber":0,"CharacterSkinId":null})");
    }

    // Runs the executable headless over the folder; the exit code (output in Output()).
    // `data` replaces the data folder.
    int Roomhop(const std::string& args, const fs::path& data = {}) const {
        const std::string command = "'" + std::string(ROOMHOP_EXE) + "' --headless --data-dir '" +
                                    (data.empty() ? Data() : data).string() + "' --assets '" +
                                    Overlay().string() + "' " + args + " > '" + (_dir / "out.txt").string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    // Runs `script` (a JSON list of steps) and returns the dump written at its end.
    int RunScript(const std::vector<Json>& steps, Json& dump) const {
        WriteFile(_dir / "script.json", Json(steps).dump());
        const fs::path file = _dir / "state.json";
        fs::remove(file);
        const int code = Roomhop("--script '" + (_dir / "script.json").string() + "' --dump-state '" +
                                 file.string() + "'");
        dump = fs::exists(file) ? Json::parse(ReadAll(file)) : Json();
        return code;
    }
    std::string Output() const { return ReadAll(_dir / "out.txt"); }

private:
    fs::path _dir;
};

}  // namespace roomhop::test::play
