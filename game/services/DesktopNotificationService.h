#pragma once
// Local notifications on the desktop, where nothing can show them while the game is closed: a
// scheduler kept in one JSON file in the data folder. Push files a reminder with a new id,
// Cancel and CancelAll remove them, and the first use after a start logs each reminder whose
// time has come ("Reminder due: <title> <text>") and drops it. "-1" when the file cannot be
// written.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/services/ILocalPushNotificationService.h"

namespace roomhop {

class DesktopNotificationService : public ILocalPushNotificationService {
public:
    static constexpr const char* FileName = "notifications.json";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Entry {
        std::string Id;
        std::string Title;
        std::string Text;
        std::string Logo;
        int64_t DueUnixSeconds = 0;
    };

    explicit DesktopNotificationService(std::filesystem::path file, Clock clock = {});

    void Initialize() override;
    std::string Push(const std::string& title, const std::string& text,
                     std::chrono::system_clock::duration time, const std::string& logo) override;
    std::string Push(const std::string& title, const std::string& text,
                     std::chrono::system_clock::time_point time, const std::string& logo) override;
    void Cancel(const std::string& notId) override;
    void CancelAll() override;

    // The reminders still waiting, in the order they were scheduled.
    const std::vector<Entry>& Pending();

private:
    void EnsureLoaded();
    bool Store();
    std::chrono::system_clock::time_point Now() const;

    std::filesystem::path _file;
    Clock _clock;
    std::vector<Entry> _entries;
    int64_t _nextId = 1;
    bool _loaded = false;
};

}  // namespace roomhop
