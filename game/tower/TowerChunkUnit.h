#pragma once
// Everything that stands in a room is a unit: a character, an item, a skin, the hero. Each carries
// a power (`Level`) shown on a world-space label above it; a change of power can count the label
// from the old value to the new one over a second (a frame task of the unit).
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"

namespace engine {
class SortingGroup;
class TextLabel;
}  // namespace engine

namespace roomhop {

class TowerChunkUnit : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<TowerChunkUnit>& f);

    engine::SortingGroup* SortingGroup() const;
    void Show(bool a);
    // Sets the power; unless `inst`, the label counts from the old power to the new over 1 s.
    void SetLevel(int aLevel, bool inst);
    // Adds to the power, counting the label the same way unless `inst`.
    void AddLevel(int aLevel, bool inst);
    // The level setter: stores the power and redraws the label (derived classes that override
    // it write `using TowerChunkUnit::SetLevel;`).
    virtual void SetLevel(int minLevel);
    void HideLevel();
    void HightLight(bool a);
    // Faces right (true) or left (a half turn about the vertical axis); the label turns back.
    void RotateDir(bool right);
    virtual void CreateOutline();
    // Puts the label 0.3 above the highest active sprite of the unit.
    virtual void SetHeightForLabel();
    // The hero overrides this; rooms lay the hero out apart from the other units.
    virtual bool IsHero() const { return false; }

    engine::TextLabel* Title() const { return _title.Get(); }
    engine::SceneObject* Label() const { return _label.Get(); }
    engine::SceneObject* Highlight() const { return _highlight.Get(); }
    engine::SceneObject* Root() const { return _root.Get(); }
    engine::Transform* Container() const { return _container.Get(); }
    // True while a label count runs.
    bool IsCounting() const;

    int Level = 0;
    // The part of the last power change that the label does not show yet.
    int TempLevelMinus = 0;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

    engine::Task AddLevelRoutine(int count);
    void StopCount();

    engine::Ref<engine::SortingGroup> _sortingGroup;
    engine::Ref<engine::Transform> _container;
    engine::Ref<engine::SceneObject> _root;
    engine::Ref<engine::SceneObject> _highlight;
    engine::Ref<engine::SceneObject> _label;
    engine::Ref<engine::TextLabel> _title;
    engine::TaskHandle _addRoutine;
    engine::Color _color{1, 1, 1, 1};
};

}  // namespace roomhop
