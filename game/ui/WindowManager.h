#pragma once
// The one owner of the game's windows. Show<T> makes a window from the template
// "Game/Prefabs/Windows/<T::TypeName>" the first time its class is shown, as a child of the
// manager's object (so windows live across scene loads with it), and keeps it in one list in
// creation order. Every show raises the shared SortingOrder and gives it to the window shown, so
// later windows draw over earlier ones; closing the last active entry of the list lowers it.
// Windows shown with Pause pause the game (TimeManager.SetPause) until they close; after any
// close the window left on top is paused for again, if it asks, and told it is current again.
//
// A window class states its template name like a singleton does:
//     class WindowNewKid : public WindowBase {
//     public:
//         static constexpr std::string_view TypeName = "WindowNewKid";
//     };
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Manager.h"

namespace roomhop {

class WindowBase;

template <class T>
concept WindowType = requires {
    { T::TypeName } -> std::convertible_to<std::string_view>;
};

class WindowManager : public Manager<WindowManager> {
public:
    static constexpr std::string_view TypeName = "WindowManager";
    // Windows with either tag on their root survive Clear.
    static constexpr std::string_view AboveAllTag = "UiWindowAboveAll";
    static constexpr std::string_view SystemTag = "UiWindowSystem";

    // How a window is shown; no settings means both false.
    struct WindowSettings {
        bool Pause = false;  // pause the game while the window is open
        bool Sound = false;  // carried with the window; nothing reads it

        template <class Table>
        static void DeclareFields(Table& f) {
            f.Field("Pause", &WindowSettings::Pause).Field("Sound", &WindowSettings::Sound);
        }
    };

    // The drawing order given to the most recently shown window; 1 when nothing was shown (per
    // engine: a fresh engine starts over).
    static int32_t SortingOrder();
    static void SetSortingOrder(int32_t order);

    // The T window, made from its template the first time; null (after one error line) when the
    // template is missing or its root carries no T.
    template <WindowType T>
    T* Show(std::optional<WindowSettings> settings = std::nullopt) {
        return static_cast<T*>(ShowWindow(FirstOfClass(IsA<T>), TemplatePath<T>(), IsA<T>, settings));
    }
    // The same for a given window; null means: make a new one from T's template. A given window
    // not in the list stays out of it.
    template <WindowType T>
    T* Show(T* window, std::optional<WindowSettings> settings = std::nullopt) {
        return static_cast<T*>(ShowWindow(window, TemplatePath<T>(), IsA<T>, settings));
    }

    // withDestroy: out of the list and destroyed at the end of the frame; else only hidden, and
    // the next Show reuses it. withSound plays "close".
    void Close(WindowBase* windowBase, bool withDestroy, bool withSound);
    // The last active window if it is a T, else the first T in the list, open or not.
    template <WindowType T>
    void Close(bool withDestroy, bool withSound) {
        CloseOfClass(IsA<T>, withDestroy, withSound);
    }

    template <WindowType T>
    bool IsOpen() const {
        return Get<T>() != nullptr;
    }
    template <WindowType T>
    bool IsClosed() const {
        return !IsOpen<T>();
    }
    // The first active T in the list.
    template <WindowType T>
    T* Get() const {
        return static_cast<T*>(FirstActiveOfClass(IsA<T>));
    }
    // The active window with the highest order (the earliest in the list among equals).
    WindowBase* GetActiveWindow() const;
    // Active windows with an order above `layer`, in list order.
    std::vector<WindowBase*> GetAllWindowsWithLayerMore(int32_t layer) const;
    // No other active window has an order equal to or above this one's.
    bool IsCurrent(const WindowBase& window) const;
    // Destroys every window not tagged AboveAll or System (no closing steps) and puts the order
    // back to 1.
    void Clear();

    // Every window made and not destroyed, in creation order (entries may have died since).
    const std::vector<engine::Ref<WindowBase>>& GetWindows() const { return _windows; }

protected:
    void OnAwaken() override;

private:
    using ClassTest = bool (*)(const WindowBase&);

    template <class T>
    static bool IsA(const WindowBase& w) {
        return dynamic_cast<const T*>(&w) != nullptr;
    }
    template <class T>
    static std::string TemplatePath() {
        return std::string(Paths::WindowsFolder) + std::string(T::TypeName);
    }

    WindowBase* ShowWindow(WindowBase* existing, const std::string& templatePath, ClassTest isClass,
                           const std::optional<WindowSettings>& settings);
    WindowBase* Create(const std::string& templatePath, ClassTest isClass);
    void CloseOfClass(ClassTest isClass, bool withDestroy, bool withSound);
    void CloseWindow(WindowBase* window, bool withDestroy, bool withSound);
    WindowBase* FirstOfClass(ClassTest isClass) const;
    WindowBase* FirstActiveOfClass(ClassTest isClass) const;
    WindowBase* LastActive() const;
    static void SetPause(bool pause);

    std::vector<engine::Ref<WindowBase>> _windows;
};

}  // namespace roomhop
