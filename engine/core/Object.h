#pragma once
// Base of everything game code can hold a weak handle to: scene objects and components.
// Every object owns one slot in the process-wide object table; a handle stores the slot and the
// generation it saw, so a handle to a destroyed object tests false even after the slot is reused.
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
    uint32_t Slot = 0;
    uint32_t Generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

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
