#pragma once
// Marks a component that takes the pointer events of everything inside its object.
//
// A press lands on the topmost interface element or the nearest collider; the events then go to
// the nearest object from there up the tree that has a PointerReceiver component (a button takes
// the press on its label), or to the hit object itself when no object up the tree has one.
// Drags go to the nearest receiver that takes drags (a scroll view around a button), or to the
// object that got the press.
namespace engine {

class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual bool IsDragReceiver() const { return false; }
};

}  // namespace engine
