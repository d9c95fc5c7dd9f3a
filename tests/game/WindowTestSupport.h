#pragma once
// Shared by the window and display tests: an engine over the shipped assets (templates,
// catalogues, the game master) with short clips laid over them, so every sound the windows play
// shows in the play log; and taps through the engine's input, routed like a player's.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/ui/WindowManager.h"
#include "tests/game/PlayedClips.h"
#include "tests/game/ProfileTestSupport.h"

namespace roomhop::testing {

class WindowFixture {
public:
    WindowFixture() {
        for (const char* id : {"ButtonClick", "close", "You_Lose", "hero_cry", "BuildClick"})
            WriteFile(overlay.Path() / "Game/Audio" / (std::string(id) + ".sfx.json"),
                      R"({"duration": 0.1})");
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()};
        engine = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(engine->GetRegistry());
        master = GameMaster::Instance();
        windows = WindowManager::Instance();
    }

    Profile& GetProfile() const { return *master->GetProfile(); }
    Progress& GetProgress() const { return master->GetProfile()->GetProgress(); }

    // The clip ids played so far, by their name below Game/Audio/.
    std::vector<std::string> Played() const { return PlayedClips(*engine); }
    size_t CountPlayed(const std::string& id) const {
        const auto played = Played();
        return static_cast<size_t>(std::count(played.begin(), played.end(), id));
    }

    // Presses and releases on the centre of the element at `path` below `root`, one frame each,
    // through the engine's input and pointer routing.
    void Tap(engine::SceneObject& root, const std::string& path) {
        engine::SceneObject* object = root.FindChild(path);
        ASSERT_NE(object, nullptr) << path;
        engine->Frame(1.0f / 60);  // lays the interface out as it will be drawn
        auto* rect = object->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        const glm::vec2 screen = rect->GetCanvas()->WorldToScreen((corners[0] + corners[2]) * 0.5f);
        engine->GetInput().PushPointerDown(screen.x, screen.y);
        engine->Frame(1.0f / 60);
        engine->GetInput().PushPointerUp(screen.x, screen.y);
        engine->Frame(1.0f / 60);
    }

    TempDataFolder data;
    TempDataFolder overlay;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
    GameMaster* master = nullptr;
    WindowManager* windows = nullptr;
};

}  // namespace roomhop::testing
