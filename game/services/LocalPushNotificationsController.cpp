/*
 * Schedules three fixed reminders through the notification service and remembers the id of each
 * kind in the preferences, so that a later run can cancel it. Schedule goes through AddRep for
 * each kind, which pushes the reminder and hands the new id to RewriteTask to replace the old one.
 * The service must be set before scheduling, clearing or refreshing; otherwise these throw
 * std::logic_error.
 */
#include "game/services/LocalPushNotificationsController.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "engine/core/EngineContext.h"
#include "engine/io/Preferences.h"

namespace roomhop {
namespace {

using PNT = PushNotificationType;
constexpr std::string_view kHaveFun = "\u2764\uFE0F \U0001F3F9 Hey there! Let's have fun!";

// Titles and texts are the players' words: emoji with zero-width joiners and variation selectors.
const LocalPushNotificationsController::Reminder kReminders[] = {
    {PNT::Type1Rep, std::chrono::hours(18), "\U0001F9D1\u200D\U0001F33E +\U0001F414 = ????", kHaveFun},
    {PNT::Type2Rep, std::chrono::hours(32),
     "\U0001F9DC\u200D\u2642\uFE0F +\U0001F9DB\u200D\u2640\uFE0F = ????", kHaveFun},
    {PNT::Type3Rep, std::chrono::hours(72),
     "\U0001F911 The kids city is full of hearts \u2764\uFE0F \u2764\uFE0F \u2764\uFE0F",
     "\U0001F3D8\uFE0F Hurry up to collect them and build something cool for the babies \U0001F929 "
     "\U0001F973"},
};

}  // namespace

// The kind's numeric value is the row index and is not checked, so the rows of kReminders must
// stay in the order of the enum values, and a new kind needs its own row.
const LocalPushNotificationsController::Reminder& LocalPushNotificationsController::ReminderOf(
    PushNotificationType type) {
    return kReminders[static_cast<int>(type)];
}

// Local time with the month first: 5 March 2024, 07:08:09 becomes "03/05/2024 07:08:09".
std::string LocalPushNotificationsController::FormatInvariant(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    // Numbers only: no locale can change the form.
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::chrono::system_clock::time_point LocalPushNotificationsController::LocalNow() const {
    return _clock ? _clock() : std::chrono::system_clock::now();
}

engine::Preferences& LocalPushNotificationsController::Store() {
    return GetEngine().GetPreferences();
}

void LocalPushNotificationsController::Schedule() {
    AddRep(PNT::Type1Rep);
    AddRep(PNT::Type2Rep);
    AddRep(PNT::Type3Rep);
}

void LocalPushNotificationsController::AddRep(PushNotificationType type) {
    if (!_service) throw std::logic_error("reminders: no notification service is set");
    const Reminder& reminder = ReminderOf(type);
    // The kind's hours, less the moment between the two clock readings.
    const auto due = LocalNow() + reminder.Delay;
    const auto delay = due - LocalNow();
    // The new reminder is pushed before the old one of this kind is cancelled, so a failed push
    // leaves the old one standing.
    const std::string id =
        _service->Push(std::string(reminder.Title), std::string(reminder.Text), delay, Logo);
    RewriteTask(id, type);
}

// Cancels everything the service holds, not just these three kinds, then forgets the stored ids,
// which no longer name anything.
void LocalPushNotificationsController::Clear() {
    if (!_service) throw std::logic_error("reminders: no notification service is set");
    _service->CancelAll();
    for (PNT type : {PNT::Type1Rep, PNT::Type2Rep, PNT::Type3Rep})
        Store().DeleteKey(std::string(KeyOf(type)));
}

void LocalPushNotificationsController::RewriteTask(const std::string& id, PushNotificationType type) {
    // Nothing was scheduled, so the earlier reminder, its stored id and the last time all stay as
    // they are.
    if (id == ILocalPushNotificationService::NotScheduled) return;
    // Must run before the new id is stored: Cancel finds its target by the kind's key and would
    // otherwise cancel the reminder just pushed.
    Cancel(type);
    engine::Preferences& store = Store();
    store.SetString(std::string(KeyOf(type)), id);
    store.Save();
    // This is the moment of scheduling, not the moment the reminder is due; each kind overwrites
    // it, so the latest one remains.
    _lastTimeNotification = LocalNow();
    store.SetString(_lastTimeKey, FormatInvariant(*_lastTimeNotification));
    store.Save();
}

// Does nothing when no id is stored for the kind. Without a service the stored id is still
// removed.
void LocalPushNotificationsController::Cancel(PushNotificationType type) {
    engine::Preferences& store = Store();
    const std::string key(KeyOf(type));
    const auto stored = store.GetString(key);
    if (!stored) return;
    if (_service) _service->Cancel(*stored);
    store.DeleteKey(key);
    store.Save();
}

void LocalPushNotificationsController::RefreshPushStates() {
    if (_isInitialized) return;
    if (!_service) throw std::logic_error("reminders: no notification service is set");
    _service->Initialize();
    // Set only after Initialize returns, so if it throws, the next call tries again.
    _isInitialized = true;
}

}  // namespace roomhop
