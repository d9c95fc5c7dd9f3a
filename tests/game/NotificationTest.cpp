/*
 * Tests how reminders are scheduled, replaced and cleared, and how the desktop service keeps them
 * in a file. The fixture gives the push controller of a real engine a fake service and a fixed
 * clock, so Schedule shows up as recorded pushes and cancels on one side and as ids in the
 * preferences on the other. The desktop service is tested without the controller, with a clock the
 * test moves and a restart on the same file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/runtime/Engine.h"
#include "game/core/Controllers.h"
#include "game/services/DesktopNotificationService.h"
#include "game/services/LocalPushNotificationsController.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using namespace std::chrono;
using PNT = PushNotificationType;

namespace {

// Month, day, hour, minute and second have one digit each, and month and day differ, so a missing
// zero or swapped fields would show in "06/04/2024 09:05:07".
const system_clock::time_point kNow = sys_days{2024y / 6 / 4} + 9h + 5min + 7s;

// Hands out ids "n1", "n2", ... and remembers what is scheduled; refuses titles it is told to.
class FakeService : public ILocalPushNotificationService {
public:
    void Initialize() override { ++Initializations; }
    std::string Push(const std::string& title, const std::string& text, system_clock::duration time,
                     const std::string& logo) override {
        Delays.push_back(duration_cast<seconds>(time));
        Logos.push_back(logo);
        // A refusal uses up no id: if the second of three pushes is refused after n3, the ids
        // handed out are n4 and n5.
        if (title == Refuse) return "-1";
        const std::string id = "n" + std::to_string(++_next);
        Scheduled[id] = title;
        return id;
    }
    std::string Push(const std::string&, const std::string&, system_clock::time_point,
                     const std::string&) override {
        ADD_FAILURE() << "the controller uses the time-span form";
        return "-1";
    }
    void Cancel(const std::string& notId) override {
        // Noted even if the id is not scheduled, while CancelAll leaves Cancelled alone, so the
        // tests can tell cancelling by id from clearing everything.
        Cancelled.push_back(notId);
        Scheduled.erase(notId);
    }
    void CancelAll() override { Scheduled.clear(); }

    std::map<std::string, std::string> Scheduled;
    std::vector<std::string> Cancelled;
    std::vector<seconds> Delays;
    std::vector<std::string> Logos;
    std::string Refuse;
    int Initializations = 0;

private:
    int _next = 0;
};

// Members are destroyed in reverse order of declaration: the controllers go before the engine
// whose scene they were given, and the engine before the folder that holds its data.
class NotificationTest : public ::testing::Test {
protected:
    NotificationTest() {
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        engine = std::make_unique<engine::Engine>(settings);
        controllers = std::make_unique<Controllers>(engine->GetScene());
        push = controllers->GetPushController();
        push->SetService(service);
        push->SetClock([] { return kNow; });
    }
    engine::Preferences& Prefs() { return engine->GetPreferences(); }
    // Reads the live store in memory, where SavedKey reads the file; a key that differs between
    // the two was changed without saving.
    std::string Key(PNT type) { return Prefs().GetString(std::string(KeyOf(type)), "<none>"); }
    // What a fresh read of the preferences file holds: the store was saved.
    std::string SavedKey(const char* key) {
        return engine::Preferences(Prefs().GetFile()).GetString(key, "<none>");
    }

    TempDataFolder data;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<Controllers> controllers;
    LocalPushNotificationsController* push = nullptr;
    std::shared_ptr<FakeService> service = std::make_shared<FakeService>();
};

// Takes the length of a sequence from its lead byte, so the input must be well-formed UTF-8. For
// E2 9D A4 the length is 3, the lead byte gives 2, and two steps of six bits give 0x9D and then
// 0x2764.
std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Shifting 0x7F by the length leaves the payload bits of the lead byte: 0x1F for two
        // bytes, 0x0F for three, 0x07 for four.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

std::vector<char32_t> Ascii(std::string_view text) {
    return {text.begin(), text.end()};
}

template <class... Parts>
std::vector<char32_t> Join(const Parts&... parts) {
    std::vector<char32_t> out;
    (out.insert(out.end(), parts.begin(), parts.end()), ...);
    return out;
}

TEST(NotificationTexts, AreTheExactCodePoints) {
    using V = std::vector<char32_t>;
    // Spelled as numbers because 0xFE0F here and 0x200D below are invisible in an editor, yet
    // change how the emoji are drawn.
    const V haveFun = Join(V{0x2764, 0xFE0F, ' ', 0x1F3F9, ' '}, Ascii("Hey there! Let's have fun!"));
    const auto& r1 = LocalPushNotificationsController::ReminderOf(PNT::Type1Rep);
    const auto& r2 = LocalPushNotificationsController::ReminderOf(PNT::Type2Rep);
    const auto& r3 = LocalPushNotificationsController::ReminderOf(PNT::Type3Rep);
    EXPECT_EQ(CodePoints(r1.Title), Join(V{0x1F9D1, 0x200D, 0x1F33E, ' ', '+', 0x1F414}, Ascii(" = ????")));
    EXPECT_EQ(CodePoints(r2.Title),
              Join(V{0x1F9DC, 0x200D, 0x2642, 0xFE0F, ' ', '+', 0x1F9DB, 0x200D, 0x2640, 0xFE0F},
                   Ascii(" = ????")));
    EXPECT_EQ(CodePoints(r1.Text), haveFun);
    EXPECT_EQ(CodePoints(r2.Text), haveFun);
    EXPECT_EQ(CodePoints(r3.Title), Join(V{0x1F911}, Ascii(" The kids city is full of hearts "),
                                         V{0x2764, 0xFE0F, ' ', 0x2764, 0xFE0F, ' ', 0x2764, 0xFE0F}));
    EXPECT_EQ(
        CodePoints(r3.Text),
        Join(V{0x1F3D8, 0xFE0F}, Ascii(" Hurry up to collect them and build something cool for the babies "),
             V{0x1F929, ' ', 0x1F973}));
    EXPECT_EQ(r1.Delay, 18h);
    EXPECT_EQ(r2.Delay, 32h);
    EXPECT_EQ(r3.Delay, 72h);
}

TEST_F(NotificationTest, SchedulingTwiceLeavesThreeRemindersByReplacingEachKind) {
    push->Schedule();
    // The kinds are pushed in this order, which fixes the ids below: n1 for 18 hours, n2 for 32,
    // n3 for 72.
    EXPECT_EQ(service->Delays, (std::vector<seconds>{18h, 32h, 72h}));
    EXPECT_EQ(service->Logos, std::vector<std::string>(3, "icon_large_hell"));
    EXPECT_EQ(SavedKey("Type1Rep"), "n1");
    EXPECT_EQ(SavedKey("Type2Rep"), "n2");
    EXPECT_EQ(SavedKey("Type3Rep"), "n3");
    EXPECT_TRUE(service->Cancelled.empty());

    push->Schedule();
    EXPECT_EQ(service->Scheduled.size(), 3u) << "three, not six";
    EXPECT_EQ(service->Cancelled, (std::vector<std::string>{"n1", "n2", "n3"}));
    EXPECT_EQ(SavedKey("Type1Rep"), "n4");
    EXPECT_EQ(SavedKey("Type3Rep"), "n6");
    EXPECT_EQ(SavedKey("LastTime"), LocalPushNotificationsController::FormatInvariant(kNow));
}

TEST_F(NotificationTest, ClearDropsTheKindsButKeepsLastTime) {
    push->Schedule();
    push->Clear();
    EXPECT_TRUE(service->Scheduled.empty());
    for (PNT type : {PNT::Type1Rep, PNT::Type2Rep, PNT::Type3Rep})
        EXPECT_EQ(Key(type), "<none>");
    EXPECT_NE(Prefs().GetString("LastTime", "<none>"), "<none>");
    EXPECT_EQ(SavedKey("Type1Rep"), "n1") << "Clear does not save the store itself";

    push->Schedule();
    // With the ids gone from memory the new run has nothing to replace. The empty list also shows
    // that Clear went through CancelAll and not through Cancel for each id.
    EXPECT_TRUE(service->Cancelled.empty()) << "nothing left to cancel";
    EXPECT_EQ(service->Scheduled.size(), 3u);
}

TEST_F(NotificationTest, ARefusedKindKeepsItsEarlierReminder) {
    push->Schedule();
    service->Refuse = std::string(LocalPushNotificationsController::ReminderOf(PNT::Type2Rep).Title);
    push->Schedule();
    // The second run hands out n4, refuses Type2Rep and hands out n5. An old id is cancelled once
    // its replacement is accepted, so n1 and n3 go while n2 stays scheduled and stored.
    EXPECT_EQ(Key(PNT::Type1Rep), "n4");
    EXPECT_EQ(Key(PNT::Type2Rep), "n2") << "still the first one";
    EXPECT_EQ(Key(PNT::Type3Rep), "n5");
    EXPECT_EQ(service->Cancelled, (std::vector<std::string>{"n1", "n3"}));
    EXPECT_EQ(service->Scheduled.count("n2"), 1u);
}

TEST_F(NotificationTest, LastTimeIsWrittenInTheInvariantNumericForm) {
    const char* oldTz = std::getenv("TZ");
    // Copied before setenv, which may change the storage that getenv points to; afterwards the
    // pointer serves to tell whether TZ was set. The expected texts hold for UTC, hence the pinned
    // zone.
    const std::string savedTz = oldTz ? oldTz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(LocalPushNotificationsController::FormatInvariant(kNow), "06/04/2024 09:05:07");
    EXPECT_EQ(
        LocalPushNotificationsController::FormatInvariant(sys_days{1999y / 12 / 31} + 23h + 59min + 59s),
        "12/31/1999 23:59:59");
    push->Schedule();
    EXPECT_EQ(SavedKey("LastTime"), "06/04/2024 09:05:07");
    // The zone belongs to the whole process, so it is put back for later tests. A failed EXPECT
    // does not leave the test, so this part is still reached.
    if (oldTz)
        ::setenv("TZ", savedTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(DesktopNotificationService, HandsOutIdsCancelsAndTellsDueRemindersAtTheNextStart) {
    TempDataFolder data;
    const fs::path file = data.Path() / DesktopNotificationService::FileName;
    system_clock::time_point now = kNow;
    {
        DesktopNotificationService service(file, [&] { return now; });
        service.Initialize();
        const std::string a = service.Push("Soon", "come back", 1h, "icon");
        const std::string b = service.Push("Later", "come back", 48h, "icon");
        const std::string c = service.Push("Gone", "cancelled", 2h, "icon");
        EXPECT_EQ((std::vector<std::string>{a, b, c}), (std::vector<std::string>{"1", "2", "3"}));
        service.Cancel(c);
        service.Cancel("no such id");
        ASSERT_EQ(service.Pending().size(), 2u);
    }
    // Three hours on, Soon (1 h) is due and Later (48 h) is not. Gone (2 h) would be due too, so
    // its absence from the log shows that the cancel reached the file.
    now = kNow + 3h;
    engine::LogCapture log;
    DesktopNotificationService restarted(file, [&] { return now; });
    restarted.Initialize();
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"Reminder due: Soon come back"}));
    ASSERT_EQ(restarted.Pending().size(), 1u);
    EXPECT_EQ(restarted.Pending()[0].Title, "Later");
    // Only id 2 is still pending, so a number derived from the pending reminders would be 3;
    // getting 4 shows that the counter itself outlives the restart.
    EXPECT_EQ(restarted.Push("Next", "x", 1h, "icon"), "4") << "ids are never handed out twice";
    restarted.CancelAll();
    EXPECT_TRUE(DesktopNotificationService(file).Pending().empty());
}

TEST(DesktopNotificationService, GivesMinusOneWhenItCannotKeepTheReminder) {
    TempDataFolder data;
    // A plain file stands where the path needs a folder, so the reminder file can't be created,
    // whatever rights the test runs with.
    WriteFile(data.Path() / "not-a-folder", "x");
    engine::LogCapture log;
    DesktopNotificationService service(data.Path() / "not-a-folder" / DesktopNotificationService::FileName);
    EXPECT_EQ(service.Push("T", "x", 1h, "icon"), "-1");
    EXPECT_TRUE(service.Pending().empty());
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(DesktopNotificationService, ADamagedFileIsReportedAndStartsEmpty) {
    TempDataFolder data;
    const fs::path file = data.Path() / DesktopNotificationService::FileName;
    // The JSON breaks off inside the array. The service must carry on with an empty list and
    // number from 1, not refuse later pushes.
    WriteFile(file, "{\"Reminders\": [");
    engine::LogCapture log;
    DesktopNotificationService service(file);
    EXPECT_TRUE(service.Pending().empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos);
    EXPECT_EQ(service.Push("T", "x", 1h, "icon"), "1");
}

}  // namespace
