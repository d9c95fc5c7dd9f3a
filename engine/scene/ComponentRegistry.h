#pragma once
// Component types by name, each with its one field declaration. (Being built.)
namespace engine {

class ComponentRegistry {};

}  // namespace engine
