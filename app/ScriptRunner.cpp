#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace roomhop {
namespace {

using Json = nlohmann::json;

bool IsPoint(const Json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() &&
           std::isfinite(v[0].get<double>()) && std::isfinite(v[1].get<double>());
}

// A pointer step names exactly one place: an object, a screen point or a world point.
std::string CheckPointerTarget(const ScriptStep& step) {
    int given = 0;
    for (const char* key : {"object", "screen", "world"})
        given += step.Args.contains(key) ? 1 : 0;
    if (given != 1) return "needs exactly one of \"object\", \"screen\" or \"world\"";
    if (step.Args.contains("object") &&
        (!step.Args["object"].is_string() || step.Args["object"].get<std::string>().empty()))
        return "\"object\" must be a path like \"Root/Child\"";
    for (const char* key : {"screen", "world"})
        if (step.Args.contains(key) && !IsPoint(step.Args[key]))
            return std::string("\"") + key + "\" must be [x, y]";
    return {};
}

std::string CheckFile(const ScriptStep& step) {
    if (!step.Args.contains("file") || !step.Args["file"].is_string() ||
        step.Args["file"].get<std::string>().empty())
        return "needs \"file\"";
    return {};
}

// Where an object is on the screen: the centre of an interface element's rectangle, else the
// centre of its collider (box, then 2D), else its position, seen by the main camera.
std::string ScreenPositionOf(engine::Engine& engine, const std::string& path, glm::vec2& screen) {
    engine::SceneObject* object = engine.GetScene().FindByPath(path);
    if (!object) return "no object at path \"" + path + "\"";
    if (!object->IsActiveInHierarchy()) return "object \"" + path + "\" is inactive";
    if (auto* rect = object->GetComponent<engine::RectTransform>()) {
        engine::Canvas::UpdateAllLayouts(engine.GetScene());
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
        if (engine::Canvas* canvas = rect->GetCanvas()) {
            screen = canvas->WorldToScreen(centre);
            return {};
        }
        screen = glm::vec2(centre);
        return {};
    }
    engine::Camera* camera = engine::Camera::GetMain(engine.GetScene());
    if (!camera) return "no main camera to find \"" + path + "\" on the screen";
    // A collider's centre is where a finger would aim; the pivot may sit at an edge (the feet).
    glm::vec3 world = object->GetTransform().GetPosition();
    if (auto* box = object->GetComponent<engine::BoxCollider>())
        world = object->GetTransform().TransformPoint(box->GetCenter());
    else if (auto* collider = object->GetComponent<engine::Collider2D>())
        world = object->GetTransform().TransformPoint(glm::vec3(collider->GetOffset(), 0));
    screen = glm::vec2(camera->WorldToScreenPoint(world));
    return {};
}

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
    const glm::vec3 world(a["world"][0].get<float>(), a["world"][1].get<float>(), 0);
    screen = glm::vec2(camera->WorldToScreenPoint(world));
    return {};
}

}  // namespace

std::string ScriptStep::Describe() const {
    return "step " + std::to_string(Number) + (Verb.empty() ? std::string() : " (" + Verb + ")");
}

ScriptRunner::ScriptRunner() {
    AddPointerVerbs();
    AddVerb(
        "key",
        [](const ScriptStep& step) -> std::string {
            if (!step.Args.contains("key") || !step.Args["key"].is_string()) return "needs \"key\"";
            if (!engine::Input::KeyFromName(step.Args["key"].get<std::string>()))
                return "unknown key \"" + step.Args["key"].get<std::string>() + "\"";
            return {};
        },
        [this](const ScriptStep& step, ScriptContext& context) -> std::string {
            const auto key = *engine::Input::KeyFromName(step.Args["key"].get<std::string>());
            context.Engine->GetInput().PushKeyDown(key);
            // Held for one frame, like a quick press of the key.
            _pendingReleases.push_back([&context, key] {
                context.Engine->GetInput().PushKeyUp(key);
                return std::string();
            });
            return {};
        });
    AddVerb("dump", CheckFile, [](const ScriptStep& step, ScriptContext& context) -> std::string {
        if (!context.Dump) return "state dumps are not available in this run";
        std::string error;
        return context.Dump(step.Args["file"].get<std::string>(), error) ? std::string() : error;
    });
    AddVerb("screenshot", CheckFile, [](const ScriptStep& step, ScriptContext& context) -> std::string {
        if (!context.Screenshot) return "screenshots are not available in this run";
        std::string error;
        return context.Screenshot(step.Args["file"].get<std::string>(), error) ? std::string() : error;
    });
}

void ScriptRunner::AddPointerVerbs() {
    using Push = void (engine::Input::*)(float, float);
    const std::pair<const char*, Push> single[] = {{"press", &engine::Input::PushPointerDown},
                                                   {"move", &engine::Input::PushPointerMove},
                                                   {"release", &engine::Input::PushPointerUp}};
    for (const auto& [verb, push] : single) {
        AddVerb(verb, CheckPointerTarget,
                [push](const ScriptStep& step, ScriptContext& context) -> std::string {
                    glm::vec2 screen;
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
        input.PushPointerMove(screen.x, screen.y);
        input.PushPointerDown(screen.x, screen.y);
        // The release comes a frame later, at the same place, as a finger would lift.
        _pendingReleases.push_back([&input, screen] {
            input.PushPointerUp(screen.x, screen.y);
            return std::string();
        });
        return {};
    });
}

void ScriptRunner::AddVerb(const std::string& verb, Checker check, Action run) {
    _verbs[verb] = Verb{std::move(check), std::move(run)};
}

bool ScriptRunner::Load(const std::filesystem::path& file, std::string& error) {
    _source = "script " + file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = _source + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json script = Json::parse(text.str(), nullptr, false);
    if (script.is_discarded()) {
        error = _source + ": not valid JSON";
        return false;
    }
    return Parse(script, error);
}

bool ScriptRunner::Parse(const nlohmann::json& script, std::string& error) {
    _steps.clear();
    _next = 0;
    _pendingReleases.clear();
    if (!script.is_array()) {
        error = _source + ": expected a list of steps";
        return false;
    }
    for (size_t i = 0; i < script.size(); ++i) {
        ScriptStep step;
        step.Number = static_cast<int>(i + 1);
        const Json& s = script[i];
        auto fail = [&](const std::string& why) {
            error = _source + ": " + step.Describe() + ": " + why;
            return false;
        };
        if (!s.is_object()) return fail("expected an object like {\"t\": 1, \"do\": \"tap\", ...}");
        if (s.contains("do") && s["do"].is_string()) step.Verb = s["do"].get<std::string>();
        if (!s.contains("t") || !s["t"].is_number()) return fail("needs a time \"t\" in seconds");
        step.Time = s["t"].get<double>();
        if (!std::isfinite(step.Time) || step.Time < 0) return fail("\"t\" must be zero or more seconds");
        if (step.Verb.empty()) return fail("needs a verb \"do\"");
        auto verb = _verbs.find(step.Verb);
        if (verb == _verbs.end()) return fail("unknown verb \"" + step.Verb + "\"");
        step.Args = s;
        if (verb->second.Check)
            if (std::string why = verb->second.Check(step); !why.empty()) return fail(why);
        _steps.push_back(std::move(step));
    }
    std::stable_sort(_steps.begin(), _steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.Time < b.Time; });
    return true;
}

bool ScriptRunner::UsesVerb(const std::string& verb) const {
    return std::any_of(_steps.begin(), _steps.end(), [&](const ScriptStep& s) { return s.Verb == verb; });
}

bool ScriptRunner::RunDue(double runTime, ScriptContext& context, std::string& error) {
    auto releases = std::move(_pendingReleases);
    _pendingReleases.clear();
    for (auto& release : releases)
        release();
    // A small tolerance: steps at t = k * dt must not slip a frame to rounding.
    while (_next < _steps.size() && _steps[_next].Time <= runTime + 1e-9) {
        const ScriptStep& step = _steps[_next++];
        const Verb& verb = _verbs.at(step.Verb);
        if (std::string why = verb.Run(step, context); !why.empty()) {
            error = _source + ": " + step.Describe() + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace roomhop
