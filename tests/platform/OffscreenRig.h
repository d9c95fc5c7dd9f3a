/*
 * Builds a small scene, runs one engine frame and hands back the drawn pixels, with helpers to
 * look up and compare colours. The SDL surface is a function-level static that the rigs share,
 * while each OffscreenRig pairs an engine with a render back end made on that surface. A test
 * first checks that the surface opened, then adds a camera and sprites, and only then draws a
 * frame. Without a surface the rig still has an engine but no back end, so drawing must not be
 * tried.
 */
#pragma once
// A headless engine drawing through the real SDL back end on the offscreen driver, for tests
// that look at pixels. The offscreen surface is made once per test binary (GL start-up is the
// slow part); each rig has its own engine and back end.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FontLocator.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/platform/SdlVideo.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace roomhop::test {

constexpr int kRigSize = 200;

// The open runs once, on the first call, and its outcome is kept: after a failure, later calls
// return null with the same text instead of trying again. `failure` is declared before `video`
// because the initialiser writes into it.
inline engine::SdlVideo* SharedOffscreenVideo(std::string* error = nullptr) {
    static std::string failure;
    static std::unique_ptr<engine::SdlVideo> video = [] {
        engine::VideoSettings settings;
        settings.VideoMode = engine::VideoSettings::Mode::Offscreen;
        settings.Width = kRigSize;
        settings.Height = kRigSize;
        return engine::SdlVideo::Open(settings, failure);
    }();
    if (error) *error = failure;
    return video.get();
}

inline std::string DataFile(const std::string& name) {
    return std::string(ROOMHOP_TEST_DATA_DIR) + "/platform/" + name;
}

struct Rgb {
    int R, G, B;
};
// Image rows count from the top, so y is flipped: in a 200 px image, yFromBottom 0 reads row 199.
// A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xff8000 gives (255,
// 128, 0).
inline Rgb RgbAt(const engine::PixelImage& image, int x, int yFromBottom) {
    const uint32_t p = image.At(x, image.Height - 1 - yFromBottom);
    return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}
// Near a colour, allowing for filtering at edges and rounding in blending.
inline bool Near(Rgb c, int r, int g, int b, int tolerance = 12) {
    // Each channel is judged on its own and the limit is inclusive: with 12, a difference of 12
    // passes and 13 fails.
    return std::abs(c.R - r) <= tolerance && std::abs(c.G - g) <= tolerance && std::abs(c.B - b) <= tolerance;
}
inline std::string Describe(Rgb c) {
    return "(" + std::to_string(c.R) + ", " + std::to_string(c.G) + ", " + std::to_string(c.B) + ")";
}

class OffscreenRig {
public:
    OffscreenRig() {
        engine::EngineSettings settings;
        settings.DataFolder = std::filesystem::temp_directory_path() / "roomhop-platform-tests";
        settings.AssetRoots.push_back(ROOMHOP_ASSETS_DIR);
        _engine = std::make_unique<engine::Engine>(settings);
        // Kept equal to the size of the offscreen surface, which is opened with the same constant.
        _engine->GetScreen().Width = kRigSize;
        _engine->GetScreen().Height = kRigSize;
        if (engine::SdlVideo* video = SharedOffscreenVideo()) {
            _backend = std::make_unique<engine::SdlRenderBackend>(*video, engine::FontLocator::Find());
            _engine->SetRenderBackend(_backend.get());
        }
    }
    ~OffscreenRig() {
        // The engine holds a plain pointer to the back end, so it lets go of it first and is
        // destroyed while the back end still exists.
        if (_engine) _engine->SetRenderBackend(nullptr);
        _engine.reset();
        _backend.reset();
    }

    bool IsReady() const { return _backend != nullptr; }
    engine::Engine& GetEngine() { return *_engine; }
    engine::Scene& GetScene() { return _engine->GetScene(); }
    engine::SdlRenderBackend& GetBackend() { return *_backend; }

    // An orthographic main camera showing 2 * orthoSize world units across the 200 px square,
    // clearing to black.
    engine::Camera& AddCamera(float orthoSize = 1) {
        auto& object = GetScene().CreateObject("Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition({0, 0, -10});
        auto& camera = object.AddComponent<engine::Camera>();
        // The size is half the visible height: at 1, the 200 px cover 2 world units, 100 px each,
        // so world x 0.5 lands at pixel column 150.
        camera.SetOrthographicSize(orthoSize);
        camera.SetBackgroundColor(engine::Color::Black());
        return camera;
    }

    engine::SpriteRenderer& AddSprite(const std::string& name, const std::string& file, glm::vec3 position,
                                      int order = 0, engine::SceneObject* parent = nullptr) {
        auto& object = GetScene().CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(engine::Sprite::LoadFromFile(DataFile(file)));
        renderer.SetSortingOrder(order);
        return renderer;
    }

    // Runs one frame and returns what it drew.
    engine::PixelImage DrawFrame() {
        engine::PixelImage image;
        // Registered before the frame runs, and on each call. The lambda writes to a local by
        // reference, so it has to fire inside Frame below; if nothing is drawn, the returned image
        // is still the default one.
        _backend->OnNextFrameDrawn([&image](SDL_Renderer* r) { image = engine::Screenshot::Read(r); });
        _engine->Frame(1.0f / 60);
        return image;
    }

private:
    std::unique_ptr<engine::SdlRenderBackend> _backend;
    std::unique_ptr<engine::Engine> _engine;
};

// A macro, because ASSERT_NE leaves the function it is written in: used in a test body it ends
// that test. The do/while makes it a single statement that takes a semicolon.
#define ROOMHOP_REQUIRE_RIG(rig)                                                                    \
    do {                                                                                            \
        std::string why;                                                                            \
        ASSERT_NE(SharedOffscreenVideo(&why), nullptr) << "offscreen drawing unavailable: " << why; \
    } while (0)

}  // namespace roomhop::test
