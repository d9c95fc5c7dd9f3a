/*
 * Tests the character, children and couple catalogues, both as shipped and with small files
 * written for a single case. An engine runs over two asset roots, the shipped one and a temporary
 * overlay, and a DataBase on its resources loads the catalogues. Lookups then pick records from a
 * catalogue, and the records find their templates through the same resources. An overlay file has
 * to be written before its catalogue is first loaded, since a loaded catalogue is kept. Character
 * and couple lookups return pointers into the catalogue's own list, so the catalogue must outlive
 * their use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/templates/Template.h"
#include "game/characters/Characters.h"
#include "game/characters/Children.h"
#include "game/characters/Couples.h"
#include "game/core/DataBase.h"
#include "game/core/GameComponents.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using CT = CharacterType;

namespace {

// The shipped assets, with an overlay folder on top for catalogues of the test's own.
struct CatalogueFixture : ::testing::Test {
    CatalogueFixture() {
        fs::create_directories(overlay.Path() / "assets");
        engine::EngineSettings settings;
        settings.DataFolder = overlay.Path() / "data";
        // The later root wins where both have a file: a test's Data/Characters.json takes the
        // place of the shipped one, and the rest of the shipped assets stay visible.
        settings.AssetRoots = {ROOMHOP_ASSETS_DIR, overlay.Path() / "assets"};
        engine = std::make_unique<engine::Engine>(settings);
        // The shipped character templates hold the game's types.
        RegisterGameComponents(engine->GetRegistry());
        data = std::make_unique<DataBase>(engine->GetResources());
    }
    // The path is relative to the overlay's asset root and includes the extension, while asset
    // references and Load leave it off: Data/Children/Dog.json is loaded as Data/Children/Dog.
    void Overlay(const std::string& path, const std::string& text) {
        WriteFile(overlay.Path() / "assets" / path, text);
    }
    engine::Resources& Resources() { return engine->GetResources(); }
    // Loading the same path again gives the same pointer while the asset is stored, which lets the
    // tests compare templates by address.
    std::shared_ptr<const engine::Template> TemplateAt(const std::string& path) {
        return Resources().Load<engine::Template>(path);
    }

    // Destroyed in reverse order: the loader first, then the engine it reads from, then the folder
    // under both.
    TempDataFolder overlay;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<DataBase> data;
};

TEST_F(CatalogueFixture, TheShippedCataloguesLoadCleanlyAndNameOnlyTemplatesThatExist) {
    // Opened before the first load, so that errors raised while the files are read also count in
    // the checks at the end.
    engine::LogCapture log;
    const auto characters = data->LoadData<Characters>();
    const auto children = data->LoadData<Children>();
    const auto couples = data->LoadData<Couples>();
    ASSERT_TRUE(characters && children && couples);

    // Kinds that have a male and a female record. The couples are checked against this set below.
    std::set<CT> bothSexes;
    for (const Character& c : characters->CharactersList()) {
        // Comparing addresses proves uniqueness. A lookup returns the first match, so a second
        // record with the same id would get the earlier record's address and not its own. The loop
        // variable has to be a reference for this to work.
        EXPECT_EQ(characters->GetCharacter(c.Id), &c) << "ids are unique: " << c.Id;
        EXPECT_EQ(characters->GetCharacter(c.Type, c.Sex), &c) << "one record per kind and sex: " << c.Id;
        EXPECT_TRUE(TemplateAt(std::string(Character::Folder3D) + c.Template)) << c.Id;
        // The interface template has the scene template's name with "Ui" added, as in
        // CharacterAfrMale and CharacterAfrMaleUi, but lies in another folder.
        EXPECT_TRUE(TemplateAt(std::string(Character::Folder2D) + c.Template + "Ui")) << c.Id;
        if (characters->GetCharacter(c.Type, SexType::Male) &&
            characters->GetCharacter(c.Type, SexType::Female))
            bothSexes.insert(c.Type);
    }
    EXPECT_TRUE(bothSexes.contains(CT::Eur) && bothSexes.contains(CT::Afr));
    EXPECT_GE(bothSexes.size(), 16u);
    // A broken fallback would show only once some other template is missing, so the four of them
    // are loaded here directly.
    EXPECT_TRUE(TemplateAt(std::string(Character::Fallback3D)));
    EXPECT_TRUE(TemplateAt(std::string(Character::Fallback2D)));
    EXPECT_TRUE(TemplateAt(std::string(Child::Fallback3D)));
    EXPECT_TRUE(TemplateAt(std::string(Child::Fallback2D)));

    std::set<std::string> childIds;
    for (const auto& child : children->ChildrenList()) {
        ASSERT_NE(child, nullptr);
        // insert reports false in second when the id is already in the set, which marks the
        // repeat.
        EXPECT_TRUE(childIds.insert(child->Id()).second) << "ids are unique: " << child->Id();
        EXPECT_TRUE(child->Has3D(Resources())) << child->Id();
        EXPECT_TRUE(child->Has2D(Resources())) << child->Id();
    }
    // GetCoupleOrFallback answers with this couple when a pair has no record, so the shipped file
    // must have it, and with a child.
    const Couple* fallback = couples->GetCouple(CT::Eur, CT::Eur);
    ASSERT_NE(fallback, nullptr);
    ASSERT_NE(fallback->GetChild(), nullptr);
    EXPECT_EQ(fallback->GetChild()->Id(), "Eur");
    for (const Couple& couple : couples->CoupleList()) {
        // Stops the test on a null child, because the next line reads its id.
        ASSERT_NE(couple.GetChild(), nullptr) << couple.Id();
        EXPECT_TRUE(childIds.contains(couple.GetChild()->Id())) << "the collection shows it: " << couple.Id();
        for (const CT kind : {couple.Type1(), couple.Type2()})
            EXPECT_TRUE(bothSexes.contains(kind)) << "both partners can be met: " << couple.Id();
    }
    // Logs an error for a couple without a child, so it has to run before the log is read.
    couples->CheckCouples();
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // error for front to return.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // A missing catalogue is logged as information, so the check for errors would not notice it.
    EXPECT_FALSE(log.Contains("Cant find data"));
}

TEST_F(CatalogueFixture, CharacterLookupsTakeTheFirstMatchAndTemplatesFallBack) {
    // Each record serves a rule. The first two share kind 3, Dog, and sex 1, Female, so only their
    // order can decide between them. The third gives its kind and sex by name. The last has an
    // empty id, the highest kind, 85, and no template name.
    Overlay("Data/Characters.json", R"({"_characters": [
        {"Id": "first", "Type": 3, "Sex": 1, "Template": "Nothing"},
        {"Id": "CharacterAfrMale", "Type": 3, "Sex": 1, "Template": "NothingEither"},
        {"Id": "nameless", "Type": "Ork", "Sex": "Male", "Template": "CharacterOrkFemale"},
        {"Id": "", "Type": 85, "Sex": 2, "Move": 1}]})");
    engine::LogCapture log;
    const auto characters = data->LoadData<Characters>();
    ASSERT_NE(characters, nullptr);
    EXPECT_TRUE(log.Errors().empty());
    const auto& list = characters->CharactersList();
    // Exactly four: the overlay file replaces the shipped list and does not add to it. The indexes
    // below rely on this.
    ASSERT_EQ(list.size(), 4u);

    EXPECT_EQ(characters->GetCharacter(CT::Dog, SexType::Female), &list[0]) << "the earlier record wins";
    EXPECT_EQ(characters->GetCharacter(CT::Ork, SexType::Male), &list[2]) << "a constant's name reads too";
    EXPECT_EQ(characters->GetCharacter(CT::Eur, SexType::Hermaphrodite), nullptr);
    EXPECT_EQ(characters->GetCharacter(CT::Dog, SexType::Male), nullptr) << "no sex stands in for another";
    EXPECT_EQ(characters->GetCharacter("CharacterAfrMale"), &list[1]);
    EXPECT_EQ(characters->GetCharacter("characterafrmale"), nullptr) << "case counts";
    // An empty id is matched like any other and does not mean "none".
    EXPECT_EQ(characters->GetCharacter(""), &list[3]);
    EXPECT_EQ(list[3].Type, CT::Yeti);
    EXPECT_EQ(list[3].Move, Character::MoveType::Water);

    // A record finds its template by its Template name or, when that leads nowhere, by its Id.
    // Record 1 names "NothingEither", which does not exist, but its id CharacterAfrMale does.
    // Record 2 is a male that names a female's template and gets it, since sex plays no part here.
    const struct {
        size_t Record;
        const char* Scene;
        const char* Interface;
    } templates[] = {
        {0, Character::Fallback3D.data(), Character::Fallback2D.data()},  // neither name resolves
        {1, "Game/Prefabs/Characters/3D/CharacterAfrMale", "Game/Prefabs/Characters/2D/CharacterAfrMaleUi"},
        {2, "Game/Prefabs/Characters/3D/CharacterOrkFemale",
         "Game/Prefabs/Characters/2D/CharacterOrkFemaleUi"},
        {3, Character::Fallback3D.data(), Character::Fallback2D.data()},  // empty names name nothing
    };
    for (const auto& t : templates) {
        // Without this, two null pointers would compare equal below and the row would pass with
        // nothing loaded.
        ASSERT_NE(TemplateAt(t.Scene), nullptr);
        EXPECT_EQ(list[t.Record].Character3D(Resources()), TemplateAt(t.Scene)) << t.Record;
        EXPECT_EQ(list[t.Record].Character2D(Resources()), TemplateAt(t.Interface)) << t.Record;
    }
    EXPECT_TRUE(log.Errors().empty()) << "a fallback is silent: " << log.Errors().front();
}

TEST(CharacterTest, TagsAndAudioSplitAtEveryComma) {
    // An empty text gives no pieces at all, yet an empty piece beside a comma is kept:
    // "Hero,,Boss" gives "Hero", "" and "Boss", and "Hero," gives "Hero" and "". Nothing is
    // trimmed, so " Hero" is a different tag from "Hero".
    const struct {
        const char* Text;
        std::vector<std::string> Pieces;
        bool HasEmptyTag;
    } cases[] = {
        {"", {}, false},
        {"Hero", {"Hero"}, false},
        {"Hero,Boss", {"Hero", "Boss"}, false},
        {"Hero,,Boss", {"Hero", "", "Boss"}, true},
        {",Hero", {"", "Hero"}, true},
        {"Hero,", {"Hero", ""}, true},
        {" Hero", {" Hero"}, false},
    };
    for (const auto& c : cases) {
        // The same text goes in as tags and as audio, so each row checks both splits.
        const Character character("id", "t", CT::Afr, SexType::Female, 2, c.Text, true, c.Text);
        EXPECT_EQ(character.Tags, c.Pieces) << '"' << c.Text << '"';
        EXPECT_EQ(character.Audio, c.Pieces) << '"' << c.Text << '"';
        EXPECT_EQ(character.HasTag(""), c.HasEmptyTag) << '"' << c.Text << '"';
        // The expected answer is worked out from the row: the tag is there except for the empty
        // text and the text that starts with a space, because HasTag compares whole pieces.
        EXPECT_EQ(character.HasTag("Hero"), !c.Pieces.empty() && c.Text[0] != ' ') << '"' << c.Text << '"';
        EXPECT_FALSE(character.HasTag("hero"));
        // The constructor call says nothing about movement, so this is the default.
        EXPECT_EQ(character.Move, Character::MoveType::Ground);
    }
}

TEST(CharacterTypeTest, EveryValueHasItsOwnNameAndTheNamedOnesKeepTheirNumbers) {
    const auto& names = OrdinalNames<CT>::Values;
    // A set drops repeats. The kinds run from 0 to 85, so a name used twice would bring the size
    // below 86.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), 86u);
    // A catalogue file may store a kind as its number, so moving a constant would silently turn a
    // stored record into another kind. Only the pairs listed here are held fixed; numbers left
    // out, such as 12 and 13, are not checked by this table.
    const std::pair<const char*, int> named[] = {
        {"Eur", 0},         {"Afr", 1},      {"Ork", 2},      {"Dog", 3},        {"Cat", 4},
        {"Horse", 5},       {"Sheep", 6},    {"Cow", 7},      {"Chicken", 8},    {"Lion", 9},
        {"Goat", 10},       {"Pig", 11},     {"Spider", 14},  {"Toucan", 15},    {"Alien", 16},
        {"AlienGray", 17},  {"Bat", 18},     {"Gorilla", 19}, {"Skeleton", 24},  {"Vampire", 25},
        {"Witch", 26},      {"Wolf", 27},    {"Tiger", 31},   {"Bear", 32},      {"Raccoon", 33},
        {"Monkey", 34},     {"Fennec", 35},  {"Cyclops", 36}, {"Stickman1", 37}, {"Stickman2", 38},
        {"Stickman3", 39},  {"Dolphin", 40}, {"Octopus", 43}, {"Shark", 44},     {"Zebra", 45},
        {"Zombie", 54},     {"Devil", 55},   {"Succube", 56}, {"Snake", 57},     {"Cerberus", 58},
        {"Woodpecker", 62}, {"Penguin", 63}, {"Parrot", 64},  {"Owl", 65},       {"Flamingo", 66},
        {"Eagle", 67},      {"Deer", 68},    {"Angel", 69},   {"Unicorn", 70},   {"Phoenix", 71},
        {"Knight", 72}};
    for (const auto& [name, value] : named)
        EXPECT_EQ(NameOf(static_cast<CT>(value)), name);
    EXPECT_EQ(NameOf(CT::Yeti), "Yeti");
    EXPECT_EQ(static_cast<int>(CT::Yeti), 85);
    EXPECT_EQ(NameOf(static_cast<CT>(86)), "86") << "a value without a constant is its number";
}

TEST_F(CatalogueFixture, AKindOrSexOutsideItsRangeIsRefusedWithOneLine) {
    // 86 is one past the last constant, Yeti at 85, so it is the smallest number above the range.
    Overlay("Data/Characters.json", R"({"_characters": [{"Id": "a", "Type": 86}]})");
    engine::LogCapture log;
    const auto characters = data->LoadData<Characters>();
    ASSERT_NE(characters, nullptr);
    // The bad element costs its own record, not the catalogue: the load succeeds with an empty
    // list.
    EXPECT_TRUE(characters->CharactersList().empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    // The line leads to the fault from the outside in: file, field, element counted from 0, then
    // the member with the bad value.
    EXPECT_NE(log.Errors()[0].find("Characters.json: _characters: [0]: Type: no constant with the value 86"),
              std::string::npos)
        << log.Errors()[0];
}

// Children and couples of the test's own, over the shipped child assets and templates.
struct PairsFixture : CatalogueFixture {
    PairsFixture() {
        Overlay("Data/Children/AfrEur.json", R"({"_rarity": 2})");
        // There is no template called BabyNoArt, so this child is the one that drives the
        // fallbacks.
        Overlay("Data/Children/NoArt.json", R"({"_rarity": "Epic"})");
        Overlay("Data/Children/Dog.json", R"({"_rarity": 4})");
    }
    // Writes the whole list in the order given, which matters because lookups prefer earlier
    // entries. Inside the fixture this method hides the catalogue class of the same name, which is
    // why the tests write roomhop::Children.
    void Children(const std::vector<std::string>& ids) {
        std::string list;
        // The comma goes in front of each entry but the first, so the JSON never ends in a stray
        // one. Two ids give {"asset": ...},{"asset": ...}.
        for (const auto& id : ids)
            list += (list.empty() ? "" : ",") + std::string(R"({"asset": "Data/Children/)") + id + "\"}";
        Overlay("Data/Children.json", R"({"_childrenList": [)" + list + "]}");
    }
};

TEST_F(PairsFixture, AChildOfTwoKindsIsFoundByEitherJoinedNameThenByEitherKind) {
    // Between the two joined names the order of the list decides, not the order of the arguments:
    // with EurAfr ahead of AfrEur, both Eur, Afr and Afr, Eur give EurAfr. Eur heads the list in
    // those rows and still loses, so a joined name beats a single kind wherever it stands.
    const struct {
        std::vector<std::string> List;
        CT A, B;
        const char* Expected;  // "" for none
    } cases[] = {
        {{"Eur", "AfrEur", "EurAfr"}, CT::Eur, CT::Afr, "AfrEur"},  // whichever joined name is earlier
        {{"Eur", "EurAfr", "AfrEur"}, CT::Eur, CT::Afr, "EurAfr"},
        {{"Eur", "EurAfr", "AfrEur"}, CT::Afr, CT::Eur, "EurAfr"},
        {{"Eur", "Afr"}, CT::Dog, CT::Afr, "Afr"},  // no joined name: the kind alone
        {{"Dog", "Eur"}, CT::Eur, CT::Eur, "Eur"},  // the default child when no "EurEur"
        {{"Eur"}, CT::Cat, CT::Dog, ""},
    };
    for (const auto& c : cases) {
        // The file is rewritten in each round, so the stored asset is released and a new loader is
        // used. The fixture's own loader would keep the list from its first load.
        Children(c.List);
        Resources().ReleaseUnused();
        DataBase loader(Resources());
        engine::LogCapture log;
        const auto children = loader.LoadData<roomhop::Children>();
        ASSERT_NE(children, nullptr);
        const auto child = children->GetChild(c.A, c.B);
        // No child is turned into empty text, so the row without a match can be compared like the
        // others.
        EXPECT_EQ(child ? child->Id() : "", c.Expected) << NameOf(c.A) << " " << NameOf(c.B);
        EXPECT_TRUE(log.Errors().empty()) << "silent even without a match";
    }
}

TEST_F(PairsFixture, ChildLookupsTemplatesAndTheirFallbacks) {
    Children({"Eur", "NoArt", "Dog", "AfrEur"});
    const auto children = data->LoadData<roomhop::Children>();
    ASSERT_NE(children, nullptr);
    ASSERT_EQ(children->ChildrenList().size(), 4u);
    // Dog was written with the number 4 and NoArt with the name "Epic". Both must read as the same
    // rarity.
    EXPECT_EQ(children->ChildrenList()[2]->Rarity(), Child::RarityType::Epic);
    const auto noArt = children->GetChild("NoArt");
    ASSERT_NE(noArt, nullptr);
    EXPECT_EQ(noArt->Rarity(), Child::RarityType::Epic) << "by name or by number";

    engine::LogCapture log;
    // A lookup by id logs its miss as an error, while the lookup by two kinds stays silent.
    EXPECT_EQ(children->GetChild("Gone"), nullptr);
    EXPECT_EQ(children->GetChild("eur"), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"not exist child Gone", "not exist child eur"}));

    // Removes the two lines above, because the log is compared as a whole list further down.
    log.Clear();
    // Has2D and Has3D speak only of the child's own templates, so they are false here although the
    // getters below still return something.
    EXPECT_FALSE(noArt->Has2D(Resources()));
    EXPECT_FALSE(noArt->Has3D(Resources()));
    EXPECT_EQ(noArt->GetChild2D(Resources()), TemplateAt(std::string(Child::Fallback2D)));
    EXPECT_TRUE(log.Errors().empty()) << "a missing interface template falls back silently";
    // Unlike the interface template, a missing scene template is logged, with the path that was
    // tried: the folder, then "Baby" and the child's id.
    EXPECT_EQ(noArt->GetChild3D(Resources()), TemplateAt(std::string(Child::Fallback3D)));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Not exist Game/Prefabs/Kid/3D/BabyNoArt"}));
    const auto dog = children->GetChild("Dog");
    EXPECT_EQ(dog->GetChild3D(Resources()), TemplateAt("Game/Prefabs/Kid/3D/BabyDog"));
    EXPECT_EQ(dog->GetChild2D(Resources()), TemplateAt("Game/Prefabs/Kid/2D/BabyDogUi"));

    Couple couple;
    EXPECT_FALSE(couple.Has2D(Resources())) << "no child";
    couple.SetChild(noArt);
    // A couple's answer differs from its child's: the same NoArt gives false when asked itself,
    // and true through the couple, which counts the fallback.
    EXPECT_TRUE(couple.Has2D(Resources())) << "the default baby stands in";

    // A fixed seed keeps the draws the same from run to run. NoArt is in the list, so a draw must
    // give a result even for a child without templates.
    engine->GetRandom().Seed(5);
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(children->GetRandomChild(Resources()), nullptr);
}

TEST_F(PairsFixture, CouplesMatchEitherOrderTheEarlierWinsAndEurWithEurIsTheFallback) {
    // DogCat and CatDog are one pair in reverse, so the second can be reached only by its id.
    // Lonely leaves the child out and Empty sets it to null, two ways of having none. EurEur
    // stands neither first nor last, so the fallback has to be found by its kinds and not by its
    // place.
    Overlay("Data/Couples.json", R"({"_coupleList": [
        {"Id": "DogCat", "_type1": 3, "_type2": 4, "_child": {"asset": "Data/Children/Dog"}},
        {"Id": "CatDog", "_type1": 4, "_type2": 3, "_child": {"asset": "Data/Children/Eur"}},
        {"Id": "Lonely", "_type1": 2, "_type2": 2},
        {"Id": "EurEur", "_type1": 0, "_type2": 0, "_childColor": "#FFEEDD", "_child": {"asset": "Data/Children/Eur"}},
        {"Id": "Empty", "_type1": 9, "_type2": 10, "_child": null}]})");
    engine::LogCapture log;
    const auto couples = data->LoadData<Couples>();
    ASSERT_NE(couples, nullptr);
    // A couple without a child is no fault at loading. It is reported only when CheckCouples is
    // called.
    EXPECT_TRUE(log.Errors().empty());
    const auto& list = couples->CoupleList();
    EXPECT_EQ(couples->GetCouple(CT::Dog, CT::Cat), &list[0]);
    EXPECT_EQ(couples->GetCouple(CT::Cat, CT::Dog), &list[0]) << "the pair is unordered";
    // The plain lookup admits a miss with null; the next one answers the same question with
    // EurEur.
    EXPECT_EQ(couples->GetCouple(CT::Afr, CT::Dog), nullptr);
    EXPECT_EQ(couples->GetCoupleOrFallback(CT::Afr, CT::Dog), &list[3]);
    EXPECT_EQ(couples->GetCoupleOrFallback(CT::Cat, CT::Dog), &list[0]);
    EXPECT_EQ(couples->GetCoupleById("CatDog"), &list[1]);
    EXPECT_EQ(couples->GetCoupleById("catdog"), nullptr);
    EXPECT_EQ(list[0].GetChild()->Id(), "Dog");
    EXPECT_EQ(list[0].GetChild()->Rarity(), Child::RarityType::Epic);

    // One line for each couple without a child, in list order, whether the child was left out or
    // null.
    couples->CheckCouples();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"not child Lonely", "not child Empty"}));
    EXPECT_EQ(couples->CoupleList().size(), 5u) << "the check changes nothing";
}

TEST_F(PairsFixture, EachLoaderHasChildrenOfItsOwn) {
    Children({"Eur", "Dog"});
    const auto mine = data->LoadData<roomhop::Children>();
    const auto myCouples = data->LoadData<Couples>();
    ASSERT_TRUE(mine && myCouples);
    // Changes only this loader's child. If a catalogue were copied without copying its children,
    // the change would reach the stored asset and, through it, the second loader below.
    mine->GetChild("Dog")->SetRarity(Child::RarityType::Cool);
    // The child inside a couple is a copy as well: it is raised to Rare here and must still be
    // Usual for the other loader.
    myCouples->GetCouple(CT::Eur, CT::Eur)->GetChild()->SetRarity(Child::RarityType::Rare);

    DataBase other(Resources());
    EXPECT_EQ(other.LoadData<roomhop::Children>()->GetChild("Dog")->Rarity(), Child::RarityType::Epic);
    EXPECT_EQ(other.LoadData<Couples>()->GetCouple(CT::Eur, CT::Eur)->GetChild()->Rarity(),
              Child::RarityType::Usual);
    // The stored child is asked directly too. It must keep the 4 from its file, which is Epic.
    EXPECT_EQ(Resources().Load<Child>("Data/Children/Dog")->Rarity(), Child::RarityType::Epic);
}

}  // namespace
