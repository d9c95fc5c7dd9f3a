#pragma once
// Shared by the room, tower and unit tests: an engine over the shipped assets with small fixture
// templates laid over them (a bare room, a character-like unit, items, a stand-in hero), a game
// master, and a quiet level master holding a marker object as its wall effect.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkItem.h"
#include "game/tower/TowerChunkUnit.h"
#include "tests/game/ProfileTestSupport.h"

namespace roomhop::testing {

// Stands in for the hero: the rooms lay it out apart from the others.
class TestHero : public TowerChunkUnit {
public:
    static void DeclareFields(engine::FieldTable<TestHero>& f) { f.Include<TowerChunkUnit>(); }
    bool IsHero() const override { return true; }
};

// A unit JSON: `type` on the root with `fields` (JSON members, may be empty), a sorting group on
// the root and a label with a green text.
inline std::string UnitJson(const std::string& type, const std::string& fields) {
    return R"({"components": [{"type": ")" + type +
           R"(", "_sortingGroup": {"ref": ""}, "_highlight": {"ref": "Glow"}, "_label": {"ref": "Label"},
             "_root": {"ref": "Body"}, "_title": {"ref": "Label", "component": "TextLabel"})" +
           (fields.empty() ? "" : ", " + fields) + R"(}, {"type": "SortingGroup", "order": 3}],
           "children": [{"name": "Glow", "active": false}, {"name": "Body"},
                        {"name": "Label", "position": [0, 1, 0],
                         "components": [{"type": "TextLabel", "text": "?", "color": "#00FF00"}]}]})";
}

class TowerFixture {
public:
    TowerFixture() {
        WriteFile(overlay.Path() / "Game/Audio/BuildAppear.sfx.json", R"({"duration": 0.1})");
        // Start places other than 0 show that the layout starts from them.
        WriteFile(overlay.Path() / "Test/Room.json", R"({"name": "Room",
            "components": [{"type": "TowerChunk", "_roof": {"ref": "Roof"}, "_usual": {"ref": "Usual"},
                            "_select": {"ref": "Select"}, "_highLight": {"ref": "HighLight"},
                            "_maxPlace": 3, "_place": {"ref": "Place"},
                            "_startAiPlace": 0.25, "_startPlayerPlace": -1},
                           {"type": "SortingGroup"}],
            "children": [{"name": "Usual"}, {"name": "HighLight"}, {"name": "Select"}, {"name": "Roof"},
                         {"name": "Place", "position": [0, -1, 0]}]})");
        WriteFile(overlay.Path() / "Test/Char.json", UnitJson("TowerChunkUnit", R"("Level": 5)"));
        WriteFile(overlay.Path() / "Test/Item.json", UnitJson("TowerChunkItem", R"("Level": 2)"));
        WriteFile(overlay.Path() / "Test/Hero.json", UnitJson("TestHero", R"("Level": 10)"));
        WriteFile(overlay.Path() / "Test/WallEffect.json", R"({"name": "WallEffect"})");
        WriteFile(overlay.Path() / "Test/Scene.json", R"({"name": "Game", "children": [
            {"name": "LevelMaster", "components": [{"type": "LevelMaster", "enabled": false,
              "_destroyWallEffectTemplate": {"asset": "Test/WallEffect"}}]}]})");

        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()};
        engine = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(engine->GetRegistry());
        engine->GetRegistry().Register<TestHero>("TestHero");
        master = GameMaster::Instance();
        Make("Test/Scene");
    }

    engine::Scene& Scene() const { return engine->GetScene(); }

    engine::SceneObject& Make(const std::string& path, const engine::Placement& at = {}) {
        auto t = engine->GetResources().Load<engine::Template>(path);
        EXPECT_NE(t, nullptr) << path;
        return engine::Instantiate(Scene(), *t, at);
    }
    template <class T>
    T* Make(const std::string& path, const engine::Placement& at = {}) {
        return Make(path, at).GetComponent<T>();
    }
    TowerChunk* Room(const glm::vec3& position = glm::vec3(0)) {
        return Make<TowerChunk>("Test/Room", engine::Placement::At(position));
    }
    TowerChunkUnit* Unit(const std::string& path = "Test/Char") { return Make<TowerChunkUnit>(path); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0f / 60);
    }

    size_t CountPlayed(const std::string& id) const {
        size_t n = 0;
        for (const auto& play : engine->GetAudio().GetRecord())
            n += play.ClipId.substr(play.ClipId.rfind('/') + 1) == id;
        return n;
    }
    size_t CountNamed(const std::string& name) const {
        size_t n = 0;
        Scene().ForEachObject([&](engine::SceneObject& o) { n += o.GetName() == name; });
        return n;
    }

    TempDataFolder data;
    TempDataFolder overlay;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
    GameMaster* master = nullptr;
};

inline glm::vec3 Local(const TowerChunkUnit* u) {
    return u->GetTransform().GetLocalPosition();
}
inline int OrderOf(const TowerChunkUnit* u) {
    return u->SortingGroup()->GetSortingOrder();
}

}  // namespace roomhop::testing
