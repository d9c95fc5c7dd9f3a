#pragma once
// The bind table: public operations of game components, by name, so a template can bind a
// button's click or a toggle's change to "the operation OnClickSelect of the object at path P".
//
//   UiOperations::Expose<WindowCharacterSelect>("OnClickSelect", &WindowCharacterSelect::OnClickSelect);
//
// An operation takes nothing or one bool (a toggle's new value; a click passes false). The table
// is process-wide type information, like the component registry's names; exposing the same
// (type, name) again replaces the entry.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class SceneObject;

class UiOperations {
public:
    template <class T>
    static void Expose(std::string_view operation, void (T::*method)()) {
        Expose<T>(operation, std::function<void(T&, bool)>([method](T& t, bool) { (t.*method)(); }));
    }
    template <class T>
    static void Expose(std::string_view operation, void (T::*method)(bool)) {
        Expose<T>(operation, std::function<void(T&, bool)>([method](T& t, bool v) { (t.*method)(v); }));
    }
    template <class T>
    static void Expose(std::string_view operation, std::function<void(T&, bool)> fn) {
        static_assert(std::is_base_of_v<Component, T>);
        Add(std::string(operation), std::type_index(typeid(T)), [fn = std::move(fn)](Component& c, bool v) {
            T* t = dynamic_cast<T*>(&c);
            if (!t) return false;
            fn(*t, v);
            return true;
        });
    }

    // Runs `operation` on the first component of `target` (in component order) whose type exposes
    // it. False when none does.
    static bool Invoke(SceneObject& target, std::string_view operation, bool value);
    static bool IsExposed(std::string_view operation);

private:
    using TryCall = std::function<bool(Component&, bool)>;
    struct Entry {
        std::type_index Type;
        TryCall Call;
    };
    static void Add(std::string operation, std::type_index type, TryCall call);
    static std::map<std::string, std::vector<Entry>, std::less<>>& Table();
};

}  // namespace engine
