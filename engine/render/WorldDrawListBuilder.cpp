/*
 * Turns a scene's object tree into one sorted draw order and replays it for each camera as items
 * in a DrawList. Gather walks the roots with Visit, which fills _entries with packed sort keys and
 * _renderers with the things to draw. Order sorts the entries, and Flatten unrolls nested groups
 * into _ordered. AppendPass filters that order by the camera's culling mask and hands the rest to
 * Emit. The numbers in _ordered index _renderers, so both have to come from matching walks.
 */
#include "engine/render/WorldDrawListBuilder.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <typeinfo>

#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldPass.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

void EmitSprite(WorldPass& pass, const SpriteRenderer& r) {
    const Sprite& sprite = *r.GetSprite();
    const glm::mat4 world = r.GetDrawMatrix();
    const WorldPass::LocalMap map(pass.GetWorldToScreen(), world);
    const Rect local = r.GetLocalRect();
    const glm::vec4 uv = sprite.GetUvRect();
    const glm::vec4 border = sprite.GetBorder();  // left, bottom, right, top (pixels)
    if (r.GetDrawMode() == SpriteRenderer::DrawMode::Simple || border == glm::vec4(0)) {
        pass.AddQuad(r, map, world, local, &sprite, uv, r.GetColor());
        return;
    }
    // Nine parts: the border keeps its size in world units, shrunk evenly when the rect is
    // smaller than the two borders together.
    const float ppu = sprite.GetPixelsPerUnit();
    float bl = border.x / ppu, bb = border.y / ppu, br = border.z / ppu, bt = border.w / ppu;
    const float w = std::abs(local.Width), h = std::abs(local.Height);
    if (bl + br > w && bl + br > 0) {
        // Borders of 0.5 and 0.5 on a rect 0.5 wide give k = 0.5, so each becomes 0.25. The middle
        // column is then left with no width, and the cell test below skips it.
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
    // The cuts use the unshrunk pixel border, so a shrunk border shows its artwork squeezed, not
    // cropped. With the rect at pixel 32, a left border of 8 and an image 128 wide, the second cut
    // is 40 / 128 = 0.3125.
    const float us[4] = {uv.x, (px.X + border.x) / iw, (px.XMax() - border.z) / iw, uv.z};
    // v runs from the top of the image; ys from the bottom.
    const float vs[4] = {uv.w, (px.YMax() - border.y) / ih, (px.Y + border.w) / ih, uv.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Rect cell(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            if (cell.Width <= 0 || cell.Height <= 0) continue;
            // AddQuad takes the top v before the bottom v, and the upper edge of row j is edge j +
            // 1.
            pass.AddQuad(r, map, world, cell, &sprite, {us[i], vs[j + 1], us[i + 1], vs[j]}, r.GetColor());
        }
    }
}

void EmitTrail(WorldPass& pass, const TrailRenderer& trail) {
    const auto& points = trail.GetPoints();
    const glm::vec3 head = trail.GetTransform().GetPosition();
    // The ribbon runs through the recorded points and on to where the object is now.
    const bool withHead =
        trail.IsEmitting() && !points.empty() && glm::distance(points.back().Position, head) > 1e-5f;
    const size_t n = points.size() + (withHead ? 1 : 0);
    if (n < 2) return;
    const double now = trail.GetCurrentTime();
    const float life = std::max(trail.GetTime(), 1e-6f);
    auto position = [&](size_t i) { return i < points.size() ? points[i].Position : head; };
    auto age = [&](size_t i) {
        // With a life of 2, a point recorded at 9 has age 0.5 when the clock shows 10. The head
        // counts as just recorded.
        return i < points.size() ? std::clamp(float((now - points[i].Time) / life), 0.0f, 1.0f) : 0.0f;
    };
    // Left and right edge of the ribbon at point i, across the mean direction there (XY plane).
    glm::vec2 lastAcross(0, 1);
    // lastAcross carries over from call to call, so the points have to be visited in rising order.
    auto edges = [&](size_t i, glm::vec3& left, glm::vec3& right) {
        const glm::vec3 a = position(i > 0 ? i - 1 : i), b = position(i + 1 < n ? i + 1 : i);
        const glm::vec2 d(b - a);
        const float len = glm::length(d);
        // A quarter turn to the left: direction (1, 0) gives (0, 1). Where the neighbours coincide
        // there is no direction to divide by, so the last one is kept, or (0, 1) at the start.
        if (len > 1e-6f) lastAcross = glm::vec2(-d.y, d.x) / len;
        const float width = (trail.GetStartWidth() + (trail.GetEndWidth() - trail.GetStartWidth()) * age(i)) *
                            trail.GetWidthMultiplier();
        const glm::vec3 offset(lastAcross * (width * 0.5f), 0);
        left = position(i) + offset;
        right = position(i) - offset;
    };
    glm::vec3 quad[4];  // right i, right i+1, left i+1, left i
    edges(0, quad[3], quad[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
        edges(i + 1, quad[2], quad[1]);
        const Color tint =
            Color::Lerp(trail.GetStartColor(), trail.GetEndColor(), (age(i) + age(i + 1)) * 0.5f);
        if (tint.A > 0) pass.AddWorldQuad(trail, quad, nullptr, tint);
        // The far edge becomes the next near edge, so neighbouring quads share exact corners and
        // leave no gap.
        quad[0] = quad[1];
        quad[3] = quad[2];
    }
}

void EmitText(WorldPass& pass, const TextLabel& label) {
    if (label.GetText().empty() || label.GetFontSize() <= 0) return;
    const glm::mat4& world = label.GetTransform().GetLocalToWorldMatrix();
    const WorldPass::LocalMap toScreen(pass.GetWorldToScreen(), world);
    glm::vec2 extent[4];
    if (!pass.Corners(toScreen, label.GetLocalExtent(), extent)) return;

    DrawItem item;
    item.Type = DrawItem::Kind::Text;
    if (!pass.Corners(toScreen, label.GetLocalRect(), item.Corners)) {
        // The box itself is off screen while the text may still reach in: keep the corners.
        const Rect r = label.GetLocalRect();
        // Same corner order as in Corners, which may have returned before filling all four, so
        // each is worked out again.
        const glm::vec2 local[4] = {r.Min(), {r.XMax(), r.Y}, r.Max(), {r.X, r.YMax()}};
        for (int i = 0; i < 4; ++i)
            item.Corners[i] = pass.ToPixels(toScreen(local[i].x, local[i].y));
    }
    // Pixels per world unit along the box's vertical axis, at its centre.
    const glm::vec2 s0 = pass.ToPixels(toScreen(0, 0)), s1 = pass.ToPixels(toScreen(0, 1));
    // toScreen includes the label's own scale: where one local unit spans 50 pixels, a font size
    // of 0.5 gives 25.
    item.FontPixelSize = label.GetFontSize() * glm::length(s1 - s0);
    item.FontRef = label.GetFont().get();
    item.Tint = label.GetColor();
    // The casts carry the number over unchanged, so the label's alignment enums and DrawItem's
    // must keep matching values.
    item.Horizontal = static_cast<DrawItem::HAlign>(label.GetHorizontalAlignment());
    item.Vertical = static_cast<DrawItem::VAlign>(label.GetVerticalAlignment());
    item.TextFlags =
        (label.IsWrapping() ? DrawItem::TextWrap : 0) | (label.IsRichText() ? DrawItem::TextRichText : 0);
    item.Source = label.GetId();
    item.World = world;
    item.Depth = pass.Depth(glm::vec3(world[3]));
    pass.GetList().AddText(item, label.GetText());
}

// The cast follows GetKind, so a renderer must report the kind that fits its real class, or the
// static_cast is undefined. Sprites and texts are dropped here at zero alpha; EmitTrail tests its
// segments one by one.
void Emit(WorldPass& pass, const Renderer& renderer) {
    switch (renderer.GetKind()) {
        case Renderer::Kind::Sprite: {
            const auto& r = static_cast<const SpriteRenderer&>(renderer);
            if (r.GetSprite() && r.GetColor().A > 0) EmitSprite(pass, r);
            break;
        }
        case Renderer::Kind::Text: {
            const auto& label = static_cast<const TextLabel&>(renderer);
            if (label.GetColor().A > 0) EmitText(pass, label);
            break;
        }
        case Renderer::Kind::Trail:
            EmitTrail(pass, static_cast<const TrailRenderer&>(renderer));
            break;
        case Renderer::Kind::Custom:
            renderer.AppendDrawItems(pass);
            break;
    }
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

WorldDrawListBuilder::Entry WorldDrawListBuilder::MakeEntry(int32_t group, int layer, int order, uint32_t seq,
                                                            int32_t payload) {
    // Entry::Group reads these 24 bits back, so a group number has to stay below 16777216 to
    // survive the round trip.
    const uint64_t g = static_cast<uint64_t>(group) & 0xffffffu;
    // The clamp keeps a layer from spilling into the group bits. Layers beyond 255 share the last
    // place and are told apart by order alone.
    const uint64_t l = static_cast<uint64_t>(std::clamp(layer, 0, 255));
    // Flipping the sign bit makes signed orders compare correctly as unsigned: -1 becomes
    // 0x7fffffff, 0 becomes 0x80000000 and 1 becomes 0x80000001.
    const uint64_t o = static_cast<uint32_t>(order) ^ 0x80000000u;
    return {(g << 40) | (l << 32) | o, seq, payload};
}

// Looks the dynamic type up by address in _types and works out its class on a miss. The named
// classes match exactly, so a class derived from SpriteRenderer falls through to the later tests;
// Emit still draws it by its GetKind.
WorldDrawListBuilder::TypeClass WorldDrawListBuilder::Classify(const Component& c) {
    const std::type_info* type = &typeid(c);
    size_t slot = (reinterpret_cast<uintptr_t>(type) >> 4) % kTypeSlots;
    // The probe ends because at most half the slots are filled. On a miss, slot is left at the
    // free place where the type is stored below.
    for (; _types[slot].first; slot = (slot + 1) % kTypeSlots)
        if (_types[slot].first == type) return _types[slot].second;
    TypeClass kind = TypeClass::Other;
    if (*type == typeid(SpriteRenderer))
        kind = TypeClass::Sprite;
    else if (*type == typeid(TextLabel))
        kind = TypeClass::Text;
    else if (*type == typeid(TrailRenderer))
        kind = TypeClass::Trail;
    else if (*type == typeid(SortingGroup))
        kind = TypeClass::Group;
    else if (std::find_if(_leftOut.begin(), _leftOut.end(),
                          [type](const std::type_info* t) { return *t == *type; }) != _leftOut.end())
        kind = TypeClass::LeftOut;
    else if (dynamic_cast<const Renderer*>(&c))
        kind = TypeClass::Custom;
    // Past half full the probes grow long: start over (types are few, it never comes to that).
    if (++_typeCount > kTypeSlots / 2) {
        _types.assign(kTypeSlots, {});
        _typeCount = 0;
        return kind;
    }
    _types[slot] = {type, kind};
    return kind;
}

void WorldDrawListBuilder::Gather(Scene& scene) {
    // Nothing the walk reads changed since it last ran: its renderers and their order stand.
    const Gathered now{&scene, scene.GetDrawOrderVersion(), SortingLayers::GetVersion()};
    const bool steady = now == _gathered;
#ifdef NDEBUG
    if (steady) return;
#endif
    _entries.clear();
    _renderers.clear();
    _seq = 0;
    _groupCount = 1;
    for (const auto& root : scene.GetRoots())
        Visit(*root, 0);
    // Debug builds walk anyway and check that no change went unannounced.
    assert((!steady || _entries == _previous) && "the draw order changed without a version change");
    _gathered = now;
    // Same entries as last time (keys, hierarchy positions and renderer slots): same order.
    if (_entries == _previous && !_ordered.empty()) return;
    // Copied before Order sorts _entries in place, because the next walk is compared in hierarchy
    // order.
    _previous = _entries;
    Order();
}

void WorldDrawListBuilder::Order() {
    _ordered.clear();

    // Seq differs for each entry of a walk, so the unstable sort still has one possible result.
    // With the group in the top bits, the entries of a group end up side by side.
    std::sort(_entries.begin(), _entries.end(),
              [](const Entry& a, const Entry& b) { return a.Key != b.Key ? a.Key < b.Key : a.Seq < b.Seq; });
    _groupBegin.assign(size_t(_groupCount), 0);
    _groupEnd.assign(size_t(_groupCount), 0);
    for (uint32_t i = 0; i < _entries.size(); ++i) {
        const auto g = size_t(_entries[i].Group());
        // Ends are stored as i + 1, so 0 means the group has not been met yet. A group without
        // entries keeps the range 0 to 0, and Flatten adds nothing for it.
        if (_groupEnd[g] == 0) _groupBegin[g] = i;
        _groupEnd[g] = i + 1;
    }
    Flatten(0);
}

void WorldDrawListBuilder::Visit(SceneObject& o, int32_t group) {
    if (!o.IsActiveSelf()) return;
    const uint32_t layerBit = 1u << (static_cast<unsigned>(o.GetLayer()) & 31u);
    const auto& components = o.GetAllComponents();
    // The group comes first: it holds its own object's renderers too. Index 0 is the transform.
    const SortingGroup* sortingGroup = nullptr;
    // Each component classified once: the kinds of the first few are kept for the second pass.
    constexpr size_t kKept = 16;
    TypeClass kinds[kKept]{};
    bool drawsAny = false;
    for (size_t i = 1; i < components.size(); ++i) {
        const Component& comp = *components[i];
        const TypeClass kind = Classify(comp);
        if (i < kKept) kinds[i] = kind;
        // Nothing has been pushed for this object yet, so returning here drops it and its children
        // whole.
        if (kind == TypeClass::LeftOut) return;
        // The first enabled group wins; with none enabled, the subtree stays in the parent's
        // block.
        if (kind == TypeClass::Group && !sortingGroup && comp.IsEnabled())
            sortingGroup = static_cast<const SortingGroup*>(&comp);
        drawsAny |= kind != TypeClass::Other && kind != TypeClass::Group;
    }
    if (sortingGroup) {
        const int32_t inner = _groupCount++;
        // The block is sorted in its parent group by its own layer and order. Its payload is
        // negative to tell it from a renderer: group 1 is stored as -2, and Flatten gets back -(-2
        // + 1) = 1.
        _entries.push_back(MakeEntry(group, sortingGroup->GetSortingLayerValue(),
                                     sortingGroup->GetSortingOrder(), _seq++, -(inner + 1)));
        group = inner;
    }
    for (size_t i = 1; drawsAny && i < components.size(); ++i) {
        const Component& comp = *components[i];
        const TypeClass kind = i < kKept ? kinds[i] : Classify(comp);
        if (kind == TypeClass::Other || kind == TypeClass::Group || kind == TypeClass::LeftOut) continue;
        if (!comp.IsEnabled()) continue;
        const auto& r = static_cast<const Renderer&>(comp);
        // The payload is the slot that the next push fills, so the two pushes have to stay in this
        // order.
        _entries.push_back(MakeEntry(group, r.GetSortingLayerValue(), r.GetSortingOrder(), _seq++,
                                     static_cast<int32_t>(_renderers.size())));
        _renderers.push_back({&r, layerBit});
    }
    for (const auto& child : o.GetChildren())
        Visit(*child, group);
}

// Writes out a group's renderers, with a nested group's content in the place where its entry was
// sorted. If group 0 holds renderer 0, group 1 and renderer 3, and group 1 holds renderers 2 and
// 1, the result is 0, 2, 1, 3. The recursion ends because an inner group has a higher number than
// the one around it.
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
    // The pass has already begun, so it stays in the list with its clear settings even when
    // nothing is drawn.
    if (pass.Viewport.IsEmpty()) return;

    WorldPass world(camera, target, out);
    const unsigned mask = camera.GetCullingMask();
    // AppendDrawItems runs inside this loop, so a renderer must not call back into the same
    // builder: another walk would refill the vectors being read.
    for (const uint32_t index : _ordered) {
        const Drawn& d = _renderers[index];
        if ((mask & d.LayerBit) == 0) continue;
        Emit(world, *d.Source);
    }
}

void WorldDrawListBuilder::LeaveOut(const std::type_info& componentType) {
    _leftOut.push_back(&componentType);
    _types.assign(kTypeSlots, {});  // classified before the rule
    _typeCount = 0;
    _previous.clear();
    // A default record has a null scene pointer, which equals no real scene, so the next Gather
    // walks again.
    _gathered = {};
}

void WorldDrawListBuilder::AppendSubtree(SceneObject& root, WorldPass& pass) {
    _entries.clear();
    _renderers.clear();
    _seq = 0;
    _groupCount = 1;
    Visit(root, 0);
    if (_renderers.empty()) return;
    // A subtree is small and several are drawn a frame: sorted each time, and the whole-scene
    // order kept for the next camera pass is invalidated.
    _previous.clear();
    _gathered = {};
    Order();
    for (const uint32_t index : _ordered)
        Emit(pass, *_renderers[index].Source);
}

void BuildWorldDrawList(Scene& scene, glm::ivec2 screenSize, DrawList& out) {
    // LeaveOut is not called on this builder, so its walk skips no object for its component types.
    thread_local WorldDrawListBuilder builder;
    builder.Build(scene, screenSize, out);
}

}  // namespace engine
