/*
 * Checks that typed records turn into JSON text and back without loss, and that bad text or values
 * end in a JsonError. The small records each list their keys through JsonFields, and the Utils
 * calls work from those lists. The first tests pin the exact text written, the next ones feed text
 * back and look at defaults, nulls and copies, and the later ones cover refused input, its
 * messages and its limits. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/JsonText.h"
#include "game/util/Utils.h"

using namespace roomhop;

namespace {

struct Kid {
    float Mood = 80.0f;
    std::optional<std::string> Id;
    // Pairs each key with a pointer to its member. The order in the tuple is the order in the
    // written text, and a member left out of it would be neither written nor read.
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("Mood", &Kid::Mood), JsonField("Id", &Kid::Id)};
    }
};

enum class Kind : int32_t { Usual = 0, Boss = 1, Random = 2 };

struct LevelRec {
    std::optional<std::string> Id;
    Kind Type = Kind::Usual;
    bool Done = false;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("Id", &LevelRec::Id), JsonField("Type", &LevelRec::Type),
                          JsonField("Done", &LevelRec::Done)};
    }
};

struct StageRec {
    int32_t Number = 0;
    std::vector<LevelRec> Levels;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("Number", &StageRec::Number), JsonField("Levels", &StageRec::Levels)};
    }
};

// Puts a nested record, a list, an optional, a double, a string with a default and a shared
// pointer into one type, so that a single round trip passes through all these kinds of field.
struct ProgressRec {
    StageRec Stage;
    int32_t LevelNumber = 0;
    std::optional<std::string> CharacterId;
    double Ratio = 0.5;
    std::string Name = "hero";
    std::shared_ptr<Kid> Favourite;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("Stage", &ProgressRec::Stage),
                          JsonField("LevelNumber", &ProgressRec::LevelNumber),
                          JsonField("CharacterId", &ProgressRec::CharacterId),
                          JsonField("Ratio", &ProgressRec::Ratio),
                          JsonField("Name", &ProgressRec::Name),
                          JsonField("Favourite", &ProgressRec::Favourite)};
    }
};

// Compares Mood with ==, not within a tolerance, because a float has to come back from text with
// exactly its old value.
bool SameKid(const Kid& a, const Kid& b) {
    return a.Mood == b.Mood && a.Id == b.Id;
}

TEST(JsonTest, WritesRecordsCompactInDeclaredOrder) {
    EXPECT_EQ(Utils::ToJson(Kid{}), R"({"Mood":80.0,"Id":null})");
    // 0.1f is really about 0.1000000015, yet the text must be 0.1, the short form that still reads
    // back to the same float.
    EXPECT_EQ(Utils::ToJson(Kid{0.1f, "Kid_Ork_01"}), R"({"Mood":0.1,"Id":"Kid_Ork_01"})");

    ProgressRec p;
    p.Stage.Number = 3;
    p.Stage.Levels = {LevelRec{"Level 1", Kind::Boss, true}, LevelRec{}};
    p.LevelNumber = -7;
    p.CharacterId = "Ork_Male";
    p.Ratio = 2;
    p.Favourite = std::make_shared<Kid>(Kid{12.5f, "Élf"});
    EXPECT_EQ(Utils::ToJson(p),
              R"({"Stage":{"Number":3,"Levels":[{"Id":"Level 1","Type":1,"Done":true},)"
              R"({"Id":null,"Type":0,"Done":false}]},"LevelNumber":-7,"CharacterId":"Ork_Male",)"
              R"("Ratio":2.0,"Name":"hero","Favourite":{"Mood":12.5,"Id":"Élf"}})");
}

TEST(JsonTest, WritesScalarsListsAndNulls) {
    EXPECT_EQ(Utils::ToJson(true), "true");
    EXPECT_EQ(Utils::ToJson(int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(Utils::ToJson(80.0f), "80.0");
    EXPECT_EQ(Utils::ToJson(80.0), "80.0");
    EXPECT_EQ(Utils::ToJson(-0.25f), "-0.25");
    EXPECT_EQ(Utils::ToJson(std::vector<int32_t>{}), "[]");
    EXPECT_EQ(Utils::ToJson(std::vector<std::shared_ptr<Kid>>{nullptr, std::make_shared<Kid>()}),
              R"([null,{"Mood":80.0,"Id":null}])");
    EXPECT_EQ(Utils::ToJson(std::optional<std::string>{}), "null");
    EXPECT_EQ(Utils::ToJson(std::string("a\"b\\c\n")), R"("a\"b\\c\n")");
    EXPECT_EQ(Utils::ToJson(Kid{}, Utils::Formatting::Indented), "{\n  \"Mood\": 80.0,\n  \"Id\": null\n}");
}

TEST(JsonTest, ReadsWhatItWrites) {
    ProgressRec p;
    p.Stage.Levels = {LevelRec{"L", Kind::Random, true}};
    p.CharacterId = "";  // empty and missing are different values
    p.Favourite = std::make_shared<Kid>(Kid{33.3f, std::nullopt});
    const auto back = Utils::FromJson<ProgressRec>(Utils::ToJson(p));
    ASSERT_EQ(back.Stage.Levels.size(), 1u);
    EXPECT_EQ(back.Stage.Levels[0].Id, "L");
    EXPECT_EQ(back.Stage.Levels[0].Type, Kind::Random);
    EXPECT_TRUE(back.Stage.Levels[0].Done);
    EXPECT_EQ(back.CharacterId, std::optional<std::string>(""));
    ASSERT_TRUE(back.Favourite);
    EXPECT_TRUE(SameKid(*back.Favourite, *p.Favourite));
    EXPECT_EQ(Utils::FromJson<float>(Utils::ToJson(0.1f)), 0.1f);
    // The largest finite float and, below, the negative float nearest zero: the ends where a badly
    // rounded decimal would turn into an overflow or into zero.
    EXPECT_EQ(Utils::FromJson<float>(Utils::ToJson(3.4028235e38f)), 3.4028235e38f);
    EXPECT_EQ(Utils::FromJson<float>(Utils::ToJson(-1e-45f)), -1e-45f);
}

TEST(JsonTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    const auto p = Utils::FromJson<ProgressRec>(R"({"LevelNumber":4,"Extra":{"deep":[1,2]},"Stage":{}})");
    EXPECT_EQ(p.LevelNumber, 4);
    EXPECT_EQ(p.Name, "hero");
    EXPECT_EQ(p.Ratio, 0.5);
    EXPECT_FALSE(p.CharacterId);
    EXPECT_TRUE(p.Stage.Levels.empty());
    EXPECT_EQ(Utils::FromJson<Kid>("{}").Mood, 80.0f);
    // A repeated key keeps its last value; integers read into floats.
    EXPECT_EQ(Utils::FromJson<Kid>(R"({"Mood":1,"Mood":7})").Mood, 7.0f);
}

TEST(JsonTest, NullReadsOnlyIntoNullables) {
    EXPECT_FALSE(Utils::FromJson<std::optional<Kid>>("null"));
    EXPECT_FALSE(Utils::FromJson<std::shared_ptr<Kid>>(" null "));
    const auto list = Utils::FromJson<std::vector<std::shared_ptr<Kid>>>(R"([null,{"Id":"a"}])");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0]);
    EXPECT_EQ(list[1]->Id, "a");
    // A plain record, a string and a list element of record type have no null state, so null is an
    // error there and doesn't fall back to the default.
    EXPECT_THROW(Utils::FromJson<Kid>("null"), JsonError);
    EXPECT_THROW(Utils::FromJson<ProgressRec>(R"({"Name":null})"), JsonError);
    EXPECT_THROW(Utils::FromJson<std::vector<Kid>>("[null]"), JsonError);
}

TEST(JsonTest, CopySharesNothing) {
    ProgressRec p;
    p.Favourite = std::make_shared<Kid>(Kid{5.0f, "x"});
    p.Stage.Levels = {LevelRec{"a", Kind::Boss, false}};
    auto copy = Utils::Copy(p);
    ASSERT_TRUE(copy.Favourite);
    EXPECT_NE(copy.Favourite.get(), p.Favourite.get());
    EXPECT_EQ(Utils::ToJson(copy), Utils::ToJson(p));
    copy.Favourite->Mood = 1.0f;
    copy.Stage.Levels[0].Id = "b";
    EXPECT_EQ(p.Favourite->Mood, 5.0f);
    EXPECT_EQ(p.Stage.Levels[0].Id, "a");

    // One object held twice becomes two objects.
    const auto shared = std::make_shared<Kid>();
    const auto twice = Utils::Copy(std::vector<std::shared_ptr<Kid>>{shared, shared});
    EXPECT_NE(twice[0].get(), twice[1].get());
}

// Every row must raise JsonError with a message naming the place; none may crash.
TEST(JsonTest, HostileTextRaisesJsonError) {
    struct Case {
        std::string text;
        std::string messagePart;
    };
    // Each text is read as a Kid. Two rows show where the range is checked: 1e400 is too big even
    // for a double and fails as a number overflow, while 1e39 fits a double but not a float, so
    // the error can name $.Mood. Rows of open brackets must fail for their depth, not for being
    // unfinished.
    const std::vector<Case> cases = {
        {"", "malformed"},
        {"{\"Mood\":", "malformed"},
        {"{\"Mood\":80}x", "malformed"},
        {"{\"Mood\":NaN}", "malformed"},
        {"{\"Mood\":Infinity}", "malformed"},
        {"{\"Mood\":-Infinity}", "malformed"},
        {"{\"Mood\":1e400}", "number overflow"},
        {"{\"Mood\":1e39}", "$.Mood: number out of range"},
        {"{\"Mood\":\"80\"}", "$.Mood: expected a number, found string"},
        {"{\"Id\":5}", "$.Id: expected a string, found number"},
        {"{\"Id\":\"\xff\"}", "malformed"},
        {"{\"Id\":\"\xc3\"}", "malformed"},
        {"{\"Id\":\"\\ud800\"}", "malformed"},
        {"[1]", "$: expected an object, found array"},
        {std::string(100000, '['), "nested deeper"},
        {std::string(300, '[') + std::string(300, ']'), "nested deeper"},
        {"{\"Id\":" + std::string(5000, '['), "nested deeper"},
        {"{\"Mood\":3.4028236e38}", "$.Mood: number out of range"},
        // The parser quotes the token it stopped in; the message must not carry a whole file.
        {"{\"Id\":\"" + std::string(1000000, 'a') + "\x01\"}", "malformed"},
        {"{\"Mood\":" + std::string(1000000, '1') + "x}", "malformed"},
    };
    for (const auto& c : cases) {
        try {
            (void)Utils::FromJson<Kid>(c.text);
            ADD_FAILURE() << "no error for: " << c.text.substr(0, 40);
        } catch (const JsonError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.messagePart), std::string::npos)
                << c.text.substr(0, 40) << " -> " << message.substr(0, 300);
            EXPECT_LE(message.size(), engine::JsonText::MaxMessageChars + 40) << message.substr(0, 80);
        }
    }
    // A message cut short never ends inside a character: two-byte characters at both parities.
    std::string accents;
    for (int i = 0; i < 1000; ++i)
        accents += "\xc3\xa9";
    // One extra byte in front shifts each two-byte character by one, so a cut at a fixed byte
    // count that falls between characters in one run falls inside one in the other, unless the cut
    // is adjusted.
    for (const std::string lead : {"", "a"}) {
        try {
            (void)Utils::FromJson<Kid>("{\"Id\":\"" + lead + accents + "\x01\"}");
            ADD_FAILURE() << "a control character in a string was accepted";
        } catch (const JsonError& e) {
            // dump throws on text that isn't valid UTF-8, which makes it the test for half a
            // character at the end.
            EXPECT_NO_THROW((void)nlohmann::json(std::string(e.what())).dump()) << "lead '" << lead << "'";
        }
    }
}

TEST(JsonTest, NestingIsAcceptedUpToTheLimitAndRefusedBeyondIt) {
    // Builds balanced brackets: nested(3) is [[[]]], so the text is well formed and only its depth
    // can be refused.
    const auto nested = [](int depth) {
        return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
    };
    EXPECT_NO_THROW(JsonCodec::Parse(nested(JsonCodec::MaxDepth)));
    EXPECT_THROW(JsonCodec::Parse(nested(JsonCodec::MaxDepth + 1)), JsonError);
    // Brackets inside strings are text, not nesting.
    EXPECT_NO_THROW(JsonCodec::Parse("[\"" + std::string(1000, '[') + "\"]"));
}

TEST(JsonTest, IntegersAreRangeCheckedNeverWrapped) {
    struct Case {
        std::string text;
        bool ok;
        int32_t value;
    };
    // The refused rows start one step outside the range. 4294967296 is 2 to the 32nd and would
    // wrap to 0; 18446744073709551616 is 2 to the 64th and would do the same in 64 bits. 5.0 is
    // refused although its value is whole.
    const std::vector<Case> cases = {
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"4294967296", false, 0},
        {"18446744073709551616", false, 0},
        {"99999999999999999999999", false, 0},
        {"5.0", false, 0},
        {"true", false, 0},
        {"\"5\"", false, 0},
    };
    for (const auto& c : cases) {
        if (c.ok) {
            EXPECT_EQ(Utils::FromJson<int32_t>(c.text), c.value) << c.text;
        } else {
            EXPECT_THROW(Utils::FromJson<int32_t>(c.text), JsonError) << c.text;
        }
    }
    // 4294967297 is 2 to the 32nd plus 1, which would wrap to 1 and pass for Boss.
    EXPECT_THROW(Utils::FromJson<LevelRec>(R"({"Type":4294967297})"), JsonError);
    EXPECT_THROW(Utils::FromJson<bool>("1"), JsonError);
    EXPECT_THROW(Utils::FromJson<StageRec>(R"({"Levels":[{"Done":"yes"}]})"), JsonError);
}

TEST(JsonTest, ErrorsNameThePlace) {
    try {
        (void)Utils::FromJson<ProgressRec>(R"({"Stage":{"Levels":[{},{"Id":3}]}})");
        FAIL();
    } catch (const JsonError& e) {
        // List positions count from 0: the empty record at 0 reads with its defaults, and the one
        // at 1 fails on its Id.
        EXPECT_STREQ(e.what(), "$.Stage.Levels[1].Id: expected a string, found number");
    }
}

TEST(JsonTest, WritingRefusesWhatCannotBeRead) {
    // JSON has no form for NaN or infinity, so writing must throw rather than leave text that
    // FromJson would refuse.
    EXPECT_THROW(Utils::ToJson(Kid{std::numeric_limits<float>::quiet_NaN(), std::nullopt}), JsonError);
    EXPECT_THROW(Utils::ToJson(std::numeric_limits<double>::infinity()), JsonError);
    EXPECT_THROW(Utils::ToJson(std::string("bad \xff byte")), JsonError);
}

TEST(JsonTest, TryFromJsonEachCountsTheTypesThatRead) {
    // Kid reads this text, and so does ProgressRec, which ignores the unknown Mood; an integer and
    // a list refuse an object, which gives 2. The inner parentheses keep the macro from splitting
    // the template arguments at their commas.
    EXPECT_EQ((Utils::TryFromJsonEach<Kid, ProgressRec, int32_t, std::vector<Kid>>(R"({"Mood":2})")), 2);
    EXPECT_EQ((Utils::TryFromJsonEach<Kid, int32_t, bool>("7")), 1);
    EXPECT_EQ((Utils::TryFromJsonEach<Kid, int32_t>("[[[")), 0);
}

}  // namespace
