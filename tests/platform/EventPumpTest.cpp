// SDL events become engine input: the mouse and the first finger as one pointer in screen
// pixels from the bottom-left, keys by their symbol, app pause and quit notifications.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace roomhop::test {
namespace {

// Records app notifications, and the per-frame input flags as the frame sees them.
class AppProbe : public engine::Component {
public:
    // Notifications in order of arrival, never cleared, so a doubled one shows up as an extra
    // entry.
    std::vector<std::string> Calls;
    bool PointerUp = false;
    std::vector<engine::Input::Key> KeysDown, KeysUp;
    void OnAppPause(bool paused) override { Calls.push_back(paused ? "pause" : "resume"); }
    void OnAppQuit() override { Calls.push_back("quit"); }

protected:
    // Copies the flags while the frame runs, since they describe that one frame; tests read the
    // copies once Frame has returned. Clearing first means an empty list says nothing happened in
    // the latest frame.
    void OnFrame() override {
        const engine::Input& input = GetEngine().GetInput();
        PointerUp = input.GetPointerUp();
        KeysDown.clear();
        KeysUp.clear();
        // The recorded order is the order of this loop, not of arrival, and other keys are not
        // recorded. Expected lists must follow it.
        for (auto k : {engine::Input::Key::Q, engine::Input::Key::Escape, engine::Input::Key::Digit7}) {
            if (input.GetKeyDown(k)) KeysDown.push_back(k);
            if (input.GetKeyUp(k)) KeysUp.push_back(k);
        }
    }
};

class PlatformEventPump : public ::testing::Test {
protected:
    // The screen size is set before any event is handled, because the expected positions depend on
    // it: y is flipped against 1920 and finger positions are scaled by both sides.
    PlatformEventPump() {
        eng.GetScreen().Width = 1080;
        eng.GetScreen().Height = 1920;
        probe = &eng.GetScene().CreateObject("Probe").AddComponent<AppProbe>();
        Frame();  // the probe starts
    }

    // SDL_Event is a union, and motion and button events lay out their fields differently, so the
    // branch must match the type. `which` tells a real mouse from the one SDL makes up for
    // touches.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // Finger positions are fractions of the window from its top-left corner, not pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // Events handed to the pump are checked after a frame has run, so tests call this between
    // handling and expecting.
    void Frame() { eng.Frame(1.0f / 60); }

    engine::Engine eng{[] {
        engine::EngineSettings s;
        s.DataFolder = std::filesystem::temp_directory_path() / "roomhop-platform-tests";
        return s;
    }()};
    // Declared after `eng`, which it is built on: members are constructed in this order and
    // destroyed in reverse.
    engine::SdlEventPump pump{eng, nullptr};
    AppProbe* probe = nullptr;
};

TEST_F(PlatformEventPump, MouseIsThePointerInPixelsFromTheBottomLeft) {
    const engine::Input& input = eng.GetInput();
    // SDL counts y from the top, so 20 becomes 1920 - 20 = 1900.
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 20));
    Frame();
    EXPECT_TRUE(input.IsPointerPressed());
    EXPECT_EQ(input.GetPointerPosition(), glm::vec2(100, 1900));
    // Move and release fall in the same frame: the release must be seen and the position must
    // still be the new one, y = 1920 - 1900 = 20.
    pump.Handle(Mouse(SDL_MOUSEMOTION, 300, 1900));
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 300, 1900));
    Frame();
    EXPECT_FALSE(input.IsPointerPressed());
    EXPECT_TRUE(probe->PointerUp);
    EXPECT_EQ(input.GetPointerPosition(), glm::vec2(300, 20));
}

TEST_F(PlatformEventPump, FirstFingerDrivesThePointerAndOthersAreIgnored) {
    const engine::Input& input = eng.GetInput();
    // Half of 1080 is x = 540; a quarter of 1920 is 480 from the top, so y = 1440. The mouse copy
    // below names the same point and carries the touch id.
    pump.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 540, 480, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    pump.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                    // a second finger
    Frame();
    EXPECT_TRUE(input.IsPointerPressed());
    EXPECT_EQ(input.GetPointerPosition(), glm::vec2(540, 1440));
    pump.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    // The first finger still steers after the other has lifted: a quarter of 1080 is 270, and half
    // of 1920 is 960 from either end.
    pump.Handle(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    Frame();
    EXPECT_TRUE(input.IsPointerPressed()) << "the second finger's lift is not the pointer's";
    EXPECT_EQ(input.GetPointerPosition(), glm::vec2(270, 960));
    pump.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    Frame();
    EXPECT_FALSE(input.IsPointerPressed());
}

TEST_F(PlatformEventPump, KeysArriveBySymbolWithoutRepeats) {
    using K = engine::Input::Key;
    pump.Handle(Key(SDL_KEYDOWN, SDLK_q));
    Frame();
    EXPECT_EQ(probe->KeysDown, std::vector<K>{K::Q});
    pump.Handle(Key(SDL_KEYDOWN, SDLK_q, true));
    Frame();
    EXPECT_TRUE(probe->KeysDown.empty()) << "a repeat is no new press";
    // The repeat adds no press, yet the key still counts as held until its release.
    EXPECT_TRUE(eng.GetInput().GetKey(K::Q));
    pump.Handle(Key(SDL_KEYUP, SDLK_q));
    // The back button arrives as Escape and keypad 7 as the plain digit. Release and presses all
    // land in one frame.
    pump.Handle(Key(SDL_KEYDOWN, SDLK_AC_BACK));  // a phone's back button
    pump.Handle(Key(SDL_KEYDOWN, SDLK_KP_7));
    pump.Handle(Key(SDL_KEYDOWN, SDLK_F5));  // no meaning in the game
    Frame();
    EXPECT_EQ(probe->KeysUp, std::vector<K>{K::Q});
    EXPECT_EQ(probe->KeysDown, (std::vector<K>{K::Escape, K::Digit7}));
}

TEST_F(PlatformEventPump, BackgroundPausesAndQuitNotifiesOnce) {
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    // Sent twice, yet one "pause" is expected: a pause is reported on the change, not per event.
    pump.Handle(e);
    pump.Handle(e);
    e.type = SDL_APP_DIDENTERFOREGROUND;
    pump.Handle(e);
    // Quit and terminate both mean the end of the app, so the second adds no further "quit". No
    // frame runs in this test; the notifications arrive while Handle is running.
    e.type = SDL_QUIT;
    pump.Handle(e);
    e.type = SDL_APP_TERMINATING;
    pump.Handle(e);
    EXPECT_TRUE(pump.IsQuitting());
    EXPECT_EQ(probe->Calls, (std::vector<std::string>{"pause", "resume", "quit"}));
}

}  // namespace
}  // namespace roomhop::test
