/*
 * Keeps a list of reminders in memory and mirrors it in a JSON file. Whichever call comes first
 * loads that file through EnsureLoaded, which also drops what is already due; later calls work on
 * the list in memory. Push and the cancelling methods change the list and then write the whole
 * file again with Store. No timer runs here, so a reminder that falls due during a session stays
 * in the list until a later start loads it. Nothing is locked, so calls must not overlap between
 * threads.
 */
#include "game/services/DesktopNotificationService.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"
#include "engine/io/JsonText.h"

namespace roomhop {
namespace {

constexpr size_t kMaxFileBytes = size_t{1} << 20;  // a few reminders; anything bigger is not ours

// Whole seconds, with the fraction cut off: 100.9 s after the epoch gives 100.
int64_t UnixSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

DesktopNotificationService::DesktopNotificationService(std::filesystem::path file, Clock clock)
    : _file(std::move(file)), _clock(std::move(clock)) {}

std::chrono::system_clock::time_point DesktopNotificationService::Now() const {
    return _clock ? _clock() : std::chrono::system_clock::now();
}

// The flag is set before any reading, so a missing or unreadable file is tried once per object and
// leaves the list empty.
void DesktopNotificationService::EnsureLoaded() {
    if (_loaded) return;
    _loaded = true;
    std::error_code ec;
    // No file is the normal state before the first Push, so it is not logged. The error_code form
    // reports a failed check as "not there" instead of throwing.
    if (!std::filesystem::exists(_file, ec)) return;
    std::string error;
    const auto text = engine::AtomicFile::Read(_file, &error, kMaxFileBytes);
    std::optional<engine::Json> json;
    if (text) json = engine::JsonText::Parse<engine::Json>(*text, error);
    // Both the read and the parse can fill the error text; it is still empty when the text is
    // valid JSON of another kind, such as an array.
    if (!json || !json->is_object()) {
        engine::Log::Error(_file.string() +
                           ": reminders not read: " + (error.empty() ? "not an object" : error));
        return;
    }
    // Ids start at 1, so a stored 0 or negative number is raised to 1; a value that is not an
    // integer leaves the default.
    if (const auto next = json->find("NextId"); next != json->end() && next->is_number_integer())
        _nextId = std::max<int64_t>(1, next->get<int64_t>());
    if (const auto list = json->find("Reminders"); list != json->end() && list->is_array()) {
        for (const auto& item : *list) {
            if (!item.is_object()) continue;
            // A missing or wrongly typed field reads as empty text, so only an entry without an Id
            // is skipped. A missing Due stays 0, which the check below treats as long past.
            const auto text = [&](const char* key) {
                const auto it = item.find(key);
                return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            Entry entry{text("Id"), text("Title"), text("Text"), text("Logo"), 0};
            if (const auto due = item.find("Due"); due != item.end() && due->is_number_integer())
                entry.DueUnixSeconds = due->get<int64_t>();
            if (!entry.Id.empty()) _entries.push_back(std::move(entry));
        }
    }
    // What came due while the game was closed is told once, then forgotten.
    const int64_t now = UnixSeconds(Now());
    // Waiting reminders move to the front and both groups keep their order: with now = 100, dues
    // 50, 200, 80 become 200, 50, 80, and the last two are logged and erased. A due equal to now
    // counts as come.
    const auto due = std::stable_partition(_entries.begin(), _entries.end(),
                                           [&](const Entry& e) { return e.DueUnixSeconds > now; });
    if (due == _entries.end()) return;
    for (auto it = due; it != _entries.end(); ++it)
        engine::Log::Info("Reminder due: " + it->Title + " " + it->Text);
    _entries.erase(due, _entries.end());
    Store();
}

// Writes the next id beside the list, so ids of dropped or cancelled reminders are not handed out
// again after a restart.
bool DesktopNotificationService::Store() {
    engine::Json reminders = engine::Json::array();
    for (const Entry& e : _entries)
        reminders.push_back({{"Id", e.Id},
                             {"Title", e.Title},
                             {"Text", e.Text},
                             {"Logo", e.Logo},
                             {"Due", e.DueUnixSeconds}});
    const engine::Json json = {{"NextId", _nextId}, {"Reminders", std::move(reminders)}};
    std::error_code ec;
    // The result is not checked here, because a folder that could not be made shows up as a failed
    // write just below.
    std::filesystem::create_directories(_file.parent_path(), ec);
    const std::string error = engine::AtomicFile::Write(_file, json.dump(2));
    if (!error.empty()) {
        engine::Log::Error(_file.string() + ": reminders not saved: " + error);
        return false;
    }
    return true;
}

void DesktopNotificationService::Initialize() {
    EnsureLoaded();
}

std::string DesktopNotificationService::Push(const std::string& title, const std::string& text,
                                             std::chrono::system_clock::duration time,
                                             const std::string& logo) {
    return Push(title, text, Now() + time, logo);
}

// The entry and the id count only once they are on disk. When Store fails both are taken back, so
// the list holds no reminder the caller was told is not scheduled, and the next Push tries the
// same id.
std::string DesktopNotificationService::Push(const std::string& title, const std::string& text,
                                             std::chrono::system_clock::time_point time,
                                             const std::string& logo) {
    EnsureLoaded();
    const std::string id = std::to_string(_nextId);
    _entries.push_back(Entry{id, title, text, logo, UnixSeconds(time)});
    ++_nextId;
    if (!Store()) {
        _entries.pop_back();
        --_nextId;
        return NotScheduled;
    }
    return id;
}

void DesktopNotificationService::Cancel(const std::string& notId) {
    EnsureLoaded();
    const auto before = _entries.size();
    std::erase_if(_entries, [&](const Entry& e) { return e.Id == notId; });
    // An unknown id removes nothing and costs no write.
    if (_entries.size() != before) Store();
}

void DesktopNotificationService::CancelAll() {
    EnsureLoaded();
    if (_entries.empty()) return;
    _entries.clear();
    Store();
}

// Refers to the live list, so a later Push or cancel changes what the caller sees and may
// invalidate its iterators.
const std::vector<DesktopNotificationService::Entry>& DesktopNotificationService::Pending() {
    EnsureLoaded();
    return _entries;
}

}  // namespace roomhop
