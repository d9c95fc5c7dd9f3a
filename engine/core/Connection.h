#pragma once
// One handler's subscription to an Event, held by whoever subscribed: it disconnects when it is
// destroyed, assigned over or told to. Move-only. It may outlive its event (it then does
// nothing), and the event may outlive it.
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace detail {

// One handler in an event's list; the handler itself lives in the typed subclass (Event.h).
struct EventSlot {
    virtual ~EventSlot() = default;
    ObjectId Owner;
    bool HasOwner = false;
    bool IsConnected = true;
    // Disconnected slots and those whose owner is gone are skipped, then swept.
    bool IsLive() const { return IsConnected && (!HasOwner || Object::IsAlive(Owner)); }
};

// The handler list, shared with running dispatches so an event destroyed by one of its own
// handlers leaves the dispatch a list to finish walking.
struct EventCore {
    std::vector<std::shared_ptr<EventSlot>> Slots;
    int Depth = 0;  // dispatches running; while above 0 the list only grows and marks

    void Add(std::shared_ptr<EventSlot> slot);
    void Disconnect(EventSlot& slot);
    void DisconnectOwner(ObjectId owner);
    void DisconnectAll();
    // Drops disconnected slots and those whose owner died; only outside a dispatch.
    void Sweep();
    size_t CountLive() const;
};

// Counts a dispatch in and out, also when a handler throws.
class DispatchScope {
public:
    explicit DispatchScope(EventCore& core) : _core(core) { ++_core.Depth; }
    ~DispatchScope() {
        if (--_core.Depth == 0) _core.Sweep();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    EventCore& _core;
};

}  // namespace detail

class Connection {
public:
    Connection() = default;
    Connection(Connection&& other) noexcept = default;
    // Disconnects the handler this connection held before taking the other's.
    Connection& operator=(Connection&& other) noexcept;
    ~Connection() { Disconnect(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Disconnect();
    // False once disconnected or once the event is gone.
    bool IsConnected() const;

private:
    template <class... Args>
    friend class Event;
    Connection(std::weak_ptr<detail::EventCore> core, std::weak_ptr<detail::EventSlot> slot)
        : _core(std::move(core)), _slot(std::move(slot)) {}

    std::weak_ptr<detail::EventCore> _core;
    std::weak_ptr<detail::EventSlot> _slot;
};

}  // namespace engine
