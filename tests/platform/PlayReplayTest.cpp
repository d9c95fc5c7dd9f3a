// A level session recorded with --record replays headless to the same play: the hero is dragged
// onto a room by synthetic SDL events through the platform's event pump (a press on its collider,
// a straight drag, a release over the room), the recording is replayed by the executable with the
// same seed, and both runs end with the same play section.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/platform/PlayFixture.h"
#include "tests/platform/SdlMouseEvent.h"

namespace roomhop::test {
namespace {

using namespace play;

constexpr int kFrames = 420;
constexpr uint32_t kSeed = 7;

TEST(PlatformPlayReplay, ARecordedDragReplaysHeadlessToTheSamePlay) {
    PlayFolder folder("replay");
    folder.Prepare(play::Level(StandardTowers()));
    fs::copy(folder.Data(), folder.Dir() / "data-replay", fs::copy_options::recursive);

    RunOptions options;
    options.Headless = true;
    options.Seed = kSeed;
    options.DataDir = folder.Data();
    options.AssetOverlays = {folder.Overlay()};
    options.LogLevel = engine::LogLevel::Off;
    options.Frames = kFrames;
    options.DumpState = folder.Dir() / "played.json";
    options.Record = folder.Dir() / "session.json";
    {
        Application app(options);
        ASSERT_EQ(app.Start(), 0);
        engine::Engine& eng = app.GetEngine();
        engine::SdlEventPump pump(eng, nullptr);
        const int h = eng.GetScreen().Height;
        auto screenOf = [&](const glm::vec3& world) {
            return glm::vec2(engine::Camera::GetMain(eng.GetScene())->WorldToScreenPoint(world));
        };
        glm::vec2 from{0}, to{0};
        for (int frame = 0; frame < kFrames; ++frame) {
            // After the intro pan: press on the hero, drag for ten frames, release over the room.
            if (frame == 300) {
                engine::SceneObject* hero = eng.GetScene().FindByPath("Case/T0/Rooms/R0/Units/Hero");
                ASSERT_NE(hero, nullptr);
                const auto* box = hero->GetComponent<engine::BoxCollider>();
                from = screenOf(hero->GetTransform().TransformPoint(box->GetCenter()));
                pump.Handle(roomhop::testing::MouseEvent(SDL_MOUSEBUTTONDOWN, from, h));
            } else if (frame > 300 && frame <= 310) {
                const engine::SceneObject* room = eng.GetScene().FindByPath("Case/T1/Rooms/R1");
                ASSERT_NE(room, nullptr);
                to = screenOf(room->GetTransform().GetPosition());
                pump.Handle(roomhop::testing::MouseEvent(SDL_MOUSEMOTION,
                                                         from + (to - from) * ((frame - 300) / 10.0f), h));
            } else if (frame == 311) {
                pump.Handle(roomhop::testing::MouseEvent(SDL_MOUSEBUTTONUP, to, h));
            }
            if (!app.Tick()) break;
        }
        ASSERT_EQ(app.Finish(), 0);
    }

    const fs::path replayDump = folder.Dir() / "replayed.json";
    ASSERT_EQ(folder.Roomhop("--log-level off --seed " + std::to_string(kSeed) + " --frames " +
                                 std::to_string(kFrames) + " --script '" + options.Record.string() +
                                 "' --dump-state '" + replayDump.string() + "'",
                             folder.Dir() / "data-replay"),
              0)
        << folder.Output();

    const Json played = Json::parse(ReadAll(options.DumpState))["game"]["play"];
    const Json replayed = Json::parse(ReadAll(replayDump))["game"]["play"];
    ASSERT_TRUE(played.is_object());
    EXPECT_EQ(played["hero"]["tower"], 1) << "the session moved the hero: " << played["hero"];
    EXPECT_EQ(played["hero"]["floor"], 1);
    EXPECT_EQ(replayed, played);
}

}  // namespace
}  // namespace roomhop::test
