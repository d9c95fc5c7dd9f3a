#pragma once
// The platform's local notifications, as the reminder controller uses them. Ids are texts; "-1"
// is reserved for "nothing was scheduled".
#include <chrono>
#include <string>

namespace roomhop {

class ILocalPushNotificationService {
public:
    static constexpr const char* NotScheduled = "-1";
    virtual ~ILocalPushNotificationService() = default;

    // Prepares the service; called at most once.
    virtual void Initialize() = 0;
    // One notification shown once, `time` from now; its id or "-1".
    virtual std::string Push(const std::string& title, const std::string& text,
                             std::chrono::system_clock::duration time, const std::string& logo) = 0;
    // The same at a given instant (the controller does not use this form).
    virtual std::string Push(const std::string& title, const std::string& text,
                             std::chrono::system_clock::time_point time, const std::string& logo) = 0;
    virtual void Cancel(const std::string& notId) = 0;
    virtual void CancelAll() = 0;
};

}  // namespace roomhop
