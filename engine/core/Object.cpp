/*
 * Registers every object in one process-wide table on construction and removes it on destruction,
 * so an id can be checked without touching the object.
 */
#include "engine/core/Object.h"

#include "engine/core/SlotTable.h"

namespace engine {
namespace {

SlotTable<Object*, Object>& GetTable() {
    static SlotTable<Object*, Object> table;
    return table;
}

}  // namespace

Object::Object() : _id(GetTable().Insert(this)) {}

Object::~Object() {
    // Derived destructors have already run, with the id still testing alive.
    GetTable().Erase(_id);
    ++_goneCount;
}

bool Object::IsAlive(ObjectId id) {
    return GetTable().Contains(id);
}

Object* Object::Find(ObjectId id) {
    Object* const* p = GetTable().Find(id);
    return p ? *p : nullptr;
}

size_t Object::LiveCount() {
    return GetTable().Size();
}

}  // namespace engine
