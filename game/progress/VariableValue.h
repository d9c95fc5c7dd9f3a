#pragma once
// One saved variable's value, whatever its type: a bool or an integer held by value, or a record
// or list held by std::shared_ptr. Copies share the record or list, so a caller that changes the
// object it was given changes the stored value, and the next saving Set writes the change.
// An empty VariableValue, or one holding a null pointer, is "nothing".
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "game/util/Utils.h"

namespace roomhop {

template <class V>
concept StorableValue = std::is_same_v<V, bool> || std::is_integral_v<V> || requires(V v) {
    typename V::element_type;
    requires std::is_same_v<V, std::shared_ptr<typename V::element_type>>;
};

class VariableValue {
public:
    VariableValue() = default;

    template <StorableValue V>
    static VariableValue Of(V value) {
        VariableValue result;
        result._holder = std::make_shared<const HolderOf<V>>(std::move(value));
        return result;
    }

    bool IsNothing() const { return !_holder || _holder->IsNull(); }

    // The held value when it is a V (a null pointer counts), otherwise null.
    template <StorableValue V>
    const V* As() const {
        if (!_holder || _holder->Type() != typeid(V)) return nullptr;
        return &static_cast<const HolderOf<V>&>(*_holder).Value;
    }

    // Compact JSON of the value; "null" for nothing. Raises JsonError for a value with no JSON
    // form (a non-finite number, a string that is not UTF-8).
    std::string ToJson() const { return _holder ? _holder->ToJson() : std::string("null"); }

private:
    struct Holder {
        virtual ~Holder() = default;
        virtual const std::type_info& Type() const = 0;
        virtual bool IsNull() const = 0;
        virtual std::string ToJson() const = 0;
    };
    template <class V>
    struct HolderOf final : Holder {
        explicit HolderOf(V value) : Value(std::move(value)) {}
        const std::type_info& Type() const override { return typeid(V); }
        bool IsNull() const override {
            if constexpr (std::is_integral_v<V>)
                return false;
            else
                return Value == nullptr;
        }
        std::string ToJson() const override { return Utils::ToJson(Value); }
        V Value;
    };

    std::shared_ptr<const Holder> _holder;
};

}  // namespace roomhop
