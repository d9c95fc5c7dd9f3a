#include "engine/core/Connection.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace detail {

void EventCore::Add(std::shared_ptr<EventSlot> slot) {
    // Connecting is rare next to raising: a good moment to drop handlers of dead owners.
    if (Depth == 0) Sweep();
    Slots.push_back(std::move(slot));
}

void EventCore::Disconnect(EventSlot& slot) {
    slot.IsConnected = false;
    if (Depth > 0) return;  // the running dispatch sweeps
    const auto it = std::find_if(Slots.begin(), Slots.end(),
                                 [&slot](const std::shared_ptr<EventSlot>& s) { return s.get() == &slot; });
    if (it == Slots.end()) return;
    // Released after the list is consistent: the handler's captures may disconnect others.
    const std::shared_ptr<EventSlot> removed = std::move(*it);
    Slots.erase(it);
}

void EventCore::DisconnectOwner(ObjectId owner) {
    for (const auto& s : Slots)
        if (s->HasOwner && s->Owner == owner) s->IsConnected = false;
    if (Depth == 0) Sweep();
}

void EventCore::DisconnectAll() {
    for (const auto& s : Slots)
        s->IsConnected = false;
    if (Depth == 0) Sweep();
}

void EventCore::Sweep() {
    std::vector<std::shared_ptr<EventSlot>> kept;
    std::vector<std::shared_ptr<EventSlot>> removed;
    kept.reserve(Slots.size());
    for (auto& s : Slots)
        (s->IsLive() ? kept : removed).push_back(std::move(s));
    Slots = std::move(kept);
    // `removed` dies last, with the list already consistent.
}

size_t EventCore::CountLive() const {
    return static_cast<size_t>(std::count_if(
        Slots.begin(), Slots.end(), [](const std::shared_ptr<EventSlot>& s) { return s->IsLive(); }));
}

}  // namespace detail

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Disconnect();
        _core = std::move(other._core);
        _slot = std::move(other._slot);
    }
    return *this;
}

void Connection::Disconnect() {
    const std::shared_ptr<detail::EventSlot> slot = _slot.lock();
    const std::shared_ptr<detail::EventCore> core = _core.lock();
    _slot.reset();
    _core.reset();
    if (!slot) return;
    if (core)
        core->Disconnect(*slot);
    else
        slot->IsConnected = false;
}

bool Connection::IsConnected() const {
    const std::shared_ptr<detail::EventSlot> slot = _slot.lock();
    return slot && slot->IsLive() && !_core.expired();
}

}  // namespace engine
