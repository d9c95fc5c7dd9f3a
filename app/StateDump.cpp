/*
 * Collects the engine's clock, scene, log, sounds and the game's own section into one JSON object,
 * and saves it as indented text. Build touches no file, so it also serves callers that want only
 * the object; Write checks the path, calls Build, then replaces the file.
 */
#include "app/StateDump.h"

#include "app/OutputFile.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateWriter.h"

namespace roomhop {

nlohmann::ordered_json StateDump::Build(engine::Engine& engine, const engine::LogCapture* log,
                                        const GameSection& game) {
    // Ordered JSON keeps insertion order, so the assignments below set the order of keys in the
    // file.
    nlohmann::ordered_json out;
    const engine::Time& time = engine.GetTime();
    out["frames"] = time.FrameCount;
    out["gameTime"] = time.GameTime;
    out["realTime"] = time.RealTime;
    engine::TemplateWriter writer(engine.GetRegistry(), &engine.GetResources());
    out["scene"] = writer.WriteSceneState(engine.GetScene());
    nlohmann::ordered_json logSection;
    // With a null log both keys stay, as empty arrays.
    logSection["errors"] = log ? log->Errors() : std::vector<std::string>{};
    logSection["infos"] = log ? log->Infos() : std::vector<std::string>{};
    out["log"] = std::move(logSection);
    out["sounds"] = engine.GetAudio().DumpRecord();
    // An empty std::function would throw if called, so it gives {} instead.
    out["game"] = game ? game(engine) : nlohmann::ordered_json::object();
    return out;
}

bool StateDump::Write(const std::filesystem::path& file, engine::Engine& engine,
                      const engine::LogCapture* log, const GameSection& game, std::string& error) {
    // Checked before Build, so a refused path costs no scene walk.
    error = OutputFile::CheckWritable(file);
    if (!error.empty()) return false;
    // Strings from outside (object names, log lines) may hold invalid UTF-8: replaced, not fatal.
    const std::string text =
        Build(engine, log, game).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    error = engine::AtomicFile::Write(file, text);
    return error.empty();
}

}  // namespace roomhop
