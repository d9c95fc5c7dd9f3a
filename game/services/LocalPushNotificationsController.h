#pragma once
// Schedules the three reminders (18, 32 and 72 hours) through the notification service and keeps
// each one's id in the preferences store under its kind's name, so scheduling again replaces a
// kind's reminder instead of adding one: the new one is scheduled first, then the old one
// cancelled. "LastTime" holds the local time of the last scheduling in the invariant form
// "MM/dd/yyyy HH:mm:ss". Both initialisation steps do nothing: only Schedule and Clear act.
// A service must be set before Schedule or Clear (a caller error otherwise).
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Controller.h"
#include "game/services/ILocalPushNotificationService.h"
#include "game/services/PushNotificationType.h"

namespace engine {
class Preferences;
}

namespace roomhop {

class LocalPushNotificationsController : public Controller {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Reminder {
        PushNotificationType Type;
        std::chrono::hours Delay;
        std::string_view Title;
        std::string_view Text;
    };
    static constexpr const char* Logo = "icon_large_hell";
    static const Reminder& ReminderOf(PushNotificationType type);

    void SetService(std::shared_ptr<ILocalPushNotificationService> service) { _service = std::move(service); }
    // Where the local time comes from; the system clock unless a test sets another.
    void SetClock(Clock clock) { _clock = std::move(clock); }

    // Type1Rep, Type2Rep, Type3Rep in that order.
    void Schedule();
    // Cancels every notification and deletes the three kind keys (not "LastTime"); does not save.
    void Clear();
    // Records a newly scheduled reminder: "-1" changes nothing; else the kind's earlier reminder
    // is cancelled, the id stored and "LastTime" written, each saved.
    void RewriteTask(const std::string& id, PushNotificationType type);

    // `time` (local) in the invariant general form "MM/dd/yyyy HH:mm:ss".
    static std::string FormatInvariant(std::chrono::system_clock::time_point time);

    static constexpr const char* _lastTimeKey = "LastTime";

private:
    void AddRep(PushNotificationType type);
    void Cancel(PushNotificationType type);
    void RefreshPushStates();
    engine::Preferences& Store();
    std::chrono::system_clock::time_point LocalNow() const;

    std::shared_ptr<ILocalPushNotificationService> _service;
    Clock _clock;
    std::optional<std::chrono::system_clock::time_point> _lastTimeNotification;
    bool _isInitialized = false;
};

}  // namespace roomhop
