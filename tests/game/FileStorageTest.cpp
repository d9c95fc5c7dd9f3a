/*
 * Checks the store that keeps each profile variable as JSON text in a file named after it. A test
 * plants files in a temporary folder, starts the game over it, calls the profile and compares the
 * value served, the bytes on disk and the logged errors. Memory and disk may differ: a variable is
 * read from disk once, an unsaved set waits for Save, and a failed write leaves the new value in
 * memory. LoadDefault replaces text it cannot read and keeps the old file as a numbered copy,
 * while Load never rewrites. A file therefore has to be planted before its variable is first read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/FileStorage.h"
#include "game/progress/Profile.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using Var = ProfileVariableType;

namespace {

class FileStorageTest : public ::testing::Test {
protected:
    // The name table is indexed by the enumeration's value, so the two have to stay in the same
    // order.
    fs::path File(Var v) const {
        return folder.Saves() / std::string(ProfileVariableNames[static_cast<size_t>(v)]);
    }
    // The game started (again) over the folder: its profile is the store under test.
    Profile& Start() {
        // The old run ends before the new one is made; assigning alone would build the second
        // while the first still had the folder open. A Profile reference from an earlier Start is
        // dead after this.
        run.reset();
        run = std::make_unique<GameRun>(folder.Path());
        return run->GetProfile();
    }

    TempDataFolder folder;
    // Declared before the run and so destroyed after it, which lets the capture take in what a run
    // logs as it ends.
    engine::LogCapture log;
    std::unique_ptr<GameRun> run;
};

// Records the changes in the order they were raised. The handler keeps a pointer to this object,
// so it must not be moved while attached.
struct Events {
    std::vector<ValueChange<Var>> Seen;
    engine::Connection Connection;
    void Attach(Profile& p) {
        Connection = p.OnValueChangeEvent.Connect([this](const ValueChange<Var>& c) { Seen.push_back(c); });
    }
};

TEST_F(FileStorageTest, FreshInstallGivesDefaultsAndWritesOnlyOnASavingSet) {
    Profile& profile = Start();
    EXPECT_TRUE(fs::is_directory(folder.Saves()));
    EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 0), 0);
    EXPECT_TRUE(profile.LoadDefault(Var::MusicOn, true));
    EXPECT_EQ(profile.LoadDefault(Var::Kids, std::make_shared<KidList>())->size(), 0u);
    EXPECT_EQ(FileNames(folder.Saves()), std::vector<std::string>{"Progress"})
        << "defaults are not written by a read (the start wrote its progress record)";

    // The last argument asks for the write at once, so the files can be checked without a Save.
    profile.Set<int32_t>(Var::Gold, 150, true);
    profile.Set(Var::VibroOn, false, true);
    profile.Set<int32_t>(Var::Loop, -3, true);
    EXPECT_EQ(ReadFile(File(Var::Gold)), "150");
    EXPECT_EQ(ReadFile(File(Var::VibroOn)), "false");
    EXPECT_EQ(ReadFile(File(Var::Loop)), "-3");
    // Device names: no extension, and no temporary file left beside them.
    EXPECT_EQ(FileNames(folder.Saves()), (std::vector<std::string>{"Gold", "Loop", "Progress", "VibroOn"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FileStorageTest, ReadsTheDiskOnceAndRaisesAnEventOnlyOnTheFirstRead) {
    WriteFile(File(Var::Gold), "42");
    Profile& profile = Start();
    Events events;
    // Attached after Start, so that changes made while the game starts are not counted.
    events.Attach(profile);
    EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 0), 42);
    WriteFile(File(Var::Gold), "7");
    EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 0), 42) << "served from memory";
    ASSERT_EQ(events.Seen.size(), 1u);
    // The first read goes from nothing to 42; the second is answered from memory and raises no
    // event, although the file has changed by then.
    EXPECT_TRUE(events.Seen[0].Was.IsNothing());
    EXPECT_EQ(*events.Seen[0].Become.As<int32_t>(), 42);
    EXPECT_EQ(events.Seen[0].ValueType, Var::Gold);
}

// Text that does not read as the variable's type is replaced by the default, written at once;
// the file is kept beside it with its bytes as they were, and one error line names the copy.
struct DamagedCase {
    const char* Name;
    Var Variable;
    std::string Content;
    // The default as text: 0 for gold, true for the sound and [] for the children.
    std::string Rewritten;
};

// Test listings and failures name the case, not its bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.Name;
}

class FileStorageDamagedTest : public FileStorageTest, public ::testing::WithParamInterface<DamagedCase> {};

// Each case goes through the whole repair: read, refuse, move the file aside, write the default,
// log. The bytes are compared on both sides, so a copy that was parsed and written out again would
// fail.
TEST_P(FileStorageDamagedTest, IsReplacedByTheDefault) {
    const DamagedCase& c = GetParam();
    WriteFile(File(c.Variable), c.Content);
    Profile& profile = Start();
    // The type of the read has to match the variable, so each kind has its own call with its own
    // default.
    switch (c.Variable) {
        case Var::Gold:
            EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 0), 0);
            break;
        case Var::SoundOn:
            EXPECT_TRUE(profile.LoadDefault(Var::SoundOn, true));
            break;
        default:
            EXPECT_TRUE(profile.GetKids()->empty());
            break;
    }
    EXPECT_EQ(ReadFile(File(c.Variable)), c.Rewritten);
    // Copy number 1 is the newest.
    const fs::path copy = profile.GetKeptCopyPath(c.Variable, 1);
    EXPECT_EQ(ReadFile(copy), c.Content);
    // Counts lines of every level, so neither the start nor the repair may log anything besides
    // the one error.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(copy.string()), std::string::npos) << log.Errors()[0];
    EXPECT_LT(log.Errors()[0].size(), 600u) << "the line quotes the file, never all of it";
}

// A depth of 2 gives [[]]. The deep case is valid JSON in its brackets, and it has to be refused
// without a recursion that exhausts the stack.
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// Several contents are valid JSON of the wrong kind or range: 2147483648 is one above the largest
// int32, 1.5 is not cut to 1, and 0 is not taken for false. In a list one bad field refuses the
// whole file, even after a good entry. RandomBytes passes its length because it holds a zero byte,
// which would end a plain C string. The case names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, FileStorageDamagedTest,
    ::testing::Values(DamagedCase{"Empty", Var::Gold, "", "0"}, DamagedCase{"Words", Var::Gold, "lots", "0"},
                      DamagedCase{"Fraction", Var::Gold, "1.5", "0"},
                      DamagedCase{"HugeInteger", Var::Gold, "99999999999999999999999", "0"},
                      DamagedCase{"BeyondInt32", Var::Gold, "2147483648", "0"},
                      DamagedCase{"NullInteger", Var::Gold, "null", "0"},
                      DamagedCase{"TrailingText", Var::Gold, "150 151", "0"},
                      DamagedCase{"RandomBytes", Var::Gold, std::string("\x93\x00\xff{[\x01", 6), "0"},
                      DamagedCase{"StringBool", Var::SoundOn, "\"false\"", "true"},
                      DamagedCase{"NumberBool", Var::SoundOn, "0", "true"},
                      DamagedCase{"DeepNesting", Var::SoundOn, Nested(100000), "true"},
                      DamagedCase{"NullList", Var::Kids, "null", "[]"},
                      DamagedCase{"ObjectForList", Var::Kids, "{\"Id\":\"a\"}", "[]"},
                      DamagedCase{"WrongFieldType", Var::Kids, "[{\"Id\":5}]", "[]"},
                      DamagedCase{"HugeGold", Var::Gold, "1e308", "0"},
                      DamagedCase{"HugeMood", Var::Kids, "[{\"Mood\":1e300}]", "[]"},
                      DamagedCase{"HugePlace", Var::Kids, "[{\"Id\":\"a\"},{\"Place\":1e308}]", "[]"},
                      DamagedCase{"LongBrokenString", Var::Kids,
                                  "[{\"Id\":\"" + std::string(100000, 'a') + "\x01\"}]", "[]"},
                      DamagedCase{"TornWrite", Var::Kids, "[{\"Place\":-1,\"Mo", "[]"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FileStorageTest, AFolderWhereTheFileShouldBeGivesTheDefaultAndALoggedWrite) {
    // A folder under the variable's name cannot be read as a save, nor can a file be put over it.
    fs::create_directories(File(Var::Gold));
    Profile& profile = Start();
    EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 9), 9);
    EXPECT_FALSE(fs::exists(profile.GetKeptCopyPath(Var::Gold, 1))) << "not a file: nothing to keep";
    EXPECT_FALSE(profile.IsExist(Var::Loop));
    profile.Set<int32_t>(Var::Gold, 5, true);
    // One line for the read and the set together: the default is served without a further error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Gold"), std::string::npos) << log.Errors()[0];
    // The value stays in memory and counts as saved: no retry.
    EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 0), 5);
    profile.Save();
    EXPECT_EQ(log.Errors().size(), 1u);
    // Destroy drops the value but must leave the folder in place.
    profile.Destroy(Var::Gold);
    EXPECT_TRUE(fs::is_directory(File(Var::Gold)));
}

// Both files are planted first, since nothing can be created in the folder once its write
// permission is gone.
TEST_F(FileStorageTest, AReadOnlyFolderKeepsTheOldFileAndLogsTheWrite) {
    WriteFile(File(Var::Gold), "7");
    WriteFile(File(Var::Kids), "not json");
    fs::permissions(folder.Path(), fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    fs::permissions(folder.Saves(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    // Permission bits do not hold back the root user, so the body runs without privileges. Its
    // verdict comes back as a status, 0 for true, which is why the checks are gathered in one bool
    // instead of being EXPECT lines.
    const int status = RunUnprivileged([&] {
        engine::LogCapture childLog;
        Profile& profile = Start();
        // The start's own writes (its progress record) fail the same way.
        childLog.Clear();
        // The failed save of 8 logs one error and leaves 8 in memory. The damaged children file
        // then adds two more, one for the copy and one for the default that cannot be written,
        // which makes three.
        bool ok = profile.LoadDefault<int32_t>(Var::Gold, 0) == 7;
        profile.Set<int32_t>(Var::Gold, 8, true);
        ok = ok && profile.LoadDefault<int32_t>(Var::Gold, 0) == 8 && childLog.Errors().size() == 1;
        // A damaged file can neither be kept aside nor replaced: the default is served, both
        // failures logged.
        ok = ok && profile.GetKids()->empty() && childLog.Errors().size() == 3 &&
             childLog.Errors()[1].find("could not be kept") != std::string::npos;
        return ok;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(File(Var::Gold)), "7");
    EXPECT_EQ(ReadFile(File(Var::Kids)), "not json");
    EXPECT_FALSE(fs::exists(File(Var::Kids).string() + ".bad1"));
}

TEST_F(FileStorageTest, AChildrenCollectionWithOneBadEntryCanBeRecoveredFromTheKeptCopy) {
    // Only the middle entry is bad: its Place is far too large. The good entries around it show
    // that nothing is lost from the copy.
    const std::string saved = R"([{"Place":2,"Mood":80.0,"Id":"Kid A","Seen":true,"HarvestTime":0},)"
                              R"({"Place":1e308,"Mood":80.0,"Id":"Kid B","Seen":false,"HarvestTime":0},)"
                              R"({"Place":4,"Mood":50.0,"Id":"Kid C","Seen":false,"HarvestTime":7}])";
    WriteFile(File(Var::Kids), saved);
    fs::path copy;
    {
        Profile& profile = Start();
        EXPECT_TRUE(profile.GetKids()->empty()) << "the file as a whole does not read";
        EXPECT_EQ(ReadFile(File(Var::Kids)), "[]");
        copy = profile.GetKeptCopyPath(Var::Kids, 1);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("Kids.bad1"), std::string::npos) << log.Errors()[0];
        // The path counts from zero, so [1] is the second child, the same index that is mended
        // below.
        EXPECT_NE(log.Errors()[0].find("$[1].Place"), std::string::npos) << "says which value is bad";
    }
    EXPECT_EQ(copy, folder.Saves() / "Kids.bad1");
    ASSERT_EQ(ReadFile(copy), saved);
    // Mending the one bad value in the copy and putting it back brings every child back.
    auto mended = nlohmann::json::parse(ReadFile(copy));
    // -1 is the Place a newly made child is written with.
    mended[1]["Place"] = -1;
    WriteFile(File(Var::Kids), mended.dump());
    // Started again because the running profile would go on serving its empty list from memory.
    Profile& profile = Start();
    const auto kids = profile.GetKids();
    ASSERT_EQ(kids->size(), 3u);
    EXPECT_EQ(*(*kids)[1]->Id, "Kid B");
    EXPECT_EQ((*kids)[2]->HarvestTime, 7);
    EXPECT_TRUE(profile.HasKid("Kid A"));
    // Still the one error of the first start: the mended file reads without complaint.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(FileStorageTest, AFewCopiesAreKeptNewestFirstAndTheOldestDropsOut) {
    for (int round = 1; round <= FileStorage<Var>::KeptCopies + 1; ++round) {
        WriteFile(File(Var::Gold), "bad " + std::to_string(round));
        Profile& profile = Start();
        EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 5), 5);
        EXPECT_EQ(ReadFile(File(Var::Gold)), "5");
    }
    EXPECT_EQ(log.Errors().size(), 4u) << "one line per replaced file";
    EXPECT_EQ(ReadFile(File(Var::Gold).string() + ".bad1"), "bad 4");
    EXPECT_EQ(ReadFile(File(Var::Gold).string() + ".bad2"), "bad 3");
    EXPECT_EQ(ReadFile(File(Var::Gold).string() + ".bad3"), "bad 2");
    EXPECT_FALSE(fs::exists(File(Var::Gold).string() + ".bad4"));
    // A file that reads makes no copy.
    Profile& profile = Start();
    EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 0), 5);
    EXPECT_EQ(ReadFile(File(Var::Gold).string() + ".bad1"), "bad 4");
    EXPECT_EQ(log.Errors().size(), 4u);
}

// Moving a link has to move the link itself. Were it followed, the default would be written into
// the target outside the folder, or the copy would land on the file that .bad1 points to.
TEST_F(FileStorageTest, KeepingACopyNeverFollowsASymlinkAndNeverStopsTheSave) {
    TempDataFolder outside;
    const fs::path target = outside.Path() / "elsewhere";
    const fs::path precious = outside.Path() / "precious";
    WriteFile(target, "not a collection");
    WriteFile(precious, "keep me");
    fs::create_directories(folder.Saves());
    // The save itself is a link out of the folder, and the copy's name is taken by another one.
    fs::create_symlink(target, File(Var::Kids));
    fs::create_symlink(precious, File(Var::Kids).string() + ".bad1");
    {
        Profile& profile = Start();
        EXPECT_TRUE(profile.GetKids()->empty());
    }
    EXPECT_EQ(ReadFile(target), "not a collection");
    EXPECT_EQ(ReadFile(precious), "keep me");
    // The default is a new regular file in the link's place, which is how the target keeps its
    // bytes.
    EXPECT_FALSE(fs::is_symlink(File(Var::Kids)));
    EXPECT_EQ(ReadFile(File(Var::Kids)), "[]");
    // The links moved as links.
    EXPECT_EQ(fs::read_symlink(File(Var::Kids).string() + ".bad1"), target);
    // The link that held the first copy's name was pushed to the second, like any older copy.
    EXPECT_EQ(fs::read_symlink(File(Var::Kids).string() + ".bad2"), precious);
    ASSERT_EQ(log.Errors().size(), 1u);

    // Every copy's name blocked by a folder: nothing can be kept, the default is saved anyway.
    for (int n = 1; n <= FileStorage<Var>::KeptCopies; ++n)
        WriteFile(folder.Saves() / ("Gold.bad" + std::to_string(n)) / "x", "x");
    // Each of those folders has a file in it, and a rename cannot put anything over a folder that
    // is not empty.
    WriteFile(File(Var::Gold), "oops");
    Profile& profile = Start();
    EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 3), 3);
    EXPECT_EQ(ReadFile(File(Var::Gold)), "3");
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[1].find("could not be kept"), std::string::npos) << log.Errors()[1];
}

// The size alone decides, one byte above the limit, before the content is read. The copy has the
// full size too, so the file is set aside whole, not cut down.
TEST_F(FileStorageTest, AnOversizedFileIsRefusedUnreadLikeAnyUnreadableFile) {
    fs::create_directories(folder.Saves());
    { std::ofstream(File(Var::Kids)) << "["; }
    // Sparse: the size is there without writing it.
    fs::resize_file(File(Var::Kids), JsonCodec::MaxFileBytes + 1);
    Profile& profile = Start();
    EXPECT_TRUE(profile.GetKids()->empty());
    EXPECT_EQ(ReadFile(File(Var::Kids)), "[]");
    EXPECT_EQ(fs::file_size(profile.GetKeptCopyPath(Var::Kids, 1)), JsonCodec::MaxFileBytes + 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("larger than"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("Kids.bad1"), std::string::npos) << log.Errors()[0];
    // Load, which never rewrites, refuses it the same way and keeps nothing.
    WriteFile(File(Var::Loop), "1");
    // The content still starts with a number that would read, so it is the size that makes Load
    // refuse it.
    fs::resize_file(File(Var::Loop), JsonCodec::MaxFileBytes + 1);
    // A refused Load gives the type's zero value, as there is no default to fall back on.
    EXPECT_EQ(profile.Load<int32_t>(Var::Loop), 0);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_FALSE(fs::exists(profile.GetKeptCopyPath(Var::Loop, 1)));
}

// The data folder would have to be made inside a folder without write permission, so the store has
// nowhere to write from the very start.
TEST_F(FileStorageTest, AnUncreatableFolderIsLoggedAndTheStoreWorksFromMemory) {
    fs::create_directories(folder.Path() / "locked");
    fs::permissions(folder.Path(), fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    fs::permissions(folder.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
    const int status = RunUnprivileged([&] {
        engine::LogCapture childLog;
        // Built here and not through Start, because the data folder is a level deeper than the
        // fixture's.
        GameRun game(folder.Path() / "locked" / "data");
        Profile& profile = game.GetProfile();
        bool ok = !childLog.Errors().empty();
        childLog.Clear();
        ok = ok && profile.LoadDefault<int32_t>(Var::Gold, 3) == 3;
        profile.Set<int32_t>(Var::Gold, 4, true);
        // The error count after clearing is exactly one, for the failed set; reading a variable
        // that has no file logs nothing.
        return ok && profile.LoadDefault<int32_t>(Var::Gold, 0) == 4 && childLog.Errors().size() == 1;
    });
    EXPECT_EQ(status, 0);
}

TEST_F(FileStorageTest, AFileWhereTheFolderShouldBeFailsEveryWriteButNotTheReads) {
    WriteFile(folder.Saves(), "a file named like the folder");
    Profile& profile = Start();
    // The start logs the folder, then each failed write of its progress record.
    const std::vector<std::string> atStart = log.Errors();
    ASSERT_GE(atStart.size(), 2u);
    EXPECT_NE(atStart[0].find("Saves"), std::string::npos) << "the folder cannot be made: " << atStart[0];
    for (size_t i = 1; i < atStart.size(); ++i)
        EXPECT_NE(atStart[i].find("Progress"), std::string::npos) << atStart[i];
    EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 3), 3);
    ASSERT_EQ(log.Errors().size(), atStart.size()) << "a missing file reads as the default, silently";
    profile.Set<int32_t>(Var::Gold, 4, true);
    EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 0), 4);
    EXPECT_EQ(log.Errors().size(), atStart.size() + 1) << "and a write fails";
    // The file in the way is neither removed nor overwritten to make room for the folder.
    EXPECT_EQ(ReadFile(folder.Saves()), "a file named like the folder");
}

TEST_F(FileStorageTest, UnsavedSetsAreWrittenOnceBySave) {
    Profile& profile = Start();
    // Without the save flag the value is only marked as unsaved, and the file has to wait for
    // Save.
    profile.Set<int32_t>(Var::Gold, 10, false);
    EXPECT_FALSE(fs::exists(File(Var::Gold)));
    profile.Save();
    EXPECT_EQ(ReadFile(File(Var::Gold)), "10");
    // Planted so that a needless second write would show: it would put the 10 back.
    WriteFile(File(Var::Gold), "11");
    profile.Save();
    EXPECT_EQ(ReadFile(File(Var::Gold)), "11") << "nothing unsaved: nothing written";

    // With saving off, even a set that asks for a write stays in memory. The Save in between must
    // not clear the unsaved marks either, or the 12 and the false would be lost when saving is
    // turned on again.
    profile.SetSave(false);
    profile.Set<int32_t>(Var::Gold, 12, true);
    profile.Set(Var::SoundOn, false, true);
    profile.Save();
    EXPECT_EQ(ReadFile(File(Var::Gold)), "11");
    EXPECT_FALSE(fs::exists(File(Var::SoundOn)));
    profile.SetSave(true);
    profile.Save();
    EXPECT_EQ(ReadFile(File(Var::Gold)), "12");
    EXPECT_EQ(ReadFile(File(Var::SoundOn)), "false");
}

TEST_F(FileStorageTest, ASavingSetRewritesEvenAnUnchangedValue) {
    Profile& profile = Start();
    profile.Set<int32_t>(Var::Gold, 10, true);
    WriteFile(File(Var::Gold), "99");
    // The value equals the one in memory but not the 99 in the file, so a set that compared with
    // memory alone and skipped the write would leave the 99.
    profile.Set<int32_t>(Var::Gold, 10, true);
    EXPECT_EQ(ReadFile(File(Var::Gold)), "10");
}

// A save of the bytes a file already holds writes nothing (the file is not replaced: same inode),
// so a start that saves what it read waits for no flush; other bytes replace it as ever.
TEST_F(FileStorageTest, SavingTheBytesAFileHoldsLeavesTheFileAlone) {
    Profile& profile = Start();
    profile.Set<int32_t>(Var::Gold, 10, true);
    // A replaced file is a new one with a new inode number, which gives a write away even when the
    // bytes are the same. 0 stands for a missing file.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(File(Var::Gold).c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t first = inode();
    ASSERT_NE(first, ino_t{0});
    profile.Set<int32_t>(Var::Gold, 10, true);
    EXPECT_EQ(inode(), first);
    profile.Set<int32_t>(Var::Gold, 1, true);  // shorter: read capped at the new size
    EXPECT_NE(inode(), first);
    EXPECT_EQ(ReadFile(File(Var::Gold)), "1");
    // Taken anew, because the file system may give the first number out again once that file is
    // gone.
    const ino_t second = inode();
    profile.Set<int32_t>(Var::Gold, 100, true);  // longer
    EXPECT_NE(inode(), second);
    EXPECT_EQ(ReadFile(File(Var::Gold)), "100");
}

// A list is shared, not copied: a caller that changes it changes the stored value. Nothing is
// written by that, so a Set with the save flag has to follow.
TEST_F(FileStorageTest, ReturnedListsAreTheStoredObjects) {
    Profile& profile = Start();
    auto kids = profile.LoadDefault(Var::Kids, std::make_shared<KidList>());
    // The second default is ignored and the same pointer comes back.
    EXPECT_EQ(profile.LoadDefault(Var::Kids, std::make_shared<KidList>()), kids);
    auto kid = std::make_shared<ChildDto>();
    kid->Id = "Kid A";
    kids->push_back(kid);
    EXPECT_EQ(profile.GetKids()->size(), 1u) << "the change is in memory at once";
    profile.Set(Var::Kids, kids, true);
    // Compared as a whole, so a change to a field's name, order or starting value breaks this test
    // along with the text of existing saves.
    EXPECT_EQ(ReadFile(File(Var::Kids)),
              R"([{"Place":-1,"Mood":80.0,"Id":"Kid A","Seen":false,"HarvestTime":0}])");
}

TEST_F(FileStorageTest, DestroyDeletesTheFileAndTheNextReadGivesTheDefault) {
    Profile& profile = Start();
    Events events;
    events.Attach(profile);
    profile.Set<int32_t>(Var::Gold, 30, true);
    profile.Destroy(Var::Gold);
    EXPECT_FALSE(fs::exists(File(Var::Gold)));
    // IsExist also counts a value in memory, so Destroy has to drop it there as well as delete the
    // file.
    EXPECT_FALSE(profile.IsExist(Var::Gold));
    ASSERT_EQ(events.Seen.size(), 2u);
    EXPECT_EQ(*events.Seen[1].Was.As<int32_t>(), 30);
    // The set was the first event; the removal is the second and goes from 30 to nothing.
    EXPECT_TRUE(events.Seen[1].Become.IsNothing());
    EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 5), 5);
}

TEST_F(FileStorageTest, LoadLogsAMissingFileAndReadsAPresentOne) {
    WriteFile(File(Var::Loop), "4");
    Profile& profile = Start();
    Events events;
    events.Attach(profile);
    // With no default to give, a missing list comes back as a null pointer, and the caller has to
    // check for it.
    EXPECT_EQ(profile.Load<std::shared_ptr<KidList>>(Var::Kids), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Kids"), std::string::npos);
    EXPECT_TRUE(events.Seen.empty()) << "nothing was read, so nothing changed";
    EXPECT_FALSE(fs::exists(File(Var::Kids))) << "Load writes no default";

    EXPECT_EQ(profile.Load<int32_t>(Var::Loop), 4);
    ASSERT_EQ(events.Seen.size(), 1u);
    EXPECT_EQ(*events.Seen[0].Become.As<int32_t>(), 4);

    // Planted after the start, which works because the gold has not been read yet.
    WriteFile(File(Var::Gold), "oops");
    EXPECT_EQ(profile.Load<int32_t>(Var::Gold), 0);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(ReadFile(File(Var::Gold)), "oops") << "Load never rewrites";
}

// A handler belongs to its key, so one key has one handler at a time. An exception from it is
// caught and logged, and the Set that raised the event still writes its file.
TEST_F(FileStorageTest, HandlersAreKeyedAndTheirExceptionsAreLogged) {
    Profile& profile = Start();
    int calls = 0;
    const engine::Object key;
    profile.Subscribe(key, [&](const auto&) { ++calls; });
    profile.Subscribe(key, [&](const auto&) {
        ++calls;
        throw std::runtime_error("handler broke");
    });
    profile.Set<int32_t>(Var::Gold, 1, true);
    // Both handlers add one, so a count of 2 would mean that the first was still subscribed.
    EXPECT_EQ(calls, 1) << "subscribing again replaces the handler";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"handler broke"});
    EXPECT_EQ(ReadFile(File(Var::Gold)), "1") << "the Set went on";
    profile.Unsubscribe(key);
    profile.Set<int32_t>(Var::Gold, 2, true);
    EXPECT_EQ(calls, 1);
}

TEST_F(FileStorageTest, ClearEmptiesTheFolderButNotMemory) {
    Profile& profile = Start();
    profile.Set<int32_t>(Var::Gold, 3, true);
    // Nested folders and files the store did not make are cleared too.
    WriteFile(folder.Saves() / "Old" / "Deep" / "x", "1");
    WriteFile(folder.Path() / "preferences.json", "{}");
    profile.Clear();
    EXPECT_TRUE(fs::is_empty(folder.Saves()));
    EXPECT_TRUE(fs::exists(folder.Path() / "preferences.json")) << "only the store's own folder";
    EXPECT_EQ(profile.LoadDefault<int32_t>(Var::Gold, 0), 3);
    // The file is gone but the value is still in memory, and that is enough to count as existing.
    EXPECT_TRUE(profile.IsExist(Var::Gold));
}

// The store works over any enumeration, with its files straight in the given folder.
enum class Slot : int32_t { First = 0, Second = 1 };
// In the order of the enumeration's values, since a value is used as the index of its name.
constexpr std::array<std::string_view, 2> SlotNames{"First", "Second"};
// Ties the enumeration to its file names. Only the argument's type matters, to pick this overload;
// its value is not used.
constexpr std::span<const std::string_view> StorageVariableNames(Slot) {
    return SlotNames;
}

TEST_F(FileStorageTest, AnyEnumerationNamesItsFiles) {
    FileStorage<Slot> store(folder.Path());
    EXPECT_EQ(store.GetIndexName(1), "Second");
    // 2 to the 40th does not fit in 32 bits, so a narrowing on the way to the file or back would
    // change it.
    store.Set<int64_t>(Slot::Second, 1LL << 40, true);
    EXPECT_EQ(ReadFile(folder.Path() / "Second"), "1099511627776");
    // A second store has nothing in memory yet, so the value has to come from the file.
    FileStorage<Slot> again(folder.Path());
    EXPECT_EQ(again.LoadDefault<int64_t>(Slot::Second, 0), 1LL << 40);
}

}  // namespace
