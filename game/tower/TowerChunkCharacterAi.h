#pragma once
// A character in a room that the hero fights or loves. Its model wears one random skin on every
// part, shows its sex on a sign, and most males of the human kinds carry an item.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/tower/TowerChunkCharacter.h"

namespace engine {
class Sprite;
class SpriteRenderer;
class Template;
}  // namespace engine

namespace roomhop {

class TowerChunkCharacterAi : public TowerChunkCharacter {
public:
    static void DeclareFields(engine::FieldTable<TowerChunkCharacterAi>& f);

    void CreateCharacter() override;

    void OnContactBegin(const engine::Contact2D& c) override;

protected:
    // Item templates whose first sprite a male may wear.
    std::vector<std::shared_ptr<const engine::Template>> _wearItems;
    // Sign sprites by SexType.
    std::vector<std::shared_ptr<const engine::Sprite>> _sexSp;
    // The sign drawn beside the label (a world sprite: units live outside any canvas).
    engine::Ref<engine::SpriteRenderer> _sex;
};

}  // namespace roomhop
