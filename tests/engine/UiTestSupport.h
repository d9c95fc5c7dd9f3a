#pragma once
// A small interface scene for the interface tests: an overlay canvas at the reference size
// (one canvas unit is one pixel), elements by centre and size, taps and drags through Input.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace uitest {

using namespace engine;

class UiFixture : public ::testing::Test {
public:
    static constexpr float kDt = 1.0f / 60;

    Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto& o = scene.CreateObject(name);
        o.SetLayer(Layers::UI);
        auto& c = o.AddComponent<Canvas>();
        c.SetSortingOrder(sortingOrder);
        return c;
    }
    // An element centred at `centre` (canvas units from the canvas centre) of `size`.
    RectTransform& Element(const std::string& name, SceneObject& parent, glm::vec2 centre, glm::vec2 size) {
        auto& o = scene.CreateObject(name, &parent);
        auto& r = o.AddComponent<RectTransform>();
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(centre);
        return r;
    }
    Image& ImageAt(const std::string& name, SceneObject& parent, glm::vec2 centre, glm::vec2 size) {
        return Element(name, parent, centre, size).GetSceneObject().AddComponent<Image>();
    }
    Button& ButtonAt(const std::string& name, SceneObject& parent, glm::vec2 centre, glm::vec2 size,
                     int* clicks) {
        auto& image = ImageAt(name, parent, centre, size);
        auto& b = image.GetSceneObject().AddComponent<Button>();
        if (clicks) b.OnClickEvent.Connect(b, [clicks] { ++*clicks; });
        return b;
    }
    // Canvas units from the centre to screen pixels (the canvas has scale 1 on the reference screen).
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(540, 960); }

    void Tap(glm::vec2 canvasPoint) {
        const glm::vec2 p = Screen(canvasPoint);
        input.PushPointerDown(p.x, p.y);
        input.PushPointerUp(p.x, p.y);
        engine.Frame(kDt);
    }
    // A press, moves in `steps` frames, and a release, all in canvas units.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        const glm::vec2 a = Screen(from), b = Screen(to);
        input.PushPointerDown(a.x, a.y);
        engine.Frame(kDt);
        for (int i = 1; i <= steps; ++i) {
            const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / steps);
            input.PushPointerMove(p.x, p.y);
            engine.Frame(kDt);
        }
        input.PushPointerUp(b.x, b.y);
        engine.Frame(kDt);
    }

    Engine engine;
    Scene& scene = engine.GetScene();
    Input& input = engine.GetInput();
};

}  // namespace uitest
