#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* Ptr = nullptr;
    uint32_t Generation = 1;
};

// Main-thread only, like every engine structure.
struct Table {
    std::vector<Slot> Slots{Slot{}};  // slot 0 stays empty so a zero id never resolves
    std::vector<uint32_t> Free;
    size_t Live = 0;
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() {
    Table& t = GetTable();
    uint32_t index;
    if (!t.Free.empty()) {
        index = t.Free.back();
        t.Free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.Slots.size());
        t.Slots.push_back(Slot{});
    }
    t.Slots[index].Ptr = this;
    _id = ObjectId{index, t.Slots[index].Generation};
    ++t.Live;
}

Object::~Object() {
    Table& t = GetTable();
    Slot& s = t.Slots[_id.Slot];
    s.Ptr = nullptr;
    if (++s.Generation == 0) s.Generation = 1;
    t.Free.push_back(_id.Slot);
    --t.Live;
}

bool Object::IsAlive(ObjectId id) {
    return Find(id) != nullptr;
}

Object* Object::Find(ObjectId id) {
    const Table& t = GetTable();
    if (id.Generation == 0 || id.Slot >= t.Slots.size()) return nullptr;
    const Slot& s = t.Slots[id.Slot];
    return s.Generation == id.Generation ? s.Ptr : nullptr;
}

size_t Object::LiveCount() {
    return GetTable().Live;
}

}  // namespace engine
