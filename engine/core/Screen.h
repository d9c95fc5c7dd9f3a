#pragma once
// What the game knows of the display. The platform backend keeps it up to date; headless runs
// keep the reference portrait size unless told otherwise.

namespace engine {

enum class ScreenOrientation { Portrait = 0, PortraitUpsideDown = 1, LandscapeLeft = 2, LandscapeRight = 3 };

struct Screen {
    int Width = 1080;
    int Height = 1920;
    float Dpi = 160;
    ScreenOrientation Orientation = ScreenOrientation::Portrait;
    bool AutoRotateToLandscape = true;  // the game switches it off at start-up
    int TargetFrameRate = -1;           // -1: the platform's default
    bool IsPortrait() const { return Height >= Width; }
};

}  // namespace engine
