#pragma once
// Base of everything game code can hold a weak handle to: scene objects and components.
// Every object owns one slot in the process-wide object table; its id is the slot and the
// generation it got, so an id of a destroyed object tests false even after the slot is reused.
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"

namespace engine {

class Object;
using ObjectId = Handle<Object>;  // generation 0 never names a live object

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetId() const { return _id; }

    // True while the object exists; false once it is gone (or scheduled destruction ran).
    static bool IsAlive(ObjectId id);
    static Object* Find(ObjectId id);
    // Number of live objects; a leak check for tests.
    static size_t LiveCount();
    // How many objects have gone so far. While it stands still every object found alive is
    // still alive: a holder of many handles can check them once, then keep plain pointers.
    static uint64_t GoneCount() { return _goneCount; }

private:
    ObjectId _id;
    static inline uint64_t _goneCount = 0;
};

}  // namespace engine
