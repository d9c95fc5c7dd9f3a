#pragma once
// Slots addressed by generational handles: objects, frame tasks and tweens all live in one.
//
// Every insert gives its slot a fresh generation, drawn from one counter per tag that never
// restarts and is shared by every table of that tag. So a generation names one thing of its kind
// in the whole process: a stale handle, or one from another table of the same kind (another
// engine's), never finds anything. The counter skips 0 when it wraps. Main-thread only, like
// every engine structure.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

namespace SlotTableDetail {
template <class Tag>
uint32_t& NextGeneration() {
    static uint32_t next = 1;
    return next;
}
}  // namespace SlotTableDetail

template <class T, class Tag>
class SlotTable {
public:
    using HandleType = Handle<Tag>;

    // Takes the most recently freed slot, or a new one. The slot keeps the value its last occupant
    // left (T{} in a new slot), so an owner may recycle what it holds.
    HandleType Acquire() {
        uint32_t slot;
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
        } else {
            slot = static_cast<uint32_t>(_slots.size());
            _slots.emplace_back();
        }
        const uint32_t generation = NextGeneration();
        _slots[slot].Generation = generation;
        ++_live;
        return HandleType{slot, generation};
    }
    HandleType Insert(T value) {
        const HandleType h = Acquire();
        _slots[h.Slot].Value = std::move(value);
        return h;
    }

    // Frees the slot: from now on no handle finds it. The value stays until the slot is reused.
    bool Erase(HandleType h) {
        if (!Retire(h)) return false;
        _free.push_back(h.Slot);
        return true;
    }
    // Like Erase, but the slot is not reused until Release: for an owner that still walks or
    // tears down what the slot holds after its handles went dead.
    bool Retire(HandleType h) {
        if (!Contains(h)) return false;
        _slots[h.Slot].Generation = 0;
        --_live;
        return true;
    }
    void Release(uint32_t slot) { _free.push_back(slot); }  // a slot Retire freed, once

    bool Contains(HandleType h) const {
        return h.Generation != 0 && h.Slot < _slots.size() && _slots[h.Slot].Generation == h.Generation;
    }
    T* Find(HandleType h) { return Contains(h) ? &_slots[h.Slot].Value : nullptr; }
    const T* Find(HandleType h) const { return Contains(h) ? &_slots[h.Slot].Value : nullptr; }

    // Walking every slot, live or free; a free slot's handle is empty.
    uint32_t SlotCount() const { return static_cast<uint32_t>(_slots.size()); }
    HandleType HandleAt(uint32_t slot) const { return HandleType{slot, _slots[slot].Generation}; }
    T& At(uint32_t slot) { return _slots[slot].Value; }
    const T& At(uint32_t slot) const { return _slots[slot].Value; }

    size_t Size() const { return _live; }

    // Where the next generation of this tag starts; lets a test reach the wrap.
    static void SetNextGeneration(uint32_t next) {
        SlotTableDetail::NextGeneration<Tag>() = next == 0 ? 1 : next;
    }

private:
    struct Entry {
        T Value{};
        uint32_t Generation = 0;  // 0 while free
    };

    static uint32_t NextGeneration() {
        uint32_t& next = SlotTableDetail::NextGeneration<Tag>();
        const uint32_t g = next++;
        if (next == 0) next = 1;
        return g;
    }

    std::vector<Entry> _slots;
    std::vector<uint32_t> _free;
    size_t _live = 0;
};

}  // namespace engine
