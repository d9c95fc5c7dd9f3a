/*
 * Checks that an analytics event is logged, reported and sent in that order, what the file back
 * end writes and when it rotates, and that the empty ads service answers at once. The fixture
 * builds an engine over a temporary data folder and registers the service components, after which
 * the tests fetch the wrapper through Instance(). Two tests swap in a recorder that notes each
 * call together with the log length, a third keeps the default back end and reads its file back.
 * The rotation test drives the file back end directly with a fixed clock, so that the size of each
 * line is known in advance.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/EmptyAdsService.h"
#include "game/services/FileAnalyticsSdk.h"
#include "game/services/ServiceComponents.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

// Records the calls it gets and what the log held at each.
class RecordingSdk : public IAnalyticsSdk {
public:
    // Both references are borrowed: the vector is a local of the test and the log a fixture
    // member. No event may go through this object once the test body has returned.
    RecordingSdk(std::vector<std::string>& calls, engine::LogCapture& log, bool failReport = false)
        : _calls(calls), _log(log), _failReport(failReport) {}
    void ReportEvent(const std::string& name, const EventParameters& parameters) override {
        // The number of info lines is taken at the moment of the report, which is what lets a test
        // tell logging before reporting from logging after it.
        _calls.push_back("report " + name + " after " + std::to_string(_log.Infos().size()) + " lines");
        // Thrown after the call is recorded, so a failed report still leaves its one entry in the
        // list.
        if (_failReport) throw std::runtime_error("sdk down");
    }
    void SendBufferedEvents() override { _calls.push_back("send"); }

private:
    std::vector<std::string>& _calls;
    engine::LogCapture& _log;
    bool _failReport;
};

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        engine = std::make_unique<engine::Engine>(settings);
        RegisterServiceComponents(engine->GetRegistry());
    }
    // Keys keep their order from the file, which the comparisons of dumped text rely on. A line
    // that is not complete JSON makes parse throw and fails the test, while the newline at the end
    // of the file adds no empty entry.
    std::vector<nlohmann::ordered_json> FileLines(const fs::path& file) const {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream in(ReadFile(file));
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }

    // Declared before the engine and so destroyed after it: the folder is still there while the
    // engine shuts down.
    TempDataFolder data;
    std::unique_ptr<engine::Engine> engine;
    engine::LogCapture log;
};

TEST_F(AnalyticsTest, EachEventLogsThenReportsThenSends) {
    std::vector<std::string> calls;
    AnalyticsWrapper* wrapper = AnalyticsWrapper::Instance();
    ASSERT_NE(wrapper, nullptr);
    wrapper->SetSdk(std::make_unique<RecordingSdk>(calls, log));
    wrapper->SendEvent("start_level1", {{"level", 1}});
    wrapper->SendEvent("start_end", {});
    // Had the report come before the log line, the entries would read "after 0 lines" and "after 1
    // lines".
    EXPECT_EQ(calls, (std::vector<std::string>{"report start_level1 after 1 lines", "send",
                                               "report start_end after 2 lines", "send"}));
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"Send event start_level1", "Send event start_end"}));
}

TEST_F(AnalyticsTest, BackEndFailuresReachTheCaller) {
    std::vector<std::string> calls;
    AnalyticsWrapper* wrapper = AnalyticsWrapper::Instance();
    wrapper->SetSdk(std::make_unique<RecordingSdk>(calls, log, true));
    EXPECT_THROW(wrapper->SendEvent("select_character", {}), std::runtime_error);
    EXPECT_TRUE(log.Contains("Send event select_character"));
    // The single entry is the report itself; a "send" after the exception would make it two.
    EXPECT_EQ(calls.size(), 1u) << "nothing sent after a failed report";
}

TEST_F(AnalyticsTest, TheDefaultBackEndWritesOneJsonLinePerEventInTheDataFolder) {
    AnalyticsWrapper* wrapper = AnalyticsWrapper::Instance();
    EventParameters parameters{{"zeta", "text"}, {"alpha", 7}};
    parameters.Set("zeta", "again");  // replaced in place, keeps its position
    // The smallest int, written as a difference because the literal 2147483648 does not fit an
    // int.
    parameters.Set("mid", -2147483647 - 1);
    wrapper->SendEvent("start_level3", parameters);
    wrapper->SendEvent("start_end", {});
    // Read while the engine is still running, so lines held back until shutdown would be missing
    // here.
    const auto lines = FileLines(data.Path() / FileAnalyticsSdk::FileName);
    ASSERT_EQ(lines.size(), 2u) << "flushed at once, one line each";
    EXPECT_EQ(lines[0]["name"], "start_level3");
    EXPECT_EQ(lines[0]["parameters"].dump(), R"({"zeta":"again","alpha":7,"mid":-2147483648})");
    EXPECT_EQ(lines[1]["parameters"].dump(), "{}");
    std::vector<std::string> keys;
    for (const auto& item : lines[0].items())
        keys.push_back(item.key());
    // The default back end uses its own clock, so only the presence and place of the time are
    // checked, not its value.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "parameters", "time"}));
}

TEST_F(AnalyticsTest, LinesCarryTheUtcTimeAndTheFileRotatesAtOneMebibyte) {
    using namespace std::chrono;
    const fs::path file = data.Path() / "a" / "events.jsonl";
    // With a fixed clock the whole line can be compared byte for byte; 7 s and 250 ms come out as
    // "07.250".
    FileAnalyticsSdk sdk(file, [] { return sys_days{2024y / 6 / 4} + 9h + 5min + 7s + 250ms; });
    sdk.ReportEvent("one", {});
    sdk.SendBufferedEvents();
    const std::string first = ReadFile(file);
    EXPECT_EQ(first, R"({"name":"one","parameters":{},"time":"2024-06-04T09:05:07.250Z"})"
                     "\n");

    // Fill up to just under the cap: the next line does not fit and starts a new file.
    WriteFile(file, std::string(FileAnalyticsSdk::MaxFileBytes - first.size() + 1, 'x'));
    // "two" is as long as "one", so this line also takes first.size() bytes: the file would end at
    // the cap plus one byte.
    sdk.ReportEvent("two", {});
    sdk.SendBufferedEvents();
    fs::path old = file;
    old += ".1";
    EXPECT_EQ(fs::file_size(old), FileAnalyticsSdk::MaxFileBytes - first.size() + 1);
    ASSERT_EQ(FileLines(file).size(), 1u);
    EXPECT_EQ(FileLines(file)[0]["name"], "two");

    // A line that still fits is appended.
    WriteFile(file, std::string(FileAnalyticsSdk::MaxFileBytes - first.size(), 'y'));
    // Exactly first.size() bytes are free now, so the file ends at the cap itself, which still
    // counts as fitting.
    sdk.ReportEvent("one", {});
    sdk.SendBufferedEvents();
    EXPECT_EQ(fs::file_size(file), FileAnalyticsSdk::MaxFileBytes);
    EXPECT_EQ(fs::file_size(old), FileAnalyticsSdk::MaxFileBytes - first.size() + 1) << "no rotation";
}

TEST(EmptyAdsService, ReportsEveryRequestDoneAndCallsAnEmptyCallbackNever) {
    EmptyAdsService ads;
    ads.Init();
    EXPECT_TRUE(ads.ShowReward("shop", nullptr));
    EXPECT_TRUE(ads.ShowInter("level", nullptr));
    std::vector<bool> results;
    EXPECT_TRUE(ads.ShowReward("shop", [&](bool earned) { results.push_back(earned); }));
    EXPECT_TRUE(ads.ShowInter("level", [&](bool shown) { results.push_back(shown); }));
    // No engine runs here, so a callback put off to a later frame would leave the list empty.
    EXPECT_EQ(results, (std::vector<bool>{true, true})) << "called at once";
    EXPECT_TRUE(ads.IsCanShowReward());
    EXPECT_TRUE(ads.ShowBanner());
}

}  // namespace
