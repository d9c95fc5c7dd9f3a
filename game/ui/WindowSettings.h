#pragma once
// The settings window: sound and vibration switches stored in the profile (SoundOn, VibroOn,
// true until first saved), a close button that only hides the window, and the build's version
// label, which switches developer mode on once it is tapped more than `_versionTapThreshold`
// times in one showing.
//
// The template binds the switches' value changes to OnClickSound and OnClickVibro, the close
// button to OnClickClose and the version label to OnClickVersion.
#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/WindowBase.h"

namespace roomhop {

class WindowSettings : public WindowBase {
public:
    static constexpr std::string_view TypeName = "WindowSettings";
    // The version of this build ("v" + it is shown on the label).
    static std::string_view BuildVersion();

    void OnShow(const WindowManager::WindowSettings& settings) override;
    void OnClickSound();
    void OnClickVibro();
    // The control switch has no effect yet.
    void OnClickToggleControl() {}
    void OnClickClose();
    void OnClickVersion();

    int32_t GetClickTimer() const { return _clickTimer; }

    static void DeclareFields(engine::FieldTable<WindowSettings>& f);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Transform> _root;
    engine::Ref<engine::Text> _ver;
    engine::Ref<engine::Toggle> _toggleControl;
    engine::Ref<engine::Toggle> _toggleSound;
    engine::Ref<engine::Toggle> _toggleVibro;
    int32_t _clickTimer = 0;
    int32_t _versionTapThreshold = 5;
};

}  // namespace roomhop
