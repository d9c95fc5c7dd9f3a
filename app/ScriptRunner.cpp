/*
 * Plays a JSON list of timed steps into the engine as input. The constructor fills a table that
 * gives each verb a checker and an action; Parse looks every step up there, runs its checker and
 * sorts the steps by time, so verbs must be registered before a script is parsed. RunDue is then
 * called with the advancing run time and runs the steps that have come due. The actions read their
 * arguments without testing them again, relying on the checkers. A tap or a key press leaves its
 * release in a shared list, which the next RunDue call empties before it runs any step.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>

#include "app/OutputFile.h"
#include "app/RunOptions.h"
#include "engine/input/Input.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace roomhop {
namespace {

using Json = nlohmann::json;

static_assert(ScriptRunner::MaxTime == RunOptions::kMaxSeconds, "a step may come as late as a run may last");

// A name from the script, quoted for a message: escaped and cut short, so the message stays one
// short line whatever the script holds.
std::string Quoted(const std::string& text) {
    return engine::JsonText::Preview(Json(text), 60);
}

// Screen pixels or world units; far beyond any screen or level, and safe to compute with as floats.
constexpr double kMaxCoordinate = 1e6;

// The order of the tests matters: the elements are read only once v is known to be an array of
// two, since indexing a const Json past its end is undefined.
bool IsPoint(const Json& v) {
    auto coordinate = [](const Json& c) {
        return c.is_number() && std::abs(c.get<double>()) <= kMaxCoordinate;  // NaN fails too
    };
    return v.is_array() && v.size() == 2 && coordinate(v[0]) && coordinate(v[1]);
}

// A pointer step names exactly one place: an object, a screen point or a world point.
std::string CheckPointerTarget(const ScriptStep& step) {
    int given = 0;
    for (const char* key : {"object", "screen", "world"})
        given += step.Args.contains(key) ? 1 : 0;
    // ResolvePointer depends on this count: it tries "object", then "screen", and takes "world"
    // for granted after that. A step with both "object" and "world" counts 2 and is refused.
    if (given != 1) return "needs exactly one of \"object\", \"screen\" or \"world\"";
    // Presence is tested before the value is read, because operator[] with an absent key is
    // undefined on a const Json.
    if (step.Args.contains("object") &&
        (!step.Args["object"].is_string() || step.Args["object"].get<std::string>().empty()))
        return "\"object\" must be a path like \"Root/Child\"";
    for (const char* key : {"screen", "world"})
        if (step.Args.contains(key) && !IsPoint(step.Args[key]))
            return std::string("\"") + key + "\" must be [x, y], each within +-1000000";
    return {};
}

std::string CheckKey(const ScriptStep& step) {
    if (!step.Args.contains("key") || !step.Args["key"].is_string()) return "needs \"key\"";
    // The key verbs dereference KeyFromName's result without a test, so a name it does not know
    // has to be stopped here, at load.
    if (!engine::Input::KeyFromName(step.Args["key"].get<std::string>()))
        return "unknown key " + Quoted(step.Args["key"].get<std::string>());
    return {};
}

// Judges only the JSON, a string that is not empty; the path itself is not looked at.
std::string CheckFile(const ScriptStep& step) {
    if (!step.Args.contains("file") || !step.Args["file"].is_string() ||
        step.Args["file"].get<std::string>().empty())
        return "needs \"file\"";
    return {};
}

// The rule --screenshot follows too.
std::string CheckScreenshotFile(const ScriptStep& step) {
    // Has to come first: it makes sure that "file" is a string before the next line reads it as
    // one.
    if (std::string why = CheckFile(step); !why.empty()) return why;
    return OutputFile::CheckScreenshotName(step.Args["file"].get<std::string>());
}

// Where an object is on the screen: the centre of an interface element's rectangle, else the
// centre of its collider (box, then 2D), else its position, seen by the main camera.
std::string ScreenPositionOf(engine::Engine& engine, const std::string& path, glm::vec2& screen) {
    // Returns "" and fills screen on success, else the reason, with screen left as it was. The
    // path is looked up when the step runs, so it may name an object that did not exist when the
    // script was loaded.
    engine::SceneObject* object = engine.GetScene().FindByPath(path);
    if (!object) return "no object at path " + Quoted(path);
    if (!object->IsActiveInHierarchy()) return "object " + Quoted(path) + " is inactive";
    if (auto* rect = object->GetComponent<engine::RectTransform>()) {
        engine.EnsureInterfaceLaidOut();  // the last frame's layout, unless out of date (a new screen)
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are taken as opposite ones, so their midpoint is the centre even of a
        // rotated rectangle: (100, 200) and (300, 260) give (200, 230).
        const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
        if (engine::Canvas* canvas = rect->GetCanvas()) {
            screen = canvas->WorldToScreen(centre);
            return {};
        }
        // Without a canvas there is nothing to convert with, and the corner coordinates are used
        // as screen pixels directly.
        screen = glm::vec2(centre);
        return {};
    }
    engine::Camera* camera = engine::Camera::GetMain(engine.GetScene());
    if (!camera) return "no main camera to find " + Quoted(path) + " on the screen";
    // A collider's centre is where a finger would aim; the pivot may sit at an edge (the feet).
    glm::vec3 world = object->GetTransform().GetPosition();
    // The collider's centre is local to the object, so TransformPoint applies its position,
    // rotation and scale. A centre of (0, 1, 0) on an unrotated, unscaled object at (3, 2, 0)
    // gives (3, 3, 0).
    if (auto* box = object->GetComponent<engine::BoxCollider>())
        world = object->GetTransform().TransformPoint(box->GetCenter());
    else if (auto* collider = object->GetComponent<engine::Collider2D>())
        world = object->GetTransform().TransformPoint(glm::vec3(collider->GetOffset(), 0));
    screen = glm::vec2(camera->WorldToScreenPoint(world));
    return {};
}

// Works out the place at the moment the step runs, so a moving object is met where it is now. The
// main camera is needed only for world points and for objects that are not interface elements.
std::string ResolvePointer(const ScriptStep& step, ScriptContext& context, glm::vec2& screen) {
    engine::Engine& engine = *context.Engine;
    const Json& a = step.Args;
    if (a.contains("object")) return ScreenPositionOf(engine, a["object"].get<std::string>(), screen);
    if (a.contains("screen")) {
        screen = {a["screen"][0].get<float>(), a["screen"][1].get<float>()};
        return {};
    }
    engine::Camera* camera = engine::Camera::GetMain(engine.GetScene());
    if (!camera) return "no main camera for a world point";
    // A script gives two coordinates only, so world points lie in the plane z = 0.
    const glm::vec3 world(a["world"][0].get<float>(), a["world"][1].get<float>(), 0);
    screen = glm::vec2(camera->WorldToScreenPoint(world));
    return {};
}

}  // namespace

// Gives "step 3 (tap)", or just "step 3" while no verb is known. A verb that is long, or holds
// spaces, quotes, brackets or characters outside ASCII, goes through Quoted, so that it cannot
// blur the message around it.
std::string ScriptStep::Describe() const {
    const bool plain = Verb.size() <= 40 && std::all_of(Verb.begin(), Verb.end(), [](char c) {
                           return c > ' ' && c < 127 && c != '"' && c != '(' && c != ')';
                       });
    const std::string verb = plain ? Verb : Quoted(Verb);
    return "step " + std::to_string(Number) + (Verb.empty() ? std::string() : " (" + verb + ")");
}

ScriptRunner::ScriptRunner() {
    AddPointerVerbs();
    AddVerb("key", CheckKey, [this](const ScriptStep& step, ScriptContext& context) -> std::string {
        const auto key = *engine::Input::KeyFromName(step.Args["key"].get<std::string>());
        // Only the press goes in now; the release waits in _pendingReleases for the next RunDue
        // call.
        context.Engine->GetInput().PushKeyDown(key);
        // Held for one frame, like a quick press of the key.
        _pendingReleases.push_back([&context, key] {
            // This runs in a later RunDue call but uses the context of the call that queued it, so
            // the caller must keep that same ScriptContext alive between calls.
            context.Engine->GetInput().PushKeyUp(key);
            return std::string();
        });
        return {};
    });
    // A key held across frames, as a recording writes it.
    for (const bool down : {true, false}) {
        // Unlike "key", neither verb queues anything: a key pressed by "keydown" gets no release
        // from here until the script has a "keyup" for it.
        AddVerb(down ? "keydown" : "keyup", CheckKey, [down](const ScriptStep& step, ScriptContext& context) {
            const auto key = *engine::Input::KeyFromName(step.Args["key"].get<std::string>());
            if (down)
                context.Engine->GetInput().PushKeyDown(key);
            else
                context.Engine->GetInput().PushKeyUp(key);
            return std::string();
        });
    }
    AddVerb("dump", CheckFile, [](const ScriptStep& step, ScriptContext& context) -> std::string {
        if (!context.Dump) return "state dumps are not available in this run";
        std::string error;
        // A Dump that returns false must also fill error, because RunDue takes an empty text for
        // success. The screenshot verb below has the same contract.
        return context.Dump(step.Args["file"].get<std::string>(), error) ? std::string() : error;
    });
    AddVerb(
        "screenshot", CheckScreenshotFile, [](const ScriptStep& step, ScriptContext& context) -> std::string {
            if (!context.Screenshot) return "screenshots are not available in this run";
            std::string error;
            return context.Screenshot(step.Args["file"].get<std::string>(), error) ? std::string() : error;
        });
}

void ScriptRunner::AddPointerVerbs() {
    using Push = void (engine::Input::*)(float, float);
    // The three verbs differ only in the Input method they call, so one action is registered for
    // each with that method captured.
    const std::pair<const char*, Push> single[] = {{"press", &engine::Input::PushPointerDown},
                                                   {"move", &engine::Input::PushPointerMove},
                                                   {"release", &engine::Input::PushPointerUp}};
    for (const auto& [verb, method] : single) {
        // A copy to capture: clang before 16 cannot capture a structured binding.
        const Push push = method;
        AddVerb(verb, CheckPointerTarget,
                [push](const ScriptStep& step, ScriptContext& context) -> std::string {
                    glm::vec2 screen;
                    // A target that cannot be found ends the step before any input is pushed.
                    if (std::string error = ResolvePointer(step, context, screen); !error.empty())
                        return error;
                    (context.Engine->GetInput().*push)(screen.x, screen.y);
                    return {};
                });
    }
    AddVerb("tap", CheckPointerTarget, [this](const ScriptStep& step, ScriptContext& context) -> std::string {
        glm::vec2 screen;
        if (std::string error = ResolvePointer(step, context, screen); !error.empty()) return error;
        engine::Input& input = context.Engine->GetInput();
        // The pointer is moved to the place first, so the press does not arrive at a spot the
        // pointer has not reached.
        input.PushPointerMove(screen.x, screen.y);
        input.PushPointerDown(screen.x, screen.y);
        // The release comes a frame later, at the same place, as a finger would lift.
        _pendingReleases.push_back([&input, screen] {
            // The position is a captured copy: the object is not looked up again, so the release
            // lands on the same pixel even if the object has moved or gone since the press.
            input.PushPointerUp(screen.x, screen.y);
            return std::string();
        });
        return {};
    });
}

// Registering a name again replaces the earlier verb. An empty check means that the arguments are
// not examined, but run must be callable, since RunDue calls it without a test.
void ScriptRunner::AddVerb(const std::string& verb, Checker check, Action run) {
    _verbs[verb] = Verb{std::move(check), std::move(run)};
}

bool ScriptRunner::Load(const std::filesystem::path& file, std::string& error) {
    // Every load and step message starts with this text, so it is set before anything can fail.
    _source = "script " + file.string();
    // Done before the file is examined, so a failed load does not leave the steps of an earlier
    // script to be played.
    _steps.clear();
    std::error_code ec;
    // Read whole before the first frame: a FIFO or a device would never end.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = _source + ": not a regular file";
        return false;
    }
    // Catches a file that is too large before it is read, with a message that states the limit. If
    // the size cannot be found out, ec is set and the decision is left to Read, which gets the
    // same limit.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > MaxBytes) {
        error = _source + ": larger than " + std::to_string(MaxBytes) + " bytes, the most a script may hold";
        return false;
    }
    std::string why;
    const std::optional<std::string> text = engine::AtomicFile::Read(file, &why, MaxBytes);
    if (!text) {
        error = _source + ": " + why;
        return false;
    }
    return ParseText(*text, error);
}

bool ScriptRunner::ParseText(std::string_view text, std::string& error) {
    std::string why;
    const std::optional<Json> script = engine::JsonText::Parse(text, why);
    if (!script) {
        // Parse, which otherwise does the clearing, is not reached on this path.
        _steps.clear();
        // The parser's message quotes what it read last, which may be a whole long string.
        constexpr size_t kLongest = 160;
        if (why.size() > kLongest) why = why.substr(0, kLongest) + "...";
        error = _source + ": not valid JSON: " + why;
        return false;
    }
    return Parse(*script, error);
}

bool ScriptRunner::Parse(const nlohmann::json& script, std::string& error) {
    // Starts over completely, so one runner can take several scripts in turn: the position goes
    // back to the first step and releases still waiting are dropped.
    _steps.clear();
    _next = 0;
    _pendingReleases.clear();
    if (!script.is_array()) {
        error = _source + ": expected a list of steps";
        return false;
    }
    if (script.size() > MaxSteps) {
        error = _source + ": " + std::to_string(script.size()) + " steps, more than the " +
                std::to_string(MaxSteps) + " a script may hold";
        return false;
    }
    for (size_t i = 0; i < script.size(); ++i) {
        ScriptStep step;
        // Counted from 1 in the order of the list and fixed before the sort, so messages point to
        // the step's place in the script, not to its turn in time.
        step.Number = static_cast<int>(i + 1);
        const Json& s = script[i];
        // Holds step by reference, so the message names the verb as soon as it has been read.
        auto fail = [&](const std::string& why) {
            error = _source + ": " + step.Describe() + ": " + why;
            _steps.clear();  // nothing of a bad script runs
            return false;
        };
        if (!s.is_object()) return fail("expected an object like {\"t\": 1, \"do\": \"tap\", ...}");
        // Read ahead of the time, so a complaint about "t" can already name the verb. A "do" that
        // is not a string leaves Verb empty and is refused further down.
        if (s.contains("do") && s["do"].is_string()) step.Verb = s["do"].get<std::string>();
        if (!s.contains("t") || !s["t"].is_number()) return fail("needs a time \"t\" in seconds");
        step.Time = s["t"].get<double>();
        // NaN needs the isfinite test: it compares false with everything, so it would pass both
        // limits and then upset the sort, which needs a consistent order.
        if (!std::isfinite(step.Time) || step.Time < 0) return fail("\"t\" must be zero or more seconds");
        // Later than any run may last: the step could never come.
        if (step.Time > MaxTime)
            return fail("\"t\" must be at most " + std::to_string(static_cast<int>(MaxTime)) +
                        " seconds (a day of run time)");
        if (step.Verb.empty()) return fail("needs a verb \"do\"");
        auto verb = _verbs.find(step.Verb);
        if (verb == _verbs.end()) return fail("unknown verb " + Quoted(step.Verb));
        // Args is the whole step object, "t" and "do" included, and must be set before the checker
        // reads it.
        step.Args = s;
        if (verb->second.Check)
            if (std::string why = verb->second.Check(step); !why.empty()) return fail(why);
        _steps.push_back(std::move(step));
    }
    // Steps may be written in any order. The sort is stable because steps with equal times must
    // keep their written order: a press and a release both at t = 1 would otherwise be free to
    // swap.
    std::stable_sort(_steps.begin(), _steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.Time < b.Time; });
    return true;
}

// Looks at all loaded steps, those already played included; after a failed load there are none and
// the answer is false.
bool ScriptRunner::UsesVerb(const std::string& verb) const {
    return std::any_of(_steps.begin(), _steps.end(), [&](const ScriptStep& s) { return s.Verb == verb; });
}

bool ScriptRunner::RunDue(double runTime, ScriptContext& context, std::string& error) {
    // The list is taken out before anything runs, so a release queued by a step of this call lands
    // in the emptied member and waits for the next call. That gap is what holds a tap or a key
    // down for a frame.
    auto releases = std::move(_pendingReleases);
    _pendingReleases.clear();
    // Releases go before the due steps, so with taps in two successive calls the first is lifted
    // before the second presses.
    for (auto& release : releases)
        release();
    // A small tolerance: steps at t = k * dt must not slip a frame to rounding.
    while (_next < _steps.size() && _steps[_next].Time <= runTime + 1e-9) {
        // Advanced before the step runs, so a failing step is not tried again by a later call. The
        // reference points into _steps, so an action must not load another script into this
        // runner.
        const ScriptStep& step = _steps[_next++];
        // The lookup finds its verb because Parse lets only registered names through.
        const Verb& verb = _verbs.at(step.Verb);
        // The first failure ends the call, and steps that were due after it stay unplayed.
        // Otherwise one call may run several steps: if run time goes from 0.5 to 1.0, those at 0.6
        // and 0.9 both run now, in that order.
        if (std::string why = verb.Run(step, context); !why.empty()) {
            error = _source + ": " + step.Describe() + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace roomhop
