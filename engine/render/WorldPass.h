#pragma once
// One camera's pass while the world draw list is built: the camera's projection onto its target
// and the list items go to. The builder draws its own renderers through it, and a renderer of
// another subsystem (a tile map) draws itself by overriding Renderer::AppendDrawItems and adding
// quads here; culling against the view happens in AddQuad. The interface draws the world
// renderers of its trees through a pass of its own, with the canvas's mapping instead of a camera.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/render/Rect.h"

namespace engine {

class Camera;
class Renderer;
class Sprite;

class WorldPass {
public:
    // Maps points of a local z = 0 plane to the target: three columns of the full product.
    struct LocalMap {
        glm::vec4 X, Y, Origin;
        LocalMap(const glm::mat4& worldToScreen, const glm::mat4& localToWorld)
            : X(worldToScreen * localToWorld[0]),
              Y(worldToScreen * localToWorld[1]),
              Origin(worldToScreen * localToWorld[3]) {}
        glm::vec4 operator()(float x, float y) const { return X * x + Y * y + Origin; }
    };

    WorldPass(const Camera& camera, glm::ivec2 targetSize, DrawList& list);
    // A pass without a camera: `worldToScreen` maps to target pixels (its z row 0 turns depth
    // culling off), `viewport` is what quads are culled against.
    WorldPass(const glm::mat4& worldToScreen, const Rect& viewport, DrawList& list);

    // The camera of a world pass; null for the interface's.
    const Camera* GetCamera() const { return _camera; }
    DrawList& GetList() { return _list; }
    // The camera's viewport in target pixels.
    const Rect& GetViewport() const { return _viewport; }
    // World to target pixels (x, y), clip depth (z) and w (1 for orthographic cameras).
    const glm::mat4& GetWorldToScreen() const { return _worldToScreen; }
    // Distance of a world point in front of the camera.
    float Depth(const glm::vec3& world) const { return glm::dot(_depthRow, glm::vec4(world, 1)); }
    // Target pixels of a point mapped by GetWorldToScreen or a LocalMap.
    glm::vec2 ToPixels(const glm::vec4& p) const { return _perspective ? glm::vec2(p) / p.w : glm::vec2(p); }

    // Whether any of a world box can be in view; a cheap test before adding many quads.
    bool MayBeVisible(const Bounds& world) const;
    // Target corners of four mapped points; false when they lie outside the view or its depth
    // range, or (perspective) reach behind the camera.
    bool Corners(const glm::vec4 mapped[4], glm::vec2 out[4]) const;
    // The same for a local rectangle (bottom-left, bottom-right, top-right, top-left).
    bool Corners(const LocalMap& map, const Rect& local, glm::vec2 out[4]) const;

    // Adds the quad of the local rectangle `local` under `localToWorld` when any of it is in view,
    // showing the part `uv` (min u, top v, max u, bottom v) of `sprite`, or a solid `tint` when
    // the sprite is null. Returns the added item (to adjust), or null when it was culled.
    DrawItem* AddQuad(const Renderer& source, const glm::mat4& localToWorld, const Rect& local,
                      const Sprite* sprite, const glm::vec4& uv, const Color& tint);
    // The same with a prepared LocalMap of `localToWorld` (many quads under one matrix).
    DrawItem* AddQuad(const Renderer& source, const LocalMap& map, const glm::mat4& localToWorld,
                      const Rect& local, const Sprite* sprite, const glm::vec4& uv, const Color& tint);
    // A solid or textured quad through four world points (bottom-left, bottom-right, top-right,
    // top-left) with the sprite's whole rect.
    DrawItem* AddWorldQuad(const Renderer& source, const glm::vec3 corners[4], const Sprite* sprite,
                           const Color& tint);

private:
    const Camera* _camera;
    DrawList& _list;
    glm::mat4 _worldToScreen;
    glm::vec4 _depthRow;  // dot with a world point: distance in front of the camera
    Rect _viewport;
    bool _perspective;
};

}  // namespace engine
