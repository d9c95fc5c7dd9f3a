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

private:
    ObjectId _id;
};

}  // namespace engine
