/*
 * Checks stored preferences and the atomic file writer against real files in a temporary
 * directory. The fixture gives each test a fresh directory and removes it afterwards. In the
 * reload test, state passes from one Preferences object to the next only through the saved file,
 * so each new object shows what Save really wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Preferences.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("roomhop-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Without shuffling, gtest reports a seed of 0, so the name repeats from run to run and
        // leftovers of an aborted run have to go first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // Owner access comes first because remove_all must list and unlink inside the directory;
        // the error_code overloads keep cleanup from throwing.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(PreferencesTest, ValuesSurviveAReload) {
    {
        Preferences p(dir / "prefs.json");
        EXPECT_FALSE(p.HasKey("Intro"));
        p.SetString("Intro", "true");
        p.SetString("Type1Rep", "{\"a\":1}");
        p.Save();
    }
    Preferences again(dir / "prefs.json");
    EXPECT_EQ(again.GetString("Intro", ""), "true");
    EXPECT_EQ(again.GetString("Type1Rep").value(), "{\"a\":1}");
    again.DeleteKey("Intro");
    again.Save();
    Preferences third(dir / "prefs.json");
    EXPECT_FALSE(third.HasKey("Intro"));
    third.DeleteAll();
    third.Save();
    EXPECT_FALSE(Preferences(dir / "prefs.json").HasKey("Type1Rep"));
}

TEST_F(PreferencesTest, CorruptFileStartsEmptyWithOneLogLine) {
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // Preferences opens the file.
    std::ofstream(dir / "prefs.json") << "\x01\x02 not json";
    LogCapture log;
    Preferences p(dir / "prefs.json");
    EXPECT_FALSE(p.HasKey("x"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(PreferencesTest, AtomicWriteReplacesWholeAndReportsFailure) {
    const fs::path f = dir / "file";
    EXPECT_EQ(AtomicFile::Write(f, "first version, long"), "");
    // Shorter than the first text on purpose: overwriting in place without truncating would read
    // back as "2ndst version, long".
    EXPECT_EQ(AtomicFile::Write(f, "2nd"), "");
    EXPECT_EQ(AtomicFile::Read(f).value(), "2nd");
    EXPECT_FALSE(fs::exists(dir / "file.tmp"));

    // A symlink planted where the temporary file goes is replaced, not followed.
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, dir / "file.tmp");
    EXPECT_EQ(AtomicFile::Write(f, "3rd"), "");
    EXPECT_EQ(AtomicFile::Read(victim).value(), "keep me");
    EXPECT_EQ(AtomicFile::Read(f).value(), "3rd");

    // A directory where the file should be: the write fails and says so.
    fs::create_directories(dir / "blocked");
    EXPECT_NE(AtomicFile::Write(dir / "blocked", "x"), "");
    std::string err;
    EXPECT_FALSE(AtomicFile::Read(dir / "blocked", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(AtomicFile::Read(dir / "missing"));
}

}  // namespace
