#pragma once
// A list of handlers an interface control calls (a click, a changed value). Handlers may add or
// remove handlers while it runs: the ones present when Invoke began run, minus those removed.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Handler handler) {
        _handlers.push_back({++_lastId, std::move(handler)});
        return _lastId;
    }
    void RemoveListener(int id) {
        std::erase_if(_handlers, [id](const Entry& e) { return e.Id == id; });
    }
    void RemoveAllListeners() { _handlers.clear(); }
    size_t GetListenerCount() const { return _handlers.size(); }

    void Invoke(Args... args) {
        std::vector<int> ids;
        ids.reserve(_handlers.size());
        for (const Entry& e : _handlers)
            ids.push_back(e.Id);
        for (int id : ids) {
            auto it =
                std::find_if(_handlers.begin(), _handlers.end(), [id](const Entry& e) { return e.Id == id; });
            if (it == _handlers.end()) continue;
            Handler h = it->Fn;  // a copy: the handler may remove itself
            if (h) h(args...);
        }
    }

private:
    struct Entry {
        int Id;
        Handler Fn;
    };
    std::vector<Entry> _handlers;
    int _lastId = 0;
};

}  // namespace engine
