#pragma once
// The JSON type of templates, catalogues and dumps; keeps keys in the order they were written.
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

}  // namespace engine
