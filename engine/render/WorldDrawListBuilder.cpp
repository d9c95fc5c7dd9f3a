#include "engine/render/WorldDrawListBuilder.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// One camera's projection onto its target, worked out once per pass.
struct Projector {
    glm::mat4 WorldToScreen;
    glm::mat4 View;
    Rect Viewport;
    bool Perspective;

    // Screen corners of a local rectangle under `local` (local to world); false when the
    // rectangle lies outside the view or (perspective) reaches behind the camera.
    bool Corners(const glm::mat4& localToScreen, const Rect& r, glm::vec2 out[4]) const {
        const glm::vec4 p[4] = {localToScreen * glm::vec4(r.X, r.Y, 0, 1),
                                localToScreen * glm::vec4(r.XMax(), r.Y, 0, 1),
                                localToScreen * glm::vec4(r.XMax(), r.YMax(), 0, 1),
                                localToScreen * glm::vec4(r.X, r.YMax(), 0, 1)};
        bool allNear = true, allFar = true;
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (int i = 0; i < 4; ++i) {
            if (Perspective && p[i].w <= 0) return false;
            const float invW = Perspective ? 1.0f / p[i].w : 1.0f;
            out[i] = glm::vec2(p[i]) * invW;
            const float z = p[i].z * invW;
            allNear = allNear && z < -1;
            allFar = allFar && z > 1;
            lo = glm::min(lo, out[i]);
            hi = glm::max(hi, out[i]);
        }
        if (allNear || allFar) return false;
        return hi.x > Viewport.X && lo.x < Viewport.XMax() && hi.y > Viewport.Y && lo.y < Viewport.YMax();
    }
};

void EmitQuad(DrawList& out, const Projector& proj, const glm::mat4& toScreen, const glm::mat4& world,
              const Rect& local, glm::vec4 uv, const SpriteRenderer& r, float depth) {
    DrawItem item;
    if (!proj.Corners(toScreen, local, item.Corners)) return;
    // uv: min u, top v, max u, bottom v; corners run bottom-left, bottom-right, top-right, top-left.
    item.Uvs[0] = {uv.x, uv.w};
    item.Uvs[1] = {uv.z, uv.w};
    item.Uvs[2] = {uv.z, uv.y};
    item.Uvs[3] = {uv.x, uv.y};
    item.SpriteRef = r.GetSprite().get();
    item.Tint = r.GetColor();
    item.Source = r.GetId();
    item.World = world;
    item.Depth = depth;
    out.AddItem(item);
}

void EmitSprite(DrawList& out, const Projector& proj, const SpriteRenderer& r) {
    const Sprite& sprite = *r.GetSprite();
    const glm::mat4 world = r.GetDrawMatrix();
    const glm::mat4 toScreen = proj.WorldToScreen * world;
    const float depth = -(proj.View * world[3]).z;
    const Rect local = r.GetLocalRect();
    const glm::vec4 uv = sprite.GetUvRect();
    const glm::vec4 border = sprite.GetBorder();  // left, bottom, right, top (pixels)
    if (r.GetDrawMode() == SpriteRenderer::DrawMode::Simple || border == glm::vec4(0)) {
        EmitQuad(out, proj, toScreen, world, local, uv, r, depth);
        return;
    }
    // Nine parts: the border keeps its size in world units, shrunk evenly when the rect is
    // smaller than the two borders together.
    const float ppu = sprite.GetPixelsPerUnit();
    float bl = border.x / ppu, bb = border.y / ppu, br = border.z / ppu, bt = border.w / ppu;
    const float w = std::abs(local.Width), h = std::abs(local.Height);
    if (bl + br > w && bl + br > 0) {
        const float k = w / (bl + br);
        bl *= k, br *= k;
    }
    if (bb + bt > h && bb + bt > 0) {
        const float k = h / (bb + bt);
        bb *= k, bt *= k;
    }
    const Rect px = sprite.GetRect();
    const float iw = float(sprite.GetImageWidth()), ih = float(sprite.GetImageHeight());
    const float xs[4] = {local.X, local.X + bl, local.XMax() - br, local.XMax()};
    const float ys[4] = {local.Y, local.Y + bb, local.YMax() - bt, local.YMax()};
    const float us[4] = {uv.x, (px.X + border.x) / iw, (px.XMax() - border.z) / iw, uv.z};
    // v runs from the top of the image; ys from the bottom.
    const float vs[4] = {uv.w, (px.YMax() - border.y) / ih, (px.Y + border.w) / ih, uv.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Rect cell(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            if (cell.Width <= 0 || cell.Height <= 0) continue;
            EmitQuad(out, proj, toScreen, world, cell, {us[i], vs[j + 1], us[i + 1], vs[j]}, r, depth);
        }
    }
}

void EmitText(DrawList& out, const Projector& proj, const TextLabel& label) {
    if (label.GetText().empty() || label.GetFontSize() <= 0) return;
    const glm::mat4& world = label.GetTransform().GetLocalToWorldMatrix();
    const glm::mat4 toScreen = proj.WorldToScreen * world;
    glm::vec2 extent[4];
    if (!proj.Corners(toScreen, label.GetLocalExtent(), extent)) return;

    DrawItem item;
    item.Type = DrawItem::Kind::Text;
    if (!proj.Corners(toScreen, label.GetLocalRect(), item.Corners)) {
        // The box itself is off screen while the text may still reach in: keep the corners.
        const Rect r = label.GetLocalRect();
        const glm::vec2 local[4] = {r.Min(), {r.XMax(), r.Y}, r.Max(), {r.X, r.YMax()}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec4 p = toScreen * glm::vec4(local[i], 0, 1);
            item.Corners[i] = glm::vec2(p) / (proj.Perspective ? p.w : 1.0f);
        }
    }
    // Pixels per world unit along the box's vertical axis, at its centre.
    const glm::vec4 c0 = toScreen * glm::vec4(0, 0, 0, 1), c1 = toScreen * glm::vec4(0, 1, 0, 1);
    const glm::vec2 s0 = glm::vec2(c0) / (proj.Perspective ? c0.w : 1.0f);
    const glm::vec2 s1 = glm::vec2(c1) / (proj.Perspective ? c1.w : 1.0f);
    item.FontPixelSize = label.GetFontSize() * glm::length(s1 - s0);
    item.FontRef = label.GetFont().get();
    item.Tint = label.GetColor();
    item.Horizontal = static_cast<DrawItem::HAlign>(label.GetHorizontalAlignment());
    item.Vertical = static_cast<DrawItem::VAlign>(label.GetVerticalAlignment());
    item.TextFlags =
        (label.IsWrapping() ? DrawItem::TextWrap : 0) | (label.IsRichText() ? DrawItem::TextRichText : 0);
    item.Source = label.GetId();
    item.World = world;
    item.Depth = -(proj.View * world[3]).z;
    out.AddText(item, label.GetText());
}

}  // namespace

void WorldDrawListBuilder::Build(Scene& scene, glm::ivec2 screenSize, DrawList& out) {
    out.Clear();
    out.ScreenWidth = screenSize.x;
    out.ScreenHeight = screenSize.y;
    Camera::GetAllCameras(scene, _cameras);
    if (_cameras.empty()) return;
    Gather(scene);
    for (Camera* c : _cameras)
        AppendPass(*c, screenSize, out);
}

void WorldDrawListBuilder::AppendCamera(Scene& scene, Camera& camera, glm::ivec2 screenSize, DrawList& out) {
    if (out.ScreenWidth == 0 && out.ScreenHeight == 0) {
        out.ScreenWidth = screenSize.x;
        out.ScreenHeight = screenSize.y;
    }
    Gather(scene);
    AppendPass(camera, screenSize, out);
}

void WorldDrawListBuilder::Gather(Scene& scene) {
    _entries.clear();
    _renderers.clear();
    _ordered.clear();
    _seq = 0;
    _groupCount = 1;
    for (const auto& root : scene.GetRoots())
        Visit(*root, 0);

    std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
        if (a.Group != b.Group) return a.Group < b.Group;
        if (a.Layer != b.Layer) return a.Layer < b.Layer;
        if (a.Order != b.Order) return a.Order < b.Order;
        return a.Seq < b.Seq;
    });
    _groupBegin.assign(size_t(_groupCount), 0);
    _groupEnd.assign(size_t(_groupCount), 0);
    for (uint32_t i = 0; i < _entries.size(); ++i) {
        const auto g = size_t(_entries[i].Group);
        if (_groupEnd[g] == 0) _groupBegin[g] = i;
        _groupEnd[g] = i + 1;
    }
    Flatten(0);
}

void WorldDrawListBuilder::Visit(SceneObject& o, int32_t group) {
    if (!o.IsActiveSelf()) return;
    const uint32_t layerBit = 1u << (static_cast<unsigned>(o.GetLayer()) & 31u);
    const auto& components = o.GetAllComponents();
    // The group comes first: it holds its own object's renderers too.
    for (const auto& c : components) {
        const Component& comp = *c;
        if (typeid(comp) != typeid(SortingGroup) || !comp.IsEnabled()) continue;
        const auto& sg = static_cast<const SortingGroup&>(comp);
        const int32_t inner = _groupCount++;
        _entries.push_back({group, sg.GetSortingLayerValue(), sg.GetSortingOrder(), _seq++, -(inner + 1)});
        group = inner;
        break;
    }
    for (const auto& c : components) {
        const Component& comp = *c;
        const std::type_info& type = typeid(comp);
        if (type != typeid(SpriteRenderer) && type != typeid(TextLabel)) continue;
        if (!comp.IsEnabled()) continue;
        const auto& r = static_cast<const Renderer&>(comp);
        _entries.push_back({group, r.GetSortingLayerValue(), r.GetSortingOrder(), _seq++,
                            static_cast<int32_t>(_renderers.size())});
        _renderers.push_back({&r, layerBit});
    }
    for (const auto& child : o.GetChildren())
        Visit(*child, group);
}

void WorldDrawListBuilder::Flatten(int32_t group) {
    const auto g = size_t(group);
    for (uint32_t i = _groupBegin[g]; i < _groupEnd[g]; ++i) {
        const Entry& e = _entries[i];
        if (e.Payload >= 0)
            _ordered.push_back(uint32_t(e.Payload));
        else
            Flatten(-(e.Payload + 1));
    }
}

void WorldDrawListBuilder::AppendPass(Camera& camera, glm::ivec2 screenSize, DrawList& out) {
    const auto& texture = camera.GetTargetTexture();
    if (texture && texture->IsReleased()) return;
    const glm::ivec2 target = texture ? glm::ivec2(texture->GetWidth(), texture->GetHeight()) : screenSize;

    DrawPass pass;
    pass.CameraId = camera.GetId();
    pass.Target = texture.get();
    pass.TargetWidth = target.x;
    pass.TargetHeight = target.y;
    pass.Viewport = camera.GetPixelRect(target);
    pass.ClearColor = camera.GetClearFlags() == Camera::ClearFlags::SolidColor;
    pass.Background = camera.GetBackgroundColor();
    out.BeginPass(pass);
    if (pass.Viewport.IsEmpty()) return;

    const Projector proj{camera.GetWorldToScreenMatrix(target), camera.GetViewMatrix(), pass.Viewport,
                         !camera.IsOrthographic()};
    const unsigned mask = camera.GetCullingMask();
    for (const uint32_t index : _ordered) {
        const Drawn& d = _renderers[index];
        if ((mask & d.LayerBit) == 0) continue;
        if (d.Source->GetKind() == Renderer::Kind::Sprite) {
            const auto& r = static_cast<const SpriteRenderer&>(*d.Source);
            if (!r.GetSprite() || r.GetColor().A <= 0) continue;
            EmitSprite(out, proj, r);
        } else {
            const auto& label = static_cast<const TextLabel&>(*d.Source);
            if (label.GetColor().A <= 0) continue;
            EmitText(out, proj, label);
        }
    }
}

void BuildWorldDrawList(Scene& scene, glm::ivec2 screenSize, DrawList& out) {
    thread_local WorldDrawListBuilder builder;
    builder.Build(scene, screenSize, out);
}

}  // namespace engine
