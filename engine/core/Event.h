#pragma once
// The engine's one event type: a list of handlers called in connection order by Raise.
//
//   Connection c = button.OnClickEvent.Connect([this] { Hop(); });   // ends with `c`
//   profile.OnValueChangeEvent.Connect(*this, [this](const Change& c) { ... });  // ends with *this
//
// No handler outlives what it calls: a scoped Connection disconnects when destroyed, and a
// handler tied to an object is never called once that object is gone (and is swept).
//
// Raise is re-entrant: handlers may connect and disconnect anyone while it runs. The handlers
// present when it began run, minus those disconnected (or whose owner died) before their turn;
// one connected meanwhile runs from the next Raise. A handler's exception leaves the ones after
// it uncalled and reaches the caller. The event may be destroyed by one of its own handlers, and
// before its connections. Main thread only, like the rest of the engine.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Connection.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    ~Event() { _core->DisconnectAll(); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A null handler connects nothing and gives an empty connection.
    [[nodiscard]] Connection Connect(Handler handler) {
        if (!handler) return {};
        auto slot = std::make_shared<Slot>(std::move(handler));
        Connection connection(_core, slot);
        _core->Add(std::move(slot));
        return connection;
    }

    // Tied to `owner`'s life: skipped and swept once the owner is destroyed.
    void Connect(const Object& owner, Handler handler) {
        if (!handler) return;
        auto slot = std::make_shared<Slot>(std::move(handler));
        slot->Owner = owner.GetId();
        slot->HasOwner = true;
        _core->Add(std::move(slot));
    }
    // Every handler tied to `owner`.
    void Disconnect(const Object& owner) { _core->DisconnectOwner(owner.GetId()); }
    void DisconnectAll() { _core->DisconnectAll(); }

    bool HasConnections() const { return _core->CountLive() > 0; }
    size_t GetConnectionCount() const { return _core->CountLive(); }

    void Raise(Args... args) const {
        // A shared hold: a handler may destroy this event.
        const std::shared_ptr<detail::EventCore> core = _core;
        const detail::DispatchScope scope(*core);
        // The list only grows during a dispatch; later entries were connected meanwhile.
        const size_t count = core->Slots.size();
        for (size_t i = 0; i < count; ++i) {
            const std::shared_ptr<detail::EventSlot> slot = core->Slots[i];
            if (slot->IsLive()) static_cast<const Slot&>(*slot).Call(args...);
        }
    }

private:
    struct Slot final : detail::EventSlot {
        explicit Slot(Handler h) : Call(std::move(h)) {}
        Handler Call;
    };

    std::shared_ptr<detail::EventCore> _core = std::make_shared<detail::EventCore>();
};

}  // namespace engine
