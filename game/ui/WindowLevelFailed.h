#pragma once
// Shown by the level flow when the hero dies. Init takes the action that retries the level and
// plays the losing sounds; the window's one button (OnClickNext) runs that action just before the
// window closes for good.
#include <functional>
#include <string_view>

#include "game/ui/WindowBase.h"

namespace roomhop {

class WindowLevelFailed : public WindowBase {
public:
    static constexpr std::string_view TypeName = "WindowLevelFailed";

    // `pu` may be empty: the button then only closes the window.
    void Init(std::function<void()> pu);
    // "ButtonClick", the action, then closed and destroyed with the "close" sound.
    void OnClickNext();

private:
    std::function<void()> _onClose;
};

}  // namespace roomhop
