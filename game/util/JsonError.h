#pragma once
// Raised by the JSON layer for text that cannot be read into the asked type (malformed text,
// a value of the wrong type, a number out of range, nesting too deep) and for values that cannot
// be written (a non-finite number, a string that is not UTF-8). The message names where it
// happened, e.g. "$.Stage.Levels[2].Id: expected a string, found a number".
#include <stdexcept>
#include <string>

namespace roomhop {

class JsonError : public std::runtime_error {
public:
    explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace roomhop
