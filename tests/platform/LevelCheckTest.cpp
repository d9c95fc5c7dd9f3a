// roomhop --check-levels over a catalogue of its own laid over the shipped assets: a shipped
// level passes, a copy of it with an overpowering partner cannot be won, a level without its
// template and one with a character the catalogue lacks do not load; the run fails and names
// each of them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/platform/ReadAll.h"

namespace roomhop::test {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Every unit override ("set") of a character in the level gets `change` applied.
void ForEachCharacter(Json& node, const std::function<void(Json&)>& change) {
    if (node.is_object()) {
        if (node.contains("set") && node["set"].contains("TowerChunkCharacterAi"))
            change(node["set"]["TowerChunkCharacterAi"]);
        for (auto& [key, value] : node.items())
            ForEachCharacter(value, change);
    } else if (node.is_array()) {
        for (Json& child : node)
            ForEachCharacter(child, change);
    }
}

// The row of `id` in the table, or "".
std::string Row(const std::string& out, const std::string& id) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(id + " ", 0) == 0) return line;
    return {};
}

class PlatformLevelCheck : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("roomhop-level-check-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "overlay/Data");
        fs::create_directories(dir / "overlay/Game/Prefabs/Levels");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the catalogue of `ids` (one stage) and returns the exit code of the check.
    int Check(const std::vector<std::string>& ids) {
        Json levels = Json::array();
        for (size_t i = 0; i < ids.size(); ++i)
            levels.push_back({{"Id", ids[i]}, {"Number", i + 1}, {"Stage", 0}, {"Group", 1}});
        std::ofstream(dir / "overlay/Data/Levels.json")
            << Json{{"Stages", {{{"Number", 0}, {"Levels", levels}}}}}.dump();
        const std::string command = "'" + std::string(ROOMHOP_EXE) + "' --check-levels --assets '" +
                                    (dir / "overlay").string() + "' --data-dir '" + (dir / "data").string() +
                                    "' > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        out = ReadAll(dir / "out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void WriteVariant(const std::string& id, const std::function<void(Json&)>& change) {
        Json level =
            Json::parse(ReadAll(fs::path(ROOMHOP_ASSETS_DIR) / "Game/Prefabs/Levels/Tutorial 1.json"));
        level["name"] = id;
        ForEachCharacter(level, change);
        std::ofstream(dir / "overlay/Game/Prefabs/Levels" / (id + ".json")) << level.dump(1);
    }

    fs::path dir;
    std::string out;
};

TEST_F(PlatformLevelCheck, AShippedLevelPassesAndTheRunExitsCleanly) {
    EXPECT_EQ(Check({"Tutorial 1"}), 0) << out;
    const std::string row = Row(out, "Tutorial 1");
    EXPECT_NE(row.find("MakeAllCouples"), std::string::npos) << out;
    EXPECT_NE(row.find(" yes "), std::string::npos) << out;
    EXPECT_NE(out.find("1 levels, 0 failed"), std::string::npos) << out;
    // The check plays in scratch folders of its own and leaves none behind.
    EXPECT_TRUE(!fs::exists(dir / "data") || fs::is_empty(dir / "data"));
}

TEST_F(PlatformLevelCheck, UnwinnableAndBrokenLevelsFailTheRunAndAreNamed) {
    // The tutorial's partner and rival at 99 against a hero of 2.
    WriteVariant("Hopeless", [](Json& unit) { unit["Level"] = 99; });
    // A kind of character the catalogue has no record of.
    WriteVariant("Stranger", [](Json& unit) {
        unit["Type"] = "Ork";
        unit["Sex"] = "Hermaphrodite";
    });
    EXPECT_EQ(Check({"Tutorial 1", "Hopeless", "Missing", "Stranger"}), 1) << out;

    EXPECT_NE(Row(out, "Tutorial 1").find(" yes "), std::string::npos) << out;
    const std::string hopeless = Row(out, "Hopeless");
    EXPECT_NE(hopeless.find(" no "), std::string::npos) << out;
    // Both rooms above the hero lose at once; the hero's own room does not.
    EXPECT_NE(hopeless.find("2/3"), std::string::npos) << out;
    EXPECT_NE(out.find("Hopeless: cannot be won"), std::string::npos) << out;
    EXPECT_NE(out.find("Missing: the template Game/Prefabs/Levels/Missing does not load"), std::string::npos)
        << out;
    EXPECT_NE(out.find("has no character record"), std::string::npos) << out;
    EXPECT_NE(out.find("Stranger: unit "), std::string::npos) << out;
    EXPECT_NE(out.find("4 levels, 3 failed"), std::string::npos) << out;
}

}  // namespace
}  // namespace roomhop::test
