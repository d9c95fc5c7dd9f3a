#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Two asset roots (built-in, overlay) and a folder outside both, in a fresh temporary folder.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("roomhop-resources-" + std::to_string(::getpid()));
        fs::remove_all(base);
        for (const char* d : {"builtin/Texts/Deep", "overlay/Texts", "outside"})
            fs::create_directories(base / d);
        Write("builtin/Texts/Hello.txt", "built-in hello");
        Write("builtin/Texts/Only.txt", "only built in");
        Write("builtin/Texts/Deep/Down.txt", "deep");
        Write("builtin/Texts/Level 1.json", "{\"id\": 1}");
        Write("builtin/Texts/Broken.json", "{\"id\": ");
        Write("overlay/Texts/Hello.txt", "overlay hello");
        Write("outside/Secret.txt", "secret");
        fs::create_symlink(base / "outside/Secret.txt", base / "builtin/Texts/Leak.txt");
        fs::create_directory_symlink(base / "outside", base / "builtin/Texts/Away");
        fs::create_symlink(base / "builtin/Texts/Only.txt", base / "builtin/Texts/Alias.txt");
        engine = std::make_unique<Engine>(
            EngineSettings{.DataFolder = base / "data", .AssetRoots = {base / "builtin", base / "overlay"}});
    }
    void TearDown() override {
        engine.reset();
        fs::remove_all(base);
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(base / rel) << text; }
    Resources& R() { return engine->GetResources(); }

    fs::path base;
    std::unique_ptr<Engine> engine;
};

TEST_F(ResourceTest, LaterRootWinsAndEarlierRootsStillServe) {
    LogCapture log;
    EXPECT_EQ(R().Load<TextAsset>("Texts/Hello")->Text, "overlay hello");
    EXPECT_EQ(R().Load<TextAsset>("Texts/Only")->Text, "only built in");
    EXPECT_EQ(R().Load<TextAsset>("Texts/Deep/Down")->Text, "deep");
    EXPECT_EQ(R().Load<TextAsset>("Texts/Alias")->Text, "only built in");  // a link inside the root is fine
    EXPECT_EQ(R().Load<JsonAsset>("Texts/Level 1")->Data["id"], 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ResourceTest, CachesPerTypeAndForgetsOnNewRoot) {
    auto a = R().Load<TextAsset>("Texts/Hello");
    EXPECT_EQ(a.get(), R().Load<TextAsset>("Texts/Hello").get());
    EXPECT_EQ(R().GetPathOf(a.get()), "Texts/Hello");
    // The same path as another asset type is its own entry.
    EXPECT_EQ(R().Load<JsonAsset>("Texts/Hello"), nullptr);

    fs::create_directories(base / "late/Texts");
    Write("late/Texts/Hello.txt", "late hello");
    R().AddRoot(base / "late");
    EXPECT_EQ(R().Load<TextAsset>("Texts/Hello")->Text, "late hello");
    EXPECT_EQ(R().GetPathOf(a.get()), "Texts/Hello");  // still known while someone holds it
}

TEST_F(ResourceTest, MissingIsQuietAndBrokenFileReportsOnce) {
    LogCapture log;
    EXPECT_EQ(R().Load<TextAsset>("Texts/Nothing"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(R().Load<JsonAsset>("Texts/Broken"), nullptr);
    EXPECT_EQ(R().Load<JsonAsset>("Texts/Broken"), nullptr);  // the miss is cached: no second line
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Broken.json"), std::string::npos);
}

TEST_F(ResourceTest, UnsafePathsLoadNothingAndLogOneLine) {
    using namespace std::string_literals;
    const std::vector<std::string> unsafe = {
        (base / "outside/Secret").string(),  // absolute
        "../outside/Secret",
        "Texts/../../outside/Secret",
        "Texts/./Hello",
        "Texts//Hello",
        "Texts/",
        "",
        "Texts\\..\\..\\outside\\Secret",
        "C:/Windows/win",
        "Texts/Hello\0.txt"s,
        "Texts/Hel\nlo",
        "Texts/Leak",         // symlink to a file outside the roots
        "Texts/Away/Secret",  // symlinked folder leading outside
    };
    for (const std::string& path : unsafe) {
        LogCapture log;
        EXPECT_EQ(R().Load<TextAsset>(path), nullptr) << path;
        EXPECT_EQ(log.Errors().size(), 1u) << path;
    }
    EXPECT_TRUE(Resources::IsSafePath("Game/Prefabs/Levels/Level 1"));
}

TEST_F(ResourceTest, ListsResourcePathsAcrossRootsWithoutEscaping) {
    EXPECT_EQ(R().List<TextAsset>("Texts"),
              (std::vector<std::string>{"Texts/Alias", "Texts/Broken", "Texts/Deep/Down", "Texts/Hello",
                                        "Texts/Level 1", "Texts/Only"}));
    EXPECT_EQ(R().List("Texts/Deep", {".txt"}), (std::vector<std::string>{"Texts/Deep/Down"}));
    EXPECT_EQ(R().List<JsonAsset>("Texts"), (std::vector<std::string>{"Texts/Broken", "Texts/Level 1"}));
    EXPECT_TRUE(R().List<TextAsset>("Nowhere").empty());
    LogCapture log;
    EXPECT_TRUE(R().List<TextAsset>("../outside").empty());
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
