/*
 * Checks how a DataBase turns a JSON file into a live catalogue object: one load for each type, a
 * working copy of its own, misses that leave nothing behind, unloading, and the report of bad
 * fields. The fixture writes a probe file into a temporary asset root and starts an engine over
 * it, and each test builds its own DataBase on the engine's resources. State sits in two layers,
 * the asset stored in Resources and the copy held by the DataBase. A test that rewrites a loaded
 * file has to clear both layers before the new text can show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/core/Data.h"
#include "game/core/DataBase.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

// A small catalogue of our own, counting its Init calls.
class Probe : public Data {
public:
    // The asset path and the log text follow this name: LoadData reads Data/Probe.json, and a miss
    // logs "Cant find data Probe".
    static constexpr std::string_view TypeName = "Probe";
    static constexpr std::array<std::string_view, 1> Extensions{".json"};
    static std::shared_ptr<Probe> LoadFromFile(const fs::path& file, engine::Resources& r) {
        return ReadCatalogueFile<Probe>(file, &r);
    }
    // InitCount is not declared here, so no JSON text can set it and it counts nothing but Init
    // calls.
    static void DeclareFields(engine::FieldTable<Probe>& f) {
        f.Field("Name", &Probe::Name).Field("Count", &Probe::Count).Field("Tags", &Probe::Tags);
    }
    void Init() override { ++InitCount; }

    // The defaults are neither empty nor zero, so a refused field can be told from one that was
    // read as empty: a bad Count leaves 7, not 0.
    std::string Name = "default";
    int32_t Count = 7;
    std::vector<std::string> Tags;
    int InitCount = 0;
};

// Another type under the same bare name: the loader tells them apart by type.
class ProbeLookalike : public Probe {
public:
    // The tests ask for this type only through GetData and UnLoadData, which load nothing, so
    // there is no file to read here.
    static std::shared_ptr<ProbeLookalike> LoadFromFile(const fs::path&, engine::Resources&) {
        return nullptr;
    }
};

struct LoaderFixture : ::testing::Test {
    LoaderFixture() {
        engine::EngineSettings settings;
        settings.DataFolder = folder.Path() / "data";
        settings.AssetRoots = {folder.Path() / "assets"};
        WriteProbe(R"({"Name": "first", "Count": 2})");
        engine = std::make_unique<engine::Engine>(settings);
    }
    // Changes only the file on disk. What Resources or a DataBase already holds stays as it was
    // until it is released or unloaded.
    void WriteProbe(const std::string& text) {
        WriteFile(folder.Path() / "assets" / "Data" / "Probe.json", text);
    }

    // Members are destroyed in reverse order, so the engine goes before the folder whose paths it
    // was given.
    TempDataFolder folder;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(LoaderFixture, LoadsOnceAndInitialisesItsOwnCopy) {
    DataBase data(engine->GetResources());
    data.Init();
    EXPECT_EQ(data.GetData<Probe>(), nullptr) << "GetData never loads";
    const auto probe = data.LoadData<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Name, "first");
    EXPECT_EQ(probe->Count, 2);
    // The same pointer must come back. A second load would also show below, as an InitCount of 2.
    EXPECT_EQ(data.LoadData<Probe>(), probe);
    EXPECT_EQ(data.GetData<Probe>(), probe);
    EXPECT_EQ(probe->InitCount, 1) << "Init runs once, on the first load";

    // Asking Resources directly gives the stored asset behind the loader's copy. Its InitCount of
    // 0 shows that Init ran on the copy alone.
    const auto stored = engine->GetResources().Load<Probe>("Data/Probe");
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored.get(), probe.get()) << "the loader works on a copy";
    probe->Name = "changed at run time";
    EXPECT_EQ(stored->Name, "first");
    EXPECT_EQ(stored->InitCount, 0);
    DataBase other(engine->GetResources());
    EXPECT_EQ(other.LoadData<Probe>()->Name, "first") << "another loader gets the stored values";

    EXPECT_EQ(data.GetData<ProbeLookalike>(), nullptr) << "an entry of another type is not a T";
    data.Init();
    // The local probe still keeps the object alive, so null here means that the loader dropped its
    // entry, not that the object died.
    EXPECT_EQ(data.GetData<Probe>(), nullptr) << "Init forgets what was loaded";
}

TEST_F(LoaderFixture, AMissingCatalogueIsToldOnEveryCallAndNothingIsKept) {
    // The file goes before anything has loaded it, so no stored asset can stand in for it.
    fs::remove(folder.Path() / "assets" / "Data" / "Probe.json");
    DataBase data(engine->GetResources());
    // Two rounds tell a repeated report from a single one. Each round opens its own capture, so
    // the line has to be logged anew, and as information, not as an error.
    for (int call = 0; call < 2; ++call) {
        engine::LogCapture log;
        EXPECT_EQ(data.LoadData<Probe>(), nullptr);
        EXPECT_EQ(log.Infos(), (std::vector<std::string>{"Cant find data Probe"})) << "call " << call;
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_EQ(data.GetData<Probe>(), nullptr);
    }
    WriteProbe(R"({"Name": "late"})");
    engine->GetResources().ReleaseUnused();
    // The same loader is asked again. Had it kept the earlier null as its entry, the file written
    // since would not be seen.
    const auto late = data.LoadData<Probe>();
    ASSERT_NE(late, nullptr) << "a miss is not kept";
    EXPECT_EQ(late->Name, "late");
}

TEST_F(LoaderFixture, UnLoadDataDropsTheCatalogueAndReleasesItsAsset) {
    bool quitting = false;
    DataBase data(engine->GetResources());
    // The lambda reads the local flag by reference, so changing quitting changes the answer
    // without setting the query again. The flag is declared before the loader and so outlives it.
    data.SetApplicationQuitQuery([&] { return quitting; });
    const auto first = data.LoadData<Probe>();
    ASSERT_NE(first, nullptr);
    // From here the file says "second" while the loader still holds "first", so the name that
    // comes back shows whether the asset was read again.
    WriteProbe(R"({"Name": "second"})");

    quitting = true;
    data.UnLoadData<Probe>();
    EXPECT_EQ(data.GetData<Probe>(), first) << "nothing happens once the application quits";
    EXPECT_EQ(data.LoadData<Probe>()->Name, "first");

    quitting = false;
    // The test still holds first, so the unload must not depend on being the last owner of the
    // working copy.
    data.UnLoadData<Probe>();
    EXPECT_EQ(data.GetData<Probe>(), nullptr);
    const auto second = data.LoadData<Probe>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name, "second") << "the stored asset was released and is read again";
    EXPECT_EQ(second->InitCount, 1);
    EXPECT_EQ(first->Name, "first") << "a holder keeps its old copy";

    // The lookalike inherits the bare name Probe, so an unload that went by name alone would drop
    // the wrong entry.
    data.UnLoadData<ProbeLookalike>();
    EXPECT_EQ(data.GetData<Probe>(), second) << "only an entry of that type goes";
}

TEST_F(LoaderFixture, ABadFieldKeepsItsDefaultWithOneLineNamingFileAndField) {
    // Each row is a whole file with one fault. Only the faulty field falls back: a Count of "many"
    // leaves 7 while Name is still read as "ok". The row with 1e12 is above the int32 limit of
    // 2147483647 and is refused, not cut down to fit.
    const struct {
        const char* Text;
        const char* Line;  // the end of the one error line; "" for none
        // Null marks a file that is refused as a whole. Count is then not compared.
        const char* Name;
        int32_t Count;
    } cases[] = {
        {R"({"Name": "ok", "Count": "many"})", "Probe.json: Count: expected an integer, got \"many\"", "ok",
         7},
        {R"({"Name": "ok", "Count": 1e12})", "Probe.json: Count: expected an integer, got 1000000000000.0",
         "ok", 7},
        {R"({"Name": 3, "Count": 4})", "Probe.json: Name: expected a string, got 3", "default", 4},
        {R"({"Tags": ["a", 1], "Count": 5})", "Probe.json: Tags: [1]: expected a string, got 1", "default",
         5},
        {R"({"Colour": "red", "Count": 6})", "Probe.json: Colour: unknown field, ignored", "default", 6},
        {R"([1, 2])", "Probe.json: expected an object, got [1,2]", nullptr, 0},
        {R"({"Name": )", "Probe.json: malformed JSON", nullptr, 0},
    };
    for (const auto& c : cases) {
        WriteProbe(c.Text);
        // Each row needs both steps: the release drops the asset stored for the row before, and
        // the new DataBase has no entry yet. With either one kept, the old text would be tested
        // again.
        engine->GetResources().ReleaseUnused();
        DataBase data(engine->GetResources());
        engine::LogCapture log;
        const auto probe = data.LoadData<Probe>();
        // An assertion that stops the test, because the next line reads element 0.
        ASSERT_EQ(log.Errors().size(), 1u) << c.Text;
        const std::string line = log.Errors()[0];
        EXPECT_NE(line.find(c.Line), std::string::npos) << line;
        // A refused file is told twice, once as the error with its cause and once as the ordinary
        // miss line.
        if (!c.Name) {
            EXPECT_EQ(probe, nullptr) << c.Text;
            EXPECT_TRUE(log.Contains("Cant find data Probe"));
            continue;
        }
        ASSERT_NE(probe, nullptr) << c.Text;
        EXPECT_EQ(probe->Name, c.Name) << c.Text;
        EXPECT_EQ(probe->Count, c.Count) << c.Text;
    }
}

}  // namespace
