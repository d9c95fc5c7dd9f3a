#pragma once
// A development aid that flattens character templates: for every template in the characters'
// temporary folder it builds, in the open scene, a plain copy made of the template's sprites
// (under a sorting group and a "Model" child), so an artist can look the cut-outs over. Nothing
// is saved and the game never calls it.
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
class SceneObject;
}  // namespace engine

namespace roomhop {

class CharacterClear : public engine::Component {
public:
    static constexpr std::string_view Folder = "Game/Prefabs/Characters/Temp/";

    static void DeclareFields(engine::FieldTable<CharacterClear>& f) {}

    // Builds one flat copy per template in Folder (a button in a development scene calls it).
    void Convert();

private:
    void Flatten(const engine::SceneObject& source);
};

}  // namespace roomhop
