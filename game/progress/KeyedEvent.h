#pragma once
// A list of handlers, each filed under a key (usually the subscriber's address), so a subscriber
// can take its own handler off again. Raising calls a snapshot of the list in subscription
// order, so a handler may subscribe or unsubscribe anyone while it runs.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace roomhop {

template <class... Args>
class KeyedEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const void* key, Handler handler) { _handlers.push_back({key, std::move(handler)}); }

    // Removes the handler added last under `key`, if any.
    void Remove(const void* key) {
        const auto it = std::find_if(_handlers.rbegin(), _handlers.rend(),
                                     [key](const Entry& e) { return e.Key == key; });
        if (it != _handlers.rend()) _handlers.erase(std::next(it).base());
    }

    bool HasSubscribers() const { return !_handlers.empty(); }
    size_t Count() const { return _handlers.size(); }

    // A handler's exception leaves the ones after it uncalled and reaches the caller.
    void Raise(Args... args) const {
        if (_handlers.empty()) return;
        const std::vector<Entry> snapshot = _handlers;
        for (const Entry& e : snapshot)
            e.Call(args...);
    }

private:
    struct Entry {
        const void* Key;
        Handler Call;
    };
    std::vector<Entry> _handlers;
};

}  // namespace roomhop
