/*
 * Checks the shipped assets against the sounds the game asks for by name, and the synthesized
 * effects against one another. The fixture runs an engine on the real asset folder with a
 * temporary data folder. One test gathers sound names from a fixed list, the prefab JSON and the
 * characters' data into a single map of name to user, then loads a clip for each. The other walks
 * the audio folder and measures length, peak and key of the clips that are synthesized.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthEffect.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/characters/Characters.h"
#include "game/core/DataBase.h"
#include "game/core/Paths.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

// A missing clip plays as silence, so a misspelt or lost sound shows nowhere but here.
struct ShippedSounds : ::testing::Test {
    ShippedSounds() {
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {ROOMHOP_ASSETS_DIR};
        engine = std::make_unique<engine::Engine>(settings);
    }
    std::shared_ptr<const engine::AudioClip> Clip(const std::string& id) {
        return engine->GetResources().Load<engine::AudioClip>(std::string(Paths::AudioFolder) + id);
    }

    TempDataFolder data;
    // Declared after the data folder, so it is destroyed first and the folder outlives the engine
    // that was given its path.
    std::unique_ptr<engine::Engine> engine;
};

// Every value of `key` anywhere in a JSON tree.
void Collect(const engine::Json& j, const std::string& key, std::set<std::string>& out) {
    // Values are searched even when their key has already matched, so the same key nested deeper
    // is found too. Numbers, strings and other plain values end the recursion.
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            if (k == key && v.is_string()) out.insert(v.get<std::string>());
            Collect(v, key, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j)
            Collect(v, key, out);
    }
}

TEST_F(ShippedSounds, EverySoundTheGameNamesHasAClip) {
    engine::LogCapture log;
    // Played by name from the game's code.
    std::map<std::string, std::string> named;
    for (const char* id :
         {"ButtonClick", "close", "You_Lose", "hero_cry", "hero_scream", "Sex", "BuildAppear", "BuildClick",
          "stinky_flies", "attack_1", "attack_2", "attack_3", "scream_1", "scream_2", "scream_3",
          "epic_child", "rare_child", "WinConfetti", "GameLoop"})
        named[id] = "the game's code";
    for (int laugh = 1; laugh <= 6; ++laugh)
        named["toy_baby_laugh" + std::to_string(laugh)] = "the new kid";

    // Named by the data: the items' take sounds and the characters' voices.
    std::set<std::string> takes;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(ROOMHOP_ASSETS_DIR) / "Game" / "Prefabs")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        Collect(engine::Json::parse(in), "_audioTake", takes);
    }
    // Guards the scan itself: if the key were renamed in the prefabs, the set would be empty and
    // the loop below would check nothing.
    EXPECT_GE(takes.size(), 5u) << "the sword, shield, potion, poison and hat each name one";
    for (const std::string& id : takes)
        named[id] = "an item's _audioTake";

    const auto characters = DataBase(engine->GetResources()).LoadData<Characters>();
    ASSERT_TRUE(characters);
    for (const Character& c : characters->CharactersList()) {
        EXPECT_FALSE(c.Audio.empty()) << c.Id << " has a voice";
        for (const std::string& id : c.Audio)
            named[id] = "the voice of " + c.Id;
    }

    // The map holds a name once. If two sources share it, the one written last is named in the
    // failure.
    for (const auto& [id, who] : named)
        EXPECT_TRUE(Clip(id)) << id << ", named by " << who;
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ShippedSounds, EveryEffectIsShortSoftAndItsOwn) {
    constexpr int kRate = 48000;
    // 10^(-1/20) is about 0.891, so the peak must stay below about 29204 of 32767.
    const double ceiling = std::pow(10.0, -1.0 / 20) * 32767;  // -1 dBFS
    std::map<std::string, std::string> keys;
    int effects = 0;
    for (const std::string& path : engine->GetResources().List<engine::AudioClip>(Paths::AudioFolder)) {
        const auto clip = engine->GetResources().Load<engine::AudioClip>(path);
        ASSERT_TRUE(clip) << path;
        const engine::SynthEffect* synth = clip->GetSynth();
        // Clips without a synth description are left out of the length, peak and key checks.
        if (!synth) continue;
        ++effects;
        EXPECT_LE(clip->GetLength(), 1.0) << path << ": a cue, not a tune";
        int peak = 0;
        for (const int16_t s : engine::SynthesizeEffect(*synth, kRate))
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, ceiling) << path << " leaves headroom for sounds over each other";
        // The lower bound is 3276.7, so a peak of 3277 is the quietest that passes.
        EXPECT_GT(peak, 0.1 * 32767) << path << " is heard";
        // emplace keeps the entry already there when the key repeats, so `other` then points at
        // the first path with that key and the failure can name both.
        const auto [other, fresh] = keys.emplace(synth->Key(), path);
        EXPECT_TRUE(fresh) << path << " sounds exactly like " << other->second;
    }
    // Without this the test would pass if the listing gave no synthesized clip at all.
    EXPECT_GT(effects, 0);
}

}  // namespace
