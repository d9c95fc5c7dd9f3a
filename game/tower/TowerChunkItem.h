#pragma once
// An item changes the hero's power when taken: adds, subtracts or multiplies by its `Level`. Its
// label shows the operation's sign before the number, in the minus or the plus font.
#include <cstdint>
#include <memory>
#include <string>

#include "game/tower/TowerChunkUnit.h"

namespace engine {
class Font;
class Template;
}  // namespace engine

namespace roomhop {

class TowerChunkItem : public TowerChunkUnit {
public:
    enum class OperationType : int32_t { Plus = 0, Minus = 1, Multiply = 2 };

    static void DeclareFields(engine::FieldTable<TowerChunkItem>& f);

    using TowerChunkUnit::SetLevel;
    void SetLevel(int minLevel) override;
    void CreateOutline() override;
    // The label stays where the template put it.
    void SetHeightForLabel() override;

    // The effect left behind when the item is used up; may be empty.
    const std::shared_ptr<const engine::Template>& AfterEffect() const { return _afterEffect; }
    // The sound id played when the hero takes the item.
    const std::string& AudioTake() const { return _audioTake; }
    OperationType Operation() const { return _operation; }

protected:
    std::shared_ptr<const engine::Template> _afterEffect;
    std::string _audioTake;
    std::shared_ptr<const engine::Font> _minusFont;
    std::shared_ptr<const engine::Font> _plusFont;
    OperationType _operation = OperationType::Plus;
};

}  // namespace roomhop

template <>
struct engine::EnumNames<roomhop::TowerChunkItem::OperationType> {
    using Op = roomhop::TowerChunkItem::OperationType;
    static constexpr std::array<EnumName<Op>, 3> Values{
        {{"Plus", Op::Plus}, {"Minus", Op::Minus}, {"Multiply", Op::Multiply}}};
};
