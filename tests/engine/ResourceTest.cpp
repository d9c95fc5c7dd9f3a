#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Engine.h"
#include "engine/templates/Template.h"
#include "engine/tilemap/TileAsset.h"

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

// Every file opened from a root stays in it, symlinks resolved: each asset type's own file, and
// the settings files read beside sprites and fonts.
TEST_F(ResourceTest, NoAssetTypeReadsThroughALinkOutOfItsRoot) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'></svg>";
    const std::string ttf = std::string("\0\1\0\0", 4) + "tables";
    fs::create_directories(base / "builtin/Leaks");
    struct Case {
        std::string Name;  // below builtin/Leaks and outside/
        std::string Content;
        std::function<bool()> Loads;
    };
    const Case cases[] = {
        {"Hero.svg", svg, [&] { return R().Load<Sprite>("Leaks/Hero") != nullptr; }},
        {"Title.ttf", ttf, [&] { return R().Load<Font>("Leaks/Title") != nullptr; }},
        {"Room.json", R"({"name": "Room"})", [&] { return R().Load<Template>("Leaks/Room") != nullptr; }},
        {"Table.json", R"({"id": 2})", [&] { return R().Load<JsonAsset>("Leaks/Table") != nullptr; }},
        {"Hop.sfx.json", R"({"duration": 0.1})", [&] { return R().Load<AudioClip>("Leaks/Hop") != nullptr; }},
        {"Grass.tile.json", R"({"color": "#00ff00"})",
         [&] { return R().Load<TileAsset>("Leaks/Grass") != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Write("outside/" + c.Name, c.Content);
        fs::create_symlink(base / "outside" / c.Name, base / "builtin/Leaks" / c.Name);
        LogCapture log;
        EXPECT_FALSE(c.Loads());
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("outside the asset roots"), std::string::npos) << log.Errors()[0];
    }

    // Settings beside a sprite and a font: a link out of the root is not read (one line, the asset
    // loads with its defaults); a link that stays inside is.
    fs::create_directories(base / "builtin/Art/Shared");
    fs::create_directories(base / "overlay/Art");
    Write("outside/settings.json", R"({"pixelsPerUnit": 7, "size": 7})");
    Write("builtin/Art/Shared/settings.json", R"({"pixelsPerUnit": 5, "size": 5})");
    for (const char* art : {"builtin/Art/Out.svg", "builtin/Art/In.svg", "overlay/Art/Over.svg"})
        Write(art, svg);
    for (const char* art : {"builtin/Art/Out.ttf", "builtin/Art/In.ttf", "overlay/Art/Over.ttf"})
        Write(art, ttf);
    for (const char* ext : {".svg.json", ".ttf.json"}) {
        fs::create_symlink(base / "outside/settings.json", base / ("builtin/Art/Out" + std::string(ext)));
        fs::create_symlink("Shared/settings.json", base / ("builtin/Art/In" + std::string(ext)));
        // From an overlay into the built-in root is out of the overlay's root all the same.
        fs::create_symlink(base / "builtin/Art/Shared/settings.json",
                           base / ("overlay/Art/Over" + std::string(ext)));
    }
    struct Setting {
        const char* Path;
        float Ppu, Size;  // what the sprite and the font come out with
        bool Refused;
    };
    for (const Setting& c :
         {Setting{"Art/Out", 100, Font::kDefaultSize, true}, Setting{"Art/In", 5, 5, false},
          Setting{"Art/Over", 100, Font::kDefaultSize, true}}) {
        SCOPED_TRACE(c.Path);
        LogCapture log;
        const auto sprite = R().Load<Sprite>(c.Path);
        const auto font = R().Load<Font>(c.Path);
        ASSERT_TRUE(sprite && font);
        EXPECT_EQ(sprite->GetPixelsPerUnit(), c.Ppu);
        EXPECT_EQ(font->GetDefaultSize(), c.Size);
        ASSERT_EQ(log.Errors().size(), c.Refused ? 2u : 0u);
        for (const std::string& line : log.Errors())
            EXPECT_NE(line.find(".json: leads outside the asset roots: not read"), std::string::npos) << line;
    }
}

// An asset that loads another as it is read: chains of them stop at a depth, with one line.
struct Chained {
    static constexpr std::array<std::string_view, 1> Extensions{".chain"};
    static std::shared_ptr<Chained> LoadFromFile(const fs::path& file, Resources& resources) {
        auto asset = std::make_shared<Chained>();
        std::ifstream(file) >> asset->Next;
        if (!asset->Next.empty()) asset->Loaded = resources.Load<Chained>(asset->Next);
        return asset;
    }
    std::string Next;
    std::shared_ptr<const Chained> Loaded;
};

TEST_F(ResourceTest, NestedLoadsStopAtTheirCap) {
    fs::create_directories(base / "builtin/Chain");
    const size_t length = Resources::MaxNestedLoads + 50;
    for (size_t i = 0; i < length; ++i)
        Write("builtin/Chain/" + std::to_string(i) + ".chain",
              i + 1 < length ? "Chain/" + std::to_string(i + 1) : "");
    LogCapture log;
    auto link = R().Load<Chained>("Chain/0");
    size_t loaded = 0;
    for (; link; link = link->Loaded)
        ++loaded;
    EXPECT_EQ(loaded, Resources::MaxNestedLoads);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("loads nested more than 256 deep"), std::string::npos) << log.Errors()[0];
}

// What something else still holds stays and comes back as the same object; what only the cache
// holds goes and is read from its file again; remembered misses are dropped.
TEST_F(ResourceTest, ReleaseUnusedKeepsWhatIsHeldAndRereadsTheRest) {
    auto held = R().Load<TextAsset>("Texts/Hello");
    const void* heldAddress = held.get();
    EXPECT_EQ(R().Load<TextAsset>("Texts/Only")->Text, "only built in");
    EXPECT_EQ(R().Load<TextAsset>("Texts/Later"), nullptr);
    EXPECT_EQ(R().GetCachedCount(), 3u);

    Write("overlay/Texts/Hello.txt", "hello changed");
    Write("builtin/Texts/Only.txt", "only changed");
    Write("builtin/Texts/Later.txt", "later");
    EXPECT_EQ(R().Load<TextAsset>("Texts/Later"), nullptr);  // the miss is still remembered

    EXPECT_EQ(R().ReleaseUnused(), 2u);  // "Texts/Only" and the miss
    EXPECT_EQ(R().GetCachedCount(), 1u);
    EXPECT_EQ(R().Load<TextAsset>("Texts/Hello").get(), heldAddress);
    EXPECT_EQ(held->Text, "overlay hello");
    EXPECT_EQ(R().GetPathOf(heldAddress), "Texts/Hello");
    EXPECT_EQ(R().Load<TextAsset>("Texts/Only")->Text, "only changed");
    ASSERT_NE(R().Load<TextAsset>("Texts/Later"), nullptr);
    EXPECT_EQ(R().Load<TextAsset>("Texts/Later")->Text, "later");

    held.reset();
    EXPECT_EQ(R().ReleaseUnused(), 3u);
    EXPECT_EQ(R().GetCachedCount(), 0u);
    EXPECT_EQ(R().GetPathOf(heldAddress), "");
    EXPECT_EQ(R().Load<TextAsset>("Texts/Hello")->Text, "hello changed");
}

// An asset that only another released asset holds goes with it, whatever order the cache keeps
// them in: a template's sprites, and a chain whose held link sorts before its holder.
TEST_F(ResourceTest, ReleaseUnusedTakesAssetsHeldOnlyByReleasedOnes) {
    fs::create_directories(base / "builtin/Art");
    fs::create_directories(base / "builtin/Rooms");
    fs::create_directories(base / "builtin/Chain");
    Write("builtin/Art/Dot.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'></svg>");
    Write("builtin/Rooms/Room.json",
          R"({"components": [{"type": "SpriteRenderer", "sprite": {"asset": "Art/Dot"}}]})");
    Write("builtin/Chain/Top.chain", "Chain/Bottom");
    Write("builtin/Chain/Bottom.chain", "");

    LogCapture log;
    auto room = R().Load<Template>("Rooms/Room");
    auto top = R().Load<Chained>("Chain/Top");
    ASSERT_TRUE(room && top && top->Loaded);
    std::weak_ptr<const Sprite> sprite = R().Load<Sprite>("Art/Dot");
    std::weak_ptr<const Chained> bottom = top->Loaded;
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(R().GetCachedCount(), 4u);

    EXPECT_EQ(R().ReleaseUnused(), 0u);  // the sprite and the bottom link are still held through others
    EXPECT_FALSE(sprite.expired());
    EXPECT_FALSE(bottom.expired());

    room.reset();
    top.reset();
    EXPECT_EQ(R().ReleaseUnused(), 4u);
    EXPECT_EQ(R().GetCachedCount(), 0u);
    EXPECT_TRUE(sprite.expired());
    EXPECT_TRUE(bottom.expired());
}

}  // namespace
