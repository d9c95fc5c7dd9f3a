/*
 * Keeps one list of windows and one shared drawing order, and takes windows through show, close
 * and destroy. A show raises the order, then makes or reuses the window and notifies it; a close
 * notifies it, hides or destroys it, and wakes the last shown window left in the list. The list
 * follows creation while drawing follows the order numbers, so the two can disagree: closing goes
 * by the list, GetActiveWindow and IsCurrent by the numbers. Entries may have gone empty, so the
 * searches test each one before using it.
 */
#include "game/ui/WindowManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/EngineState.h"
#include "game/services/AudioManager.h"
#include "game/services/TimeManager.h"
#include "game/ui/WindowBase.h"

namespace roomhop {
namespace {

// The shared order belongs to the running engine, like the singletons' state: a fresh engine
// starts at 1 again.
struct SortingSlot {
    int32_t Value = 1;
};

int32_t& SortingValue() {
    return EngineState<SortingSlot>().Value;
}

bool IsShown(const WindowBase& w) {
    return w.GetSceneObject().IsActiveSelf();
}

}  // namespace

int32_t WindowManager::SortingOrder() {
    return SortingValue();
}

void WindowManager::SetSortingOrder(int32_t order) {
    SortingValue() = order;
}

void WindowManager::OnAwaken() {
    // The first window shown after this gets order 2, because ShowWindow raises the value before
    // handing it out.
    SetSortingOrder(1);
}

WindowBase* WindowManager::ShowWindow(WindowBase* existing, const std::string& templatePath,
                                      ClassTest isClass, const std::optional<WindowSettings>& given) {
    const WindowSettings settings = given.value_or(WindowSettings{});
    const int32_t order = SortingValue() += 1;
    WindowBase* window = existing;
    if (!window) {
        window = Create(templatePath, isClass);
        if (!window) return nullptr;
        window->SetSortingOrder(order);
        // Listed and given its order before OnShow, so code run from there already finds the
        // window in its final place.
        _windows.emplace_back(window);
        window->OnShow(settings);
    } else {
        engine::SceneObject& object = window->GetSceneObject();
        // The largest index asks for the last place among the siblings, so a reused window moves
        // in front of those created after it.
        object.SetSiblingIndex(std::numeric_limits<int>::max());
        window->SetSortingOrder(order);
        // A window already on screen is only told that it is current; OnShow is kept for the step
        // from hidden to shown, after the object is active.
        if (IsShown(*window)) {
            window->OnBecameCurrent();
        } else {
            object.SetActive(true);
            window->OnShow(settings);
        }
    }
    // Only switches the pause on: showing a window without Pause over a pausing one leaves the
    // game paused.
    if (settings.Pause) SetPause(true);
    return window;
}

WindowBase* WindowManager::Create(const std::string& templatePath, ClassTest isClass) {
    const auto prototype = GetEngine().GetResources().Load<engine::Template>(templatePath);
    if (!prototype) {
        engine::Log::Error("Window template missing: " + templatePath);
        return nullptr;
    }
    engine::SceneObject& copy =
        engine::Instantiate(*GetScene(), *prototype, engine::Placement::Under(GetSceneObject()));
    WindowBase* window = copy.GetComponent<WindowBase>();
    // The class can be tested only on a live copy, so a copy that fails the test has to be
    // destroyed again.
    if (!window || !isClass(*window)) {
        engine::Log::Error("Window template " + templatePath + " has no window of its class on its root");
        GetScene()->Destroy(copy);
        return nullptr;
    }
    return window;
}

void WindowManager::Close(WindowBase* windowBase, bool withDestroy, bool withSound) {
    // Tested before CloseWindow, which hides or removes the window and so changes the answer. With
    // A created first at order 2 and B at 3, closing B brings the shared order to 2, while closing
    // A leaves it at 3.
    if (WindowBase* last = LastActive(); last && last == windowBase) SortingValue() -= 1;
    CloseWindow(windowBase, withDestroy, withSound);
}

void WindowManager::CloseOfClass(ClassTest isClass, bool withDestroy, bool withSound) {
    if (WindowBase* last = LastActive(); last && isClass(*last)) {
        SortingValue() -= 1;
        CloseWindow(last, withDestroy, withSound);
        return;
    }
    // This fallback can reach a hidden window or none at all, and the shared order stays as it is.
    CloseWindow(FirstOfClass(isClass), withDestroy, withSound);
}

void WindowManager::CloseWindow(WindowBase* window, bool withDestroy, bool withSound) {
    // A window already closing is left alone, so its sound and OnClose do not run twice.
    if (!window || window->IsClosing()) return;
    // Lifted first, because the loop below may ask for it again: with two pausing windows, closing
    // one ends with the game paused for the other.
    if (window->GetSettings().Pause) SetPause(false);
    if (withSound)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot("close");
    window->OnClose();
    engine::SceneObject& object = window->GetSceneObject();
    if (withDestroy) {
        // Destruction waits for the end of the frame, so the window leaves the list now; otherwise
        // later searches could still return it.
        std::erase_if(_windows, [window](const engine::Ref<WindowBase>& w) { return w.Get() == window; });
        GetScene()->Destroy(object);
    } else {
        object.SetActive(false);
    }
    for (auto it = _windows.rbegin(); it != _windows.rend(); ++it) {
        WindowBase* top = it->Get();
        if (!top || !IsShown(*top) || top->IsClosing()) continue;
        if (top->GetSettings().Pause) SetPause(true);
        top->OnBecameCurrent();
        // Only one window is woken. Stopping here also means the iterator is not used again after
        // OnBecameCurrent, which may itself change the list.
        break;
    }
}

// Hidden windows count too, which is how Show finds one to reuse.
WindowBase* WindowManager::FirstOfClass(ClassTest isClass) const {
    for (const auto& w : _windows)
        if (w && isClass(*w)) return w.Get();
    return nullptr;
}

WindowBase* WindowManager::FirstActiveOfClass(ClassTest isClass) const {
    for (const auto& w : _windows)
        if (w && IsShown(*w) && isClass(*w)) return w.Get();
    return nullptr;
}

WindowBase* WindowManager::LastActive() const {
    for (auto it = _windows.rbegin(); it != _windows.rend(); ++it)
        if (*it && IsShown(**it)) return it->Get();
    return nullptr;
}

WindowBase* WindowManager::GetActiveWindow() const {
    WindowBase* best = nullptr;
    for (const auto& w : _windows)
        if (w && IsShown(*w) && (!best || w->GetSortingOrder() > best->GetSortingOrder())) best = w.Get();
    return best;
}

std::vector<WindowBase*> WindowManager::GetAllWindowsWithLayerMore(int32_t layer) const {
    std::vector<WindowBase*> out;
    for (const auto& w : _windows)
        if (w && IsShown(*w) && w->GetSortingOrder() > layer) out.push_back(w.Get());
    return out;
}

bool WindowManager::IsCurrent(const WindowBase& window) const {
    // A tie counts against both: two shown windows at order 3 are neither of them current. The
    // window asked about is not itself tested for being shown.
    for (const auto& w : _windows)
        if (w && w.Get() != &window && IsShown(*w) && w->GetSortingOrder() >= window.GetSortingOrder())
            return false;
    return true;
}

void WindowManager::Clear() {
    // Gathered first, since erasing from the list while walking it would invalidate the loop.
    std::vector<WindowBase*> doomed;
    for (const auto& w : _windows) {
        if (!w) continue;
        const engine::SceneObject& object = w->GetSceneObject();
        if (!object.CompareTag(AboveAllTag) && !object.CompareTag(SystemTag)) doomed.push_back(w.Get());
    }
    for (WindowBase* window : doomed) {
        std::erase_if(_windows, [window](const engine::Ref<WindowBase>& w) { return w.Get() == window; });
        GetScene()->Destroy(window->GetSceneObject());
    }
    // Surviving windows keep the orders they had, while the next one shown gets 2.
    SetSortingOrder(1);
}

void WindowManager::SetPause(bool pause) {
    if (TimeManager* time = TimeManager::Instance()) time->SetPause(pause);
}

}  // namespace roomhop
