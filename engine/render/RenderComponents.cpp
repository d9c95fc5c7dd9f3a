/*
 * Describes the drawing components to the engine: which named fields each one has, how their enum
 * values are spelled, and under which type names the components are registered. Each DeclareFields
 * fills a FieldTable, binding a name either directly to a member or to a getter and setter pair.
 * The sprite, text and trail renderers end by including the fields of their Renderer base, so the
 * sorting settings are declared once for all three. RegisterRenderComponents then hands the
 * concrete types to the registry.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// These EnumNames specialisations have to stand before the DeclareFields functions that use the
// enums, because a template must be specialised before its first use would instantiate it. The
// array length is written out, so a new enum value needs both a new row and a larger count.
template <>
struct EnumNames<Camera::ClearFlags> {
    static constexpr std::array<EnumName<Camera::ClearFlags>, 3> Values{
        {{"SolidColor", Camera::ClearFlags::SolidColor},
         {"DepthOnly", Camera::ClearFlags::DepthOnly},
         {"Nothing", Camera::ClearFlags::Nothing}}};
};
template <>
struct EnumNames<SpriteRenderer::DrawMode> {
    static constexpr std::array<EnumName<SpriteRenderer::DrawMode>, 2> Values{
        {{"Simple", SpriteRenderer::DrawMode::Simple}, {"Sliced", SpriteRenderer::DrawMode::Sliced}}};
};
template <>
struct EnumNames<TextLabel::HorizontalAlignment> {
    using A = TextLabel::HorizontalAlignment;
    static constexpr std::array<EnumName<A>, 3> Values{
        {{"Left", A::Left}, {"Center", A::Center}, {"Right", A::Right}}};
};
template <>
struct EnumNames<TextLabel::VerticalAlignment> {
    using A = TextLabel::VerticalAlignment;
    static constexpr std::array<EnumName<A>, 3> Values{
        {{"Top", A::Top}, {"Middle", A::Middle}, {"Bottom", A::Bottom}}};
};

// Being a static member, this function may take pointers to members that outside code cannot
// reach. The clearFlags field is an enum and relies on the names listed above.
void Camera::DeclareFields(FieldTable<Camera>& f) {
    f.Field("orthographic", &Camera::_orthographic)
        .Field("orthographicSize", &Camera::_orthographicSize)
        .Field("fieldOfView", &Camera::_fieldOfView)
        .Field("nearClipPlane", &Camera::_nearClipPlane)
        .Field("farClipPlane", &Camera::_farClipPlane)
        .Field("depth", &Camera::_depth)
        .Field("backgroundColor", &Camera::_backgroundColor)
        .Field("clearFlags", &Camera::_clearFlags)
        .Field("cullingMask", &Camera::_cullingMask)
        .Field("main", &Camera::_main)
        // [x, y, width, height], normalised.
        .Property(
            "viewportRect",
            [](const Camera& c) {
                const Rect r = c.GetViewportRect();
                return glm::vec4(r.X, r.Y, r.Width, r.Height);
            },
            [](Camera& c, glm::vec4 v) {
                // The vector carries a corner and a size, not two corners, so z is the width and w
                // the height: [0.5, 0, 0.5, 1] is the right half.
                c.SetViewportRect({v.x, v.y, v.z, v.w});
            });
}

// The layer goes through its setter because a new name must also drop the cached place in
// SortingLayers and report a changed draw order; writing the name alone would leave the old place
// in use.
void Renderer::DeclareFields(FieldTable<Renderer>& f) {
    f.Property("sortingLayer", &Renderer::GetSortingLayerName, &Renderer::SetSortingLayerName)
        .Field("sortingOrder", &Renderer::_sortingOrder);
}

void SpriteRenderer::DeclareFields(FieldTable<SpriteRenderer>& f) {
    f.Field("sprite", &SpriteRenderer::_sprite)
        .Field("color", &SpriteRenderer::_color)
        .Field("flipX", &SpriteRenderer::_flipX)
        .Field("flipY", &SpriteRenderer::_flipY)
        .Field("drawMode", &SpriteRenderer::_drawMode)
        .Field("size", &SpriteRenderer::_size)
        .Include<Renderer>();
}

void TextLabel::DeclareFields(FieldTable<TextLabel>& f) {
    f.Field("text", &TextLabel::_text)
        .Field("font", &TextLabel::_font)
        .Field("fontSize", &TextLabel::_fontSize)
        .Field("color", &TextLabel::_color)
        .Field("horizontalAlignment", &TextLabel::_horizontal)
        .Field("verticalAlignment", &TextLabel::_vertical)
        .Field("size", &TextLabel::_size)
        .Field("wrap", &TextLabel::_wrap)
        .Field("richText", &TextLabel::_richText)
        .Include<Renderer>();
}

void TrailRenderer::DeclareFields(FieldTable<TrailRenderer>& f) {
    f.Field("time", &TrailRenderer::_time)
        .Field("startWidth", &TrailRenderer::_startWidth)
        .Field("endWidth", &TrailRenderer::_endWidth)
        .Field("widthMultiplier", &TrailRenderer::_widthMultiplier)
        .Field("startColor", &TrailRenderer::_startColor)
        .Field("endColor", &TrailRenderer::_endColor)
        .Field("minVertexDistance", &TrailRenderer::_minVertexDistance)
        .Field("emitting", &TrailRenderer::_emitting)
        .Include<Renderer>();
}

// SortingGroup derives from Component, not Renderer, so it cannot include the shared fields and
// declares its own pair. Its order is called "order" here, while renderers use "sortingOrder".
void SortingGroup::DeclareFields(FieldTable<SortingGroup>& f) {
    f.Property("sortingLayer", &SortingGroup::GetSortingLayerName, &SortingGroup::SetSortingLayerName)
        .Field("order", &SortingGroup::_sortingOrder);
}

// Renderer itself is not registered: it is abstract, and its fields reach the table through the
// types that include them.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<SortingGroup>("SortingGroup");
    registry.Register<TextLabel>("TextLabel");
    registry.Register<TrailRenderer>("TrailRenderer");
}

}  // namespace engine
