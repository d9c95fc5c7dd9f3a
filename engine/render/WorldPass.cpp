/*
 * Projects quads onto a target, culls them against the viewport and the depth range, and appends
 * the survivors to a DrawList. A local rectangle is mapped through a LocalMap and world points
 * through the full matrix; both then meet in the four-point Corners, which fills the pixel corners
 * and decides whether the quad stays. A culled quad returns null before the list is touched.
 * MayBeVisible is a looser test of a whole box, meant to run before many quads are added.
 */
#include "engine/render/WorldPass.h"

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

const DrawItem kBlankItem;

}  // namespace

WorldPass::WorldPass(const Camera& camera, glm::ivec2 targetSize, DrawList& list)
    : _camera(&camera),
      _list(list),
      _worldToScreen(camera.GetWorldToScreenMatrix(targetSize)),
      _viewport(camera.GetPixelRect(targetSize)),
      _perspective(!camera.IsOrthographic()) {
    // Eye space looks down -Z, so the depth is minus the eye z: minus the view matrix's third row.
    const glm::mat4 view = camera.GetViewMatrix();
    // glm indexes the column first, so these four values form one row. A point at eye z = -5 gets
    // depth 5.
    _depthRow = -glm::vec4(view[0][2], view[1][2], view[2][2], view[3][2]);
}

// With a zero depth row, Depth returns 0 for any finite point, and _perspective being false means
// x and y are taken as pixels without dividing by w.
WorldPass::WorldPass(const glm::mat4& worldToScreen, const Rect& viewport, DrawList& list)
    : _camera(nullptr),
      _list(list),
      _worldToScreen(worldToScreen),
      _depthRow(0),
      _viewport(viewport),
      _perspective(false) {}

bool WorldPass::Corners(const glm::vec4 p[4], glm::vec2 out[4]) const {
    bool allNear = true, allFar = true;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 4; ++i) {
        float z = p[i].z;
        if (_perspective) {
            // One corner at or behind the eye rejects the whole quad, because dividing by such a w
            // would give a meaningless pixel position.
            if (p[i].w <= 0) return false;
            z /= p[i].w;
        }
        out[i] = ToPixels(p[i]);
        // A quad is dropped for depth when all four corners lie beyond the same plane; one that
        // crosses the plane is kept whole.
        allNear = allNear && z < -1;
        allFar = allFar && z > 1;
        lo = glm::min(lo, out[i]);
        hi = glm::max(hi, out[i]);
    }
    if (allNear || allFar) return false;
    // This compares the box around the corners, so a rotated quad may pass while just missing the
    // viewport. Merely touching the edge counts as outside.
    return hi.x > _viewport.X && lo.x < _viewport.XMax() && hi.y > _viewport.Y && lo.y < _viewport.YMax();
}

bool WorldPass::Corners(const LocalMap& m, const Rect& r, glm::vec2 out[4]) const {
    const glm::vec4 p[4] = {m(r.X, r.Y), m(r.XMax(), r.Y), m(r.XMax(), r.YMax()), m(r.X, r.YMax())};
    return Corners(p, out);
}

bool WorldPass::MayBeVisible(const Bounds& world) const {
    const glm::vec3 lo = world.GetMin(), hi = world.GetMax();
    glm::vec2 pmin(std::numeric_limits<float>::max()), pmax(std::numeric_limits<float>::lowest());
    bool allNear = true, allFar = true;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the box corner: i = 5 takes hi.x, lo.y and hi.z.
        const glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec4 p = _worldToScreen * glm::vec4(c, 1);
        if (_perspective && p.w <= 0) return true;  // reaches behind the camera: let the quads decide
        const float z = _perspective ? p.z / p.w : p.z;
        allNear = allNear && z < -1;
        allFar = allFar && z > 1;
        const glm::vec2 s = ToPixels(p);
        pmin = glm::min(pmin, s);
        pmax = glm::max(pmax, s);
    }
    if (allNear || allFar) return false;
    // Touching the edge counts as visible here, unlike in Corners, so this test stays the more
    // generous one.
    return pmax.x >= _viewport.X && pmin.x <= _viewport.XMax() && pmax.y >= _viewport.Y &&
           pmin.y <= _viewport.YMax();
}

DrawItem* WorldPass::AddQuad(const Renderer& source, const LocalMap& map, const glm::mat4& localToWorld,
                             const Rect& local, const Sprite* sprite, const glm::vec4& uv,
                             const Color& tint) {
    glm::vec2 corners[4];
    if (!Corners(map, local, corners)) return nullptr;
    DrawItem& item = _list.AddItem(kBlankItem);
    std::copy(corners, corners + 4, item.Corners);
    // Corners run bottom-left, bottom-right, top-right, top-left; v grows downwards.
    item.Uvs[0] = {uv.x, uv.w};
    item.Uvs[1] = {uv.z, uv.w};
    item.Uvs[2] = {uv.z, uv.y};
    item.Uvs[3] = {uv.x, uv.y};
    item.SpriteRef = sprite;
    item.Tint = tint;
    item.Source = source.GetId();
    item.World = localToWorld;
    // The depth is that of the matrix's origin, so all quads added under one matrix share it, such
    // as the nine parts of a bordered sprite.
    item.Depth = Depth(glm::vec3(localToWorld[3]));
    return &item;
}

DrawItem* WorldPass::AddQuad(const Renderer& source, const glm::mat4& localToWorld, const Rect& local,
                             const Sprite* sprite, const glm::vec4& uv, const Color& tint) {
    return AddQuad(source, LocalMap(_worldToScreen, localToWorld), localToWorld, local, sprite, uv, tint);
}

DrawItem* WorldPass::AddWorldQuad(const Renderer& source, const glm::vec3 corners[4], const Sprite* sprite,
                                  const Color& tint) {
    const glm::vec4 p[4] = {
        _worldToScreen * glm::vec4(corners[0], 1), _worldToScreen * glm::vec4(corners[1], 1),
        _worldToScreen * glm::vec4(corners[2], 1), _worldToScreen * glm::vec4(corners[3], 1)};
    glm::vec2 pixels[4];
    if (!Corners(p, pixels)) return nullptr;
    DrawItem& item = _list.AddItem(kBlankItem);
    std::copy(pixels, pixels + 4, item.Corners);
    if (sprite) {
        const glm::vec4 uv = sprite->GetUvRect();
        item.Uvs[0] = {uv.x, uv.w};
        item.Uvs[1] = {uv.z, uv.w};
        item.Uvs[2] = {uv.z, uv.y};
        item.Uvs[3] = {uv.x, uv.y};
    }
    item.SpriteRef = sprite;
    item.Tint = tint;
    item.Source = source.GetId();
    // The first corner stands for the whole quad; the depth is not averaged.
    item.Depth = Depth(corners[0]);
    return &item;
}

}  // namespace engine
