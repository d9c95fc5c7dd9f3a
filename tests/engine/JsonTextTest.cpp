/*
 * Checks JSON text handling at its limits: nesting depth, malformed input, short previews and
 * capped file reads. The text tests work on strings and values built in place. The file tests
 * write into a temporary directory named after the process id, so that parallel runs do not share
 * files, and remove it at the end. A refusal comes back as an empty result plus a message in an
 * error string, which the tests compare whole or in part.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Nested(int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonTextTest, DepthIsCountedOutsideStringsOnly) {
    struct Case {
        const char* Name;
        std::string Text;
        bool Within;
    };
    // The limit is 4. In the escaped backslash case the string ends after two characters, so the
    // outer list plus four more make depth 5; reading the second backslash as an escape would
    // leave the rest quoted. If stray closers took the count to -4, the five openers after them
    // would reach just 1.
    const Case cases[] = {
        {"at the limit", Nested(4), true},
        {"one past the limit", Nested(5), false},
        {"objects count like lists", R"({"a":{"b":{"c":{"d":{}}}}})", false},
        {"brackets in a string", R"(["[[[[[[[[[[{{{{{{"])", true},
        {"escaped quote keeps the string open", R"(["\"[[[[[[[[["])", true},
        {"escaped backslash closes it", R"(["\\",[[[[[]]]]])", false},
        {"stray closers do not hide depth", "]]]]" + Nested(5), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonText::IsWithinDepth(c.Text, 4), c.Within) << c.Name;
}

TEST(JsonTextTest, ParseRefusesDeepTextAndReportsMalformedText) {
    std::string error;
    EXPECT_TRUE(JsonText::Parse(Nested(JsonText::MaxDepth), error).has_value()) << error;
    EXPECT_FALSE(JsonText::Parse(Nested(100000), error).has_value());
    EXPECT_EQ(error, "nested deeper than 256 levels");
    EXPECT_FALSE(JsonText::Parse("{\"a\": 1,}", error).has_value());
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    // The default nlohmann type sorts its keys and would put "a" first; ordered_json keeps the
    // written order.
    const auto ordered = JsonText::Parse<nlohmann::ordered_json>(R"({"b":1,"a":2})", error);
    ASSERT_TRUE(ordered);
    EXPECT_EQ(ordered->begin().key(), "b");
}

TEST(JsonTextTest, PreviewIsShortWithoutWritingTheWholeValue) {
    EXPECT_EQ(JsonText::Preview(nlohmann::json::parse(R"({"a":[1,2],"b":"x"})")), R"({"a":[1,2],"b":"x"})");
    // A value far deeper than any parse would allow, built in code: the preview stops early.
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i)
        deep = nlohmann::json::array({std::move(deep)});
    const std::string preview = JsonText::Preview(deep, 20);
    // The limit counts the characters before the dots, which come on top: 20 brackets here, and
    // the ten characters of [0,1,2,3,4 below.
    EXPECT_EQ(preview, std::string(20, '[') + "...");
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i)
        wide.push_back(i);
    EXPECT_EQ(JsonText::Preview(wide, 10), "[0,1,2,3,4...");
}

TEST(JsonTextTest, ReadRefusesFilesOverItsLimit) {
    const fs::path dir = fs::temp_directory_path() / ("roomhop-jsontext-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "big.json";
    std::ofstream(file) << std::string(1000, ' ');
    std::string error;
    EXPECT_TRUE(AtomicFile::Read(file, &error, 1000).has_value());
    EXPECT_FALSE(AtomicFile::Read(file, &error, 999).has_value());
    EXPECT_NE(error.find("larger than 999 bytes"), std::string::npos) << error;
    // The data of this device never ends, so checking a reported file size beforehand would not be
    // enough to stop the read.
    EXPECT_FALSE(AtomicFile::Read("/dev/zero", &error).has_value());
    fs::remove_all(dir);
}

TEST(JsonTextTest, ReadObjectFileTakesOnlyAnObjectWithinItsCap) {
    const fs::path dir = fs::temp_directory_path() / ("roomhop-jsonobject-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* Text;  // nullptr: no file at all
        const char* Error;
    };
    const Case cases[] = {
        {R"({"b": 1, "a": 2})", ""},
        {nullptr, "not a readable file"},
        {R"({"padding": "more than the cap of forty bytes"})", "larger than 40 bytes"},
        {R"({"a": )", "not valid JSON: "},
        {"[1, 2]", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text ? c.Text : "(missing)");
        const fs::path file = dir / "case.json";
        // The missing-file case must not find the file left by the case before it.
        fs::remove(file);
        if (c.Text) std::ofstream(file) << c.Text;
        std::string error;
        const auto read = JsonText::ReadObjectFile(file, 40, error);
        if (*c.Error == '\0') {
            ASSERT_TRUE(read.has_value()) << error;
            EXPECT_EQ(read->begin().key(), "b");  // written order kept
        } else {
            EXPECT_FALSE(read.has_value());
            EXPECT_NE(error.find(c.Error), std::string::npos) << error;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
