/*
 * Turns queued pointer and key events into input state that holds for one frame. The Push methods
 * only append to the queue; ProcessEvents drains it, updating the pointer through Press, Move and
 * Release and the keys through three arrays indexed by key code, and then tells the observer.
 * Applied pointer events also go on to the router when one is set. EndFrame has to run between two
 * ProcessEvents calls, or the pressed and released flags of one frame would leak into the next.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr size_t kKeyCount = static_cast<size_t>(Input::Key::Count);

struct KeyNameEntry {
    std::string_view Name;
    Input::Key Code;
};

// Order matters where two names share a code: KeyName returns the first match, so Key::Enter reads
// back as "Enter", while "Return" is only accepted as input.
constexpr std::array<KeyNameEntry, 10> kNamedKeys{{{"Escape", Input::Key::Escape},
                                                   {"Space", Input::Key::Space},
                                                   {"Enter", Input::Key::Enter},
                                                   {"Backspace", Input::Key::Backspace},
                                                   {"Tab", Input::Key::Tab},
                                                   {"Left", Input::Key::Left},
                                                   {"Right", Input::Key::Right},
                                                   {"Up", Input::Key::Up},
                                                   {"Down", Input::Key::Down},
                                                   {"Return", Input::Key::Enter}}};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// One slot per key code, never resized later, so a code below Count is a valid index.
Input::Input() : _keyHeld(kKeyCount, 0), _keyDown(kKeyCount, 0), _keyUp(kKeyCount, 0) {}

void Input::PushPointerDown(float x, float y) {
    _queue.push_back({QueuedEvent::Kind::PointerDown, {x, y}, Key::None});
}
void Input::PushPointerMove(float x, float y) {
    _queue.push_back({QueuedEvent::Kind::PointerMove, {x, y}, Key::None});
}
void Input::PushPointerUp(float x, float y) {
    _queue.push_back({QueuedEvent::Kind::PointerUp, {x, y}, Key::None});
}
void Input::PushKeyDown(Key key) {
    // None and out-of-range codes are dropped here because ProcessEvents indexes the key arrays
    // without checking.
    if (key != Key::None && key < Key::Count) _queue.push_back({QueuedEvent::Kind::KeyDown, {}, key});
}
void Input::PushKeyUp(Key key) {
    if (key != Key::None && key < Key::Count) _queue.push_back({QueuedEvent::Kind::KeyUp, {}, key});
}

void Input::ProcessEvents() {
    // Only what was queued before this frame: an event pushed by a hook waits for the next one.
    for (size_t n = _queue.size(); n > 0 && !_queue.empty(); --n) {
        // Copied before the pop, which would leave a reference dangling.
        const QueuedEvent e = _queue.front();
        _queue.pop_front();
        const size_t k = static_cast<size_t>(e.KeyCode);
        switch (e.Type) {
            case QueuedEvent::Kind::PointerDown:
                Press(e.Position);
                break;
            case QueuedEvent::Kind::PointerMove:
                Move(e.Position);
                break;
            case QueuedEvent::Kind::PointerUp:
                Release(e.Position);
                break;
            case QueuedEvent::Kind::KeyDown:
                // A repeated KeyDown for a held key sets no new flag. A tap that goes down and up
                // within one frame ends with held 0 but both flags at 1, so GetKeyDown still
                // reports it.
                if (!_keyHeld[k]) _keyDown[k] = 1;
                _keyHeld[k] = 1;
                break;
            case QueuedEvent::Kind::KeyUp:
                if (_keyHeld[k]) _keyUp[k] = 1;
                _keyHeld[k] = 0;
                break;
        }
        if (_observer) _observer(e);
    }
}

// Clears only the one-frame flags; held keys, the pressed state and the position carry over.
void Input::EndFrame() {
    _downThisFrame = false;
    _upThisFrame = false;
    std::fill(_keyDown.begin(), _keyDown.end(), 0);
    std::fill(_keyUp.begin(), _keyUp.end(), 0);
}

bool Input::GetKey(Key key) const {
    return key < Key::Count && _keyHeld[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(Key key) const {
    return key < Key::Count && _keyDown[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(Key key) const {
    return key < Key::Count && _keyUp[static_cast<size_t>(key)];
}

void Input::Press(glm::vec2 p) {
    _position = p;
    if (_pressed) return;  // one pointer: a second press only moves it
    _pressed = true;
    _downThisFrame = true;
    // Called after the flags are set, so code reached through the router already sees the pointer
    // as pressed.
    if (_router) _router->Press(p);
}

void Input::Move(glm::vec2 p) {
    _position = p;
    if (_router) _router->Move(p, _pressed);
}

void Input::Release(glm::vec2 p) {
    _position = p;
    // A release with no press held raises no flag and is not forwarded to the router.
    if (!_pressed) return;
    _pressed = false;
    _upThisFrame = true;
    if (_router) _router->Release(p);
}

std::optional<Input::Key> Input::KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        // Relies on the enum listing letters, and likewise digits, without gaps: "c" becomes 'C',
        // offset 2 from 'A', giving Key::C.
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    }
    // Other single characters, and the empty name, also reach this table, match nothing and give
    // nullopt.
    for (const KeyNameEntry& k : kNamedKeys)
        if (EqualsNoCase(k.Name, name)) return k.Code;
    return std::nullopt;
}

// The views point into static storage, so they stay valid after the call.
std::string_view Input::KeyName(Key key) {
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view kDigits = "0123456789";
    if (key >= Key::A && key <= Key::Z)
        return kLetters.substr(static_cast<size_t>(key) - static_cast<size_t>(Key::A), 1);
    if (key >= Key::Digit0 && key <= Key::Digit9)
        return kDigits.substr(static_cast<size_t>(key) - static_cast<size_t>(Key::Digit0), 1);
    for (const KeyNameEntry& k : kNamedKeys)
        if (k.Code == key) return k.Name;
    // Reached for Key::None and out-of-range codes. KeyFromName does not accept "None", so this
    // result does not convert back.
    return "None";
}

}  // namespace engine
