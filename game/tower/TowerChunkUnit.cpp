/*
 * Keeps a unit's power and its label in step. Level takes the new power at once, while
 * TempLevelMinus holds the part still hidden, and the label shows the difference. The two-argument
 * setters stop a running count, may start a new one, and then call the virtual one-argument
 * setter. The count task shrinks the hidden part frame by frame and redraws through that same
 * setter.
 */
#include "game/tower/TowerChunkUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/TaskWaits.h"

namespace roomhop {

void TowerChunkUnit::DeclareFields(engine::FieldTable<TowerChunkUnit>& f) {
    f.Field("_sortingGroup", &TowerChunkUnit::_sortingGroup)
        .Field("_container", &TowerChunkUnit::_container)
        .Field("_root", &TowerChunkUnit::_root)
        .Field("_highlight", &TowerChunkUnit::_highlight)
        .Field("_label", &TowerChunkUnit::_label)
        .Field("_title", &TowerChunkUnit::_title)
        .Field("Level", &TowerChunkUnit::Level)
        .Field("TempLevelMinus", &TowerChunkUnit::TempLevelMinus)
        .Field("_color", &TowerChunkUnit::_color);
}

engine::SortingGroup* TowerChunkUnit::SortingGroup() const {
    return _sortingGroup.Get();
}

void TowerChunkUnit::OnCreate() {
    // The title's own colour is saved before the first-frame SetLevel can paint it red.
    if (_title) _color = _title->GetColor();
    SetHeightForLabel();
}

void TowerChunkUnit::OnFirstFrame() {
    CreateOutline();
    SetLevel(Level);
}

void TowerChunkUnit::Show(bool a) {
    if (_root) _root->SetActive(a);
}

void TowerChunkUnit::StopCount() {
    if (!_addRoutine.IsEmpty()) StopTask(_addRoutine);
    _addRoutine = {};
}

bool TowerChunkUnit::IsCounting() const {
    return !_addRoutine.IsEmpty() && GetScene() && GetEngine().GetTasks().IsRunning(_addRoutine);
}

// Going from 5 to 8 hides 3, so the label starts at 8 - 3 = 5. If a count is cut short, the next
// one starts from the stored Level, not from the number on display.
void TowerChunkUnit::SetLevel(int aLevel, bool inst) {
    const int old = Level;
    StopCount();
    TempLevelMinus = 0;
    // A unit outside the active scene cannot run a count: it shows the new power at once.
    if (!inst && GetSceneObject().IsActiveInHierarchy()) {
        TempLevelMinus = aLevel - old;
        _addRoutine = StartTask(AddLevelRoutine(aLevel - old));
    }
    SetLevel(aLevel);
}

// Adding -4 to 10 stores 6 and hides -4, so the label starts at 6 + 4 = 10 and runs down.
void TowerChunkUnit::AddLevel(int aLevel, bool inst) {
    StopCount();
    TempLevelMinus = 0;
    if (!inst && GetSceneObject().IsActiveInHierarchy()) {
        TempLevelMinus = aLevel;
        _addRoutine = StartTask(AddLevelRoutine(aLevel));
    }
    SetLevel(aLevel + Level);
}

void TowerChunkUnit::SetLevel(int minLevel) {
    Level = minLevel;
    if (!_title) return;
    _title->SetText(std::to_string(minLevel - TempLevelMinus));
    // Red depends on the stored power: on a drop from 2 to -1 the label is red from the start,
    // while it still shows 2.
    _title->SetColor(Level < 0 ? engine::Color{1, 0, 0, 1} : _color);
}

engine::Task TowerChunkUnit::AddLevelRoutine(int count) {
    const bool minus = count < 0;
    constexpr float duration = 1;
    int added = 0;
    float filled = 0;
    while (filled < duration) {
        filled = std::clamp(filled + GetEngine().GetTime().DeltaTime, 0.0f, duration);
        // For a count of 3, half a second gives 1.5, cut to 1, so the hidden part goes from 3 to
        // 2. For -4 it gives 2, and the hidden part goes from -4 to -2.
        const int n = std::abs(static_cast<int>(filled / duration * static_cast<float>(count)));
        const int d = n - added;
        if (d != 0) {
            // The label shows Level - TempLevelMinus: shrinking the hidden part moves it on.
            TempLevelMinus += minus ? d : -d;
            SetLevel(Level);
        }
        added = n;
        co_await engine::NextFrame();
    }
    SetLevel(Level);
}

void TowerChunkUnit::HideLevel() {
    if (_title) _title->SetEnabled(false);
}

void TowerChunkUnit::HightLight(bool a) {
    if (_highlight) _highlight->SetActive(a);
}

void TowerChunkUnit::RotateDir(bool right) {
    const float angle = right ? 0.0f : 180.0f;
    GetTransform().SetEulerAngles({0, angle, 0});
    // For a label under the unit, the two half turns add up to a full one, so the text is not
    // mirrored.
    if (_label) _label->GetTransform().SetLocalEulerAngles({0, angle, 0});
}

void TowerChunkUnit::CreateOutline() {}

void TowerChunkUnit::SetHeightForLabel() {
    float top = std::numeric_limits<float>::lowest();
    for (engine::SpriteRenderer* r :
         GetSceneObject().GetComponentsInChildren<engine::SpriteRenderer>(false)) {
        if (!r->IsEnabled()) continue;  // OnCreate may run before the renderers are enabled
        // The label's own plate and signs are not the unit's body: counting them would lift the
        // label a little higher on every call.
        if (_label && r->GetTransform().IsChildOf(_label->GetTransform())) continue;
        // Takes the sprite as centred on its transform: a centre at 2 and a height of 1 give a top
        // of 2.5, and the label goes to 2.8.
        const float t = r->GetTransform().GetPosition().y + r->GetBounds().Size.y * 0.5f;
        if (t > top) top = t;
    }
    if (_label) _label->GetTransform().SetPosition({GetTransform().GetPosition().x, top + 0.3f, 0});
}

}  // namespace roomhop
