#pragma once
// A level played for real, headless: an engine over the shipped assets, an overlay with a game
// scene (the main camera with its LevelCamera, the level master with the shipped effects), a
// catalogue of two levels ("Case", then an empty "Rest") and the "Case" template each test writes
// from a few towers of hand-made rooms. The level master builds it through the progression, as
// in the game; the hero is dropped through its drag handler's events or the real pointer path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/core/LevelMaster.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/IAnalyticsSdk.h"
#include "game/tower/DragHandler.h"
#include "game/tower/PlayerController.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkCharacterPlayer.h"
#include "game/tower/TowerController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/LevelFixtureJson.h"
#include "tests/game/PlayedClips.h"
#include "tests/game/ProfileTestSupport.h"
#include "tests/game/RecordedEvents.h"

namespace roomhop::testing {

// The hero's events with the game time they left at.
using HeroEvent = RecordedEvent;
class HeroEventSdk : public RecordingEventSdk {
public:
    HeroEventSdk(std::vector<HeroEvent>& events, engine::Engine& engine)
        : RecordingEventSdk(events, &engine) {}
};

// Pieces of the "Case" template. Units are written inline (a body with a sprite and a sorting
// group, a label), so the cases hold exactly the powers, sexes and operations they name. "{P}"
// stands for the unit's own path from the level's root; Room fills it in.
namespace level {

inline std::string Unit(const std::string& name, const std::string& type, const std::string& fields) {
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type +
           R"(", "_sortingGroup": {"ref": "{P}/Body", "component": "SortingGroup"}, "_root": {"ref": "{P}/Body"}, )" +
           R"("_container": {"ref": "{P}/Body/Model"}, "_label": {"ref": "{P}/Label"}, )" +
           R"("_title": {"ref": "{P}/Label", "component": "TextLabel"}, )" + fields +
           R"(}], "children": [{"name": "Body", "components": [{"type": "SortingGroup", "order": 8}], "children": [)" +
           R"({"name": "Model"}, {"name": "Look", "components": [{"type": "SpriteRenderer", )" +
           R"("sprite": {"asset": "Game/Sprites/Effects/SexHeart"}}]}]}, )" +
           R"({"name": "Label", "position": [0, 2, 0], "components": [{"type": "TextLabel", "text": "0"}]}]})";
}
inline std::string Ai(const std::string& name, const std::string& sex, int level,
                      const std::string& kind = "Eur") {
    return Unit(name, "TowerChunkCharacterAi",
                R"("Type": ")" + kind + R"(", "Sex": ")" + sex + R"(", "Level": )" + std::to_string(level) +
                    R"(, "IsAutoCreateCharacter": true)");
}
inline std::string Item(const std::string& name, const std::string& operation, int level,
                        const std::string& type = "TowerChunkItem", const std::string& extra = "") {
    return Unit(name, type,
                R"("_operation": ")" + operation + R"(", "Level": )" + std::to_string(level) +
                    R"(, "_audioTake": "take_)" + name + R"(")" + extra);
}

// A room made by hand: its looks, its anchor and the units standing on it.
inline std::string Room(const std::string& path, const std::string& name,
                        const std::vector<std::string>& units, int maxPlace = 3) {
    const std::string self = path + "/" + name;
    std::string children;
    for (std::string u : units) {
        const std::string unitName = u.substr(10, u.find('"', 10) - 10);  // after {"name": "
        for (size_t at; (at = u.find("{P}")) != std::string::npos;)
            u.replace(at, 3, self + "/Place/" + unitName);
        children += (children.empty() ? "" : ", ") + u;
    }
    return R"({"name": ")" + name + R"(", "components": [{"type": "TowerChunk", "_maxPlace": )" +
           std::to_string(maxPlace) + R"(, "_place": {"ref": ")" + self + R"(/Place"}, "_usual": {"ref": ")" +
           self + R"(/Usual"}, "_highLight": {"ref": ")" + self + R"(/HighLight"}, "_select": {"ref": ")" +
           self + R"(/Select"}, "_roof": {"ref": ")" + self +
           R"(/Roof"}}, {"type": "SortingGroup"}], "children": [{"name": "Usual"}, )" +
           R"({"name": "HighLight", "active": false}, {"name": "Select", "active": false}, )" +
           R"({"name": "Roof", "active": false}, {"name": "Place", "position": [0, -0.9, 0], "children": [)" +
           children + "]}]}";
}

// A hand-made tower at world x `x`; rooms bottom first, each a list of unit nodes, laid out one
// floor (2.6) apart as the spawner's geometry puts them.
inline std::string Tower(int index, float x, const std::vector<std::vector<std::string>>& rooms) {
    const std::string name = "Tower" + std::to_string(index);
    std::string children;
    for (size_t i = 0; i < rooms.size(); ++i) {
        std::string room = Room(name + "/Rooms", "R" + std::to_string(i), rooms[i]);
        room.insert(room.find(',') + 1,
                    R"( "position": [0, )" + std::to_string(2.6 * (i + 0.5)) + R"(, 0],)");
        children += (i ? ", " : "") + room;
    }
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [{"type": "TowerSpawner", "_useRandom": false, "_sizeMax": 0, )" +
           R"("_spacing": 2.6, "_chunk": {"asset": "Game/Prefabs/Tower/TowerChunk"}, "_container": {"ref": ")" +
           name + R"(/Rooms"}}], "children": [)" + R"({"name": "Rooms", "children": [)" + children + "]}]}";
}

// The hero unit: a drag handler and a collider to grab it by, the stabilizer it hangs from
// while dragged.
inline std::string HeroUnit(int level) {
    return R"({"name": "Hero", "components": [{"type": "TowerChunkCharacterPlayer", "Level": )" +
           std::to_string(level) +
           R"(, "_root": {"ref": "Hero/Body"}, "_container": {"ref": "Hero/Body/Model"}, )"
           R"("_label": {"ref": "Hero/Label"}, "_title": {"ref": "Hero/Label", "component": "TextLabel"}, )"
           R"("stabilizer": {"ref": "Hero/Stabilizer"}, "stabilizerPivot": {"ref": "Hero/Stabilizer/Pivot"}, )"
           R"("_dragHandler": {"ref": "Hero", "component": "DragHandler"}}, {"type": "DragHandler"}, )"
           R"({"type": "BoxCollider", "center": [0, 1, 0], "size": [1.6, 2.4, 0.2]}], "children": [)"
           R"({"name": "Body", "children": [{"name": "Model"}]}, )"
           R"({"name": "Stabilizer", "active": false, "children": [{"name": "Pivot"}]}, )"
           R"({"name": "Label", "position": [0, 2.4, 0], "components": [{"type": "TextLabel", "text": "0"}]}]})";
}

struct Options {
    std::string Goal = "MakeAllCouples";
    bool PreventMoving = false;
    int HeroLevel = 10;
    std::string StartChunk;  // path of the start room; none: the first room
    std::string Extra;       // further root children (a boss)
};

inline std::string Case(const std::vector<std::string>& towers, const Options& o = {}) {
    std::string out = R"({"name": "Case", "components": [{"type": "LevelController"}], "children": [)";
    out += R"({"name": "World", "components": [{"type": "World", "_goal": ")" + o.Goal + R"("}]}, )";
    out += R"({"name": "Towers", "components": [{"type": "TowerController"}]}, )";
    for (const std::string& t : towers)
        out += t + ", ";
    out += HeroUnit(o.HeroLevel) + ", ";
    if (!o.Extra.empty()) out += o.Extra + ", ";
    out +=
        R"({"name": "Player", "components": [{"type": "PlayerController", "_preventMovingIfHorizontalNotClear": )";
    out += std::string(o.PreventMoving ? "true" : "false");
    if (!o.StartChunk.empty())
        out += R"(, "_startChunk": {"ref": ")" + o.StartChunk + R"(", "component": "TowerChunk"})";
    out += R"(, "_world": {"ref": "World", "component": "World"}, )";
    out += R"("_towerController": {"ref": "Towers", "component": "TowerController"}, )";
    out += R"("_character": {"ref": "Hero", "component": "TowerChunkCharacterPlayer"}, )";
    out += R"("_sexEffect": {"asset": "Game/Prefabs/Effects/SexEffect"}}]}]})";
    return out;
}

}  // namespace level

inline std::string RiggedModel(const std::string& name) {
    std::string rows;
    for (const char* key : {"Attack", "AttackEquip", "Love", "Cry", "GetGift", "Dragon"})
        rows += std::string(rows.empty() ? "" : ", ") + R"({"Key": ")" + key + R"(", "Animations": [")" +
                key + R"("], "ActionTime": )" + (std::string(key).rfind("Attack", 0) == 0 ? "0.3" : "0") +
                "}";
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "CharacterRiggedModel", "_equip": {"ref": "Live/Hand"}, )" +
           R"("_live": {"ref": "Live"}, "_death": {"ref": "Dead"}, "_animations": [)" + rows +
           R"(]}], "children": [{"name": "Live", "children": [{"name": "Hand"}, {"name": "Body", "components": [)" +
           R"({"type": "SpriteRenderer", "sprite": {"asset": "Game/Sprites/Characters/EurMale"}}]}]}, )" +
           R"({"name": "Dead", "active": false}]})";
}

class HeroFixture : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60;

    // Builds the engine and plays the "Case" level `levelJson` up to the end of its intro.
    // `hero` is the saved character id (empty: none chosen).
    void Start(const std::string& levelJson, const std::string& hero = "EurMale", bool waitIntro = true) {
        WriteFile(overlay.Path() / "Data/Levels.json",
                  R"({"Stages": [{"Number": 0, "Levels": [{"Id": "Case", "Number": 7, "Stage": 0, "Group": 1},
                       {"Id": "Rest", "Number": 8, "Stage": 0, "Group": 1}]}]})");
        WriteFile(overlay.Path() / "Game/Prefabs/Levels/Case.json", levelJson);
        WriteFile(overlay.Path() / "Game/Prefabs/Levels/Rest.json",
                  R"({"components": [{"type": "LevelController"}]})");
        for (const char* id : {"attack_1", "attack_2", "attack_3", "hero_scream", "scream_1", "scream_2",
                               "scream_3", "Sex", "close"})
            WriteFile(overlay.Path() / "Game/Audio" / (std::string(id) + ".sfx.json"),
                      R"({"duration": 0.1})");
        // Rigged stand-ins of the catalogue's models: an action moment 0.3 s into every blow, a
        // hand for equipment, and a finale made for the boss called "Dragon".
        for (const char* model : {"CharacterEurMale", "CharacterEurFemale", "CharacterAfrFemale"})
            WriteFile(overlay.Path() / "Game/Prefabs/Characters/3D" / (std::string(model) + ".json"),
                      RiggedModel(model));
        WriteFile(overlay.Path() / "HeroScene.json", LevelSceneJson(9.4));

        engine.reset();
        events.clear();
        fs::remove_all(data.Saves());
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()};
        engine = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(engine->GetRegistry());
        AnalyticsWrapper::Instance()->SetSdk(std::make_unique<HeroEventSdk>(events, *engine));
        if (!hero.empty()) GetProgress().SetCharacter(hero);
        const auto scene = engine->GetResources().Load<engine::Template>("HeroScene");
        ASSERT_NE(scene, nullptr);
        engine::Instantiate(engine->GetScene(), *scene);
        levelMaster = LevelMaster::Instance();
        ASSERT_NE(levelMaster, nullptr);
        // The master asks for the level in its second frame; the controller starts in the next.
        Frames(3);
        controller = engine->GetScene().FindFirstActive<PlayerController>();
        ASSERT_TRUE(controller) << "the Case level was not built";
        if (waitIntro) WaitIntro();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(Dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / Dt))); }
    double Now() const { return engine->GetTime().GameTime; }
    // Runs frames until `condition` holds or `limit` seconds passed; the game time it took.
    template <class F>
    double Until(F condition, float limit = 20) {
        const double start = Now();
        while (!condition() && Now() - start < limit)
            engine->Frame(Dt);
        EXPECT_TRUE(condition()) << "condition not met within " << limit << " s";
        return Now() - start;
    }
    // Plays until the intro pan is over and the first consume has let the hero go.
    void WaitIntro() {
        Until([&] { return CanDrag(); }, 30);
    }
    bool CanDrag() const { return !controller->IsIntro() && !controller->IsBusy(); }

    TowerChunkCharacterPlayer& Hero() const { return *controller->Hero(); }
    TowerController& Towers() const { return *engine->GetScene().FindFirstActive<TowerController>(); }
    // The room "R<floor>" of tower `tower`, as named in the template.
    TowerChunk* Room(int tower, int floor) const {
        engine::SceneObject* o = engine->GetScene().FindByPath("Case/Tower" + std::to_string(tower) +
                                                               "/Rooms/R" + std::to_string(floor));
        return o ? o->GetComponent<TowerChunk>() : nullptr;
    }
    engine::SceneObject* Find(const std::string& name) const {
        engine::SceneObject* found = nullptr;
        engine->GetScene().ForEachObject([&](engine::SceneObject& o) {
            if (!found && o.GetName() == name) found = &o;
        });
        return found;
    }
    // The i-th unit of a room (rooms rename their characters by sorting order).
    template <class T>
    T* UnitIn(int tower, int floor, size_t i = 0) const {
        TowerChunk* room = Room(tower, floor);
        return room && i < room->Units.size() ? dynamic_cast<T*>(room->Units[i].Get()) : nullptr;
    }

    // Waits until the hero may be dragged, then drops it on `room`.
    void DropWhenFree(TowerChunk* room) {
        Until([&] { return CanDrag(); });
        Drop(room);
    }
    // A drop through the hero's drag handler: press, the hero dragged over `room`, release.
    void Drop(TowerChunk* room) {
        ASSERT_NE(room, nullptr);
        DragHandler& drag = *Hero().DragHandler();
        drag.OnDragStartEvent.Raise();
        DragOver(room);
        drag.OnDragEndEvent.Raise();
    }
    void DragOver(TowerChunk* room) {
        const engine::Camera& camera = *engine::Camera::GetMain(engine->GetScene());
        const glm::vec3 target = room->GetTransform().GetPosition();
        // The handler sits on the hero; the hero keeps its offset to it, so aim the handler.
        DragHandler& drag = *Hero().DragHandler();
        const glm::vec3 offset = drag.GetTransform().GetPosition() - Hero().GetTransform().GetPosition();
        const glm::vec3 screen = camera.WorldToScreenPoint(target + offset);
        drag.OnDragEvent.Raise(glm::vec3(screen.x, screen.y, drag.GetTransform().GetPosition().z));
    }

    std::vector<std::string> Played() const { return PlayedClips(*engine); }
    size_t CountPlayed(const std::string& id) const {
        const auto played = Played();
        return static_cast<size_t>(std::count(played.begin(), played.end(), id));
    }
    // The game time of the first event of that name and, when set, that result; -1 when none.
    double EventTime(const std::string& name, const std::string& result = "") const {
        for (const HeroEvent& e : events) {
            if (e.Name != name) continue;
            if (result.empty()) return e.GameTime;
            for (const auto& [key, value] : e.Parameters)
                if (key == "Result" && value == result) return e.GameTime;
        }
        return -1;
    }

    Profile& GetProfile() const { return *GameMaster::Instance()->GetProfile(); }
    Progress& GetProgress() const { return GetProfile().GetProgress(); }

    TempDataFolder data;
    TempDataFolder overlay;
    engine::LogCapture log;
    std::vector<HeroEvent> events;
    std::unique_ptr<engine::Engine> engine;
    LevelMaster* levelMaster = nullptr;
    engine::Ref<PlayerController> controller;  // gone once a won level is replaced
};

}  // namespace roomhop::testing
