#pragma once
// What a frame draws, in final order, independent of any drawing back end.
//
// The world pass builder (BuildWorldDrawList) fills one pass per camera; the interface adds its
// canvases after the world. A back end walks the passes in order: for each pass it selects the
// target (screen or render texture), clears when asked, sets the viewport and draws the pass's
// items one after another; a later item covers an earlier one. Nothing is depth-tested.
//
// Coordinates: every position here is in pixels of the pass's target with the origin at the
// bottom-left corner and y up (the engine's screen convention). A back end whose origin is the
// top-left (SDL) maps y to `TargetHeight - y`.
//
// Lifetime: asset pointers (sprite, font, render texture) are borrowed from the components that
// were drawn; the list is valid until the scene changes (consume it within the frame).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"

namespace engine {

class Sprite;
class Font;
class RenderTexture;

struct DrawItem {
    enum class Kind : uint8_t {
        Quad,  // a textured (sprite or render texture) or solid-colour quadrilateral
        Text,  // a run of text laid out by the back end inside the quadrilateral
    };
    enum class HAlign : uint8_t { Left, Center, Right };
    enum class VAlign : uint8_t { Top, Middle, Bottom };
    enum TextFlag : uint8_t {
        TextWrap = 1,      // break lines at the box width (otherwise only at '\n')
        TextRichText = 2,  // "<color=#RRGGBB>" / "<color=#RRGGBBAA>" ... "</color>" tags colour runs
    };

    Kind Type = Kind::Quad;

    // Corners in target pixels, in the order of the source's local rectangle: bottom-left,
    // bottom-right, top-right, top-left. A flipped or mirrored source keeps that order, so the
    // corners may wind the other way round; draw both windings (no back-face culling).
    glm::vec2 Corners[4] = {};
    // Texture coordinates of the corners, 0..1 across the whole texture, v = 0 at the image's top
    // row (file order). Flips and mirrors live in the corners, not here.
    glm::vec2 Uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

    // At most one texture source; neither means a solid quad of Tint.
    const Sprite* SpriteRef = nullptr;
    const RenderTexture* TextureRef = nullptr;
    // Multiplies the texture (or is the colour of a solid quad / of text); alpha blends.
    Color Tint = Color::White();

    // Scissor in target pixels (bottom-left origin). Only read when HasClip.
    bool HasClip = false;
    Rect Clip;

    // Text items: the box is Corners (left-to-right along 0->1, bottom-to-top along 0->3); the
    // back end lays glyphs out in box space and maps them through the box, so a rotated or
    // mirrored label draws rotated or mirrored. FontRef null: the default font.
    const Font* FontRef = nullptr;
    float FontPixelSize = 0;  // em size on the target, in pixels
    HAlign Horizontal = HAlign::Center;
    VAlign Vertical = VAlign::Middle;
    uint8_t TextFlags = 0;
    uint32_t TextOffset = 0;  // into DrawList::TextBuffer
    uint32_t TextLength = 0;

    // Where the item came from (a renderer, label or interface element), for tests and picking.
    ObjectId Source;
    // Local quad space to world (object matrix with flips applied); identity for interface items.
    glm::mat4 World{1};
    // Distance from the camera along its view direction (world items), for diagnostics.
    float Depth = 0;
};

struct DrawPass {
    ObjectId CameraId;                      // the camera of a world pass; none for an overlay
    const RenderTexture* Target = nullptr;  // null: the screen
    int TargetWidth = 0;                    // size of the target in pixels
    int TargetHeight = 0;
    Rect Viewport;            // pixels of the target, bottom-left origin
    bool ClearColor = false;  // clear the viewport to Background before drawing
    Color Background = Color::Black();
    uint32_t FirstItem = 0;  // items [FirstItem, FirstItem + ItemCount)
    uint32_t ItemCount = 0;
};

class DrawList {
public:
    // Screen size this list was built for.
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    std::vector<DrawPass> Passes;
    std::vector<DrawItem> Items;
    std::string TextBuffer;  // text of all text items, back to back

    // Empties the list but keeps every buffer's capacity, so a steady frame allocates nothing.
    void Clear() {
        Passes.clear();
        Items.clear();
        TextBuffer.clear();
    }

    // Starts a pass; items added afterwards belong to it until the next BeginPass.
    DrawPass& BeginPass(const DrawPass& pass) {
        DrawPass& p = Passes.emplace_back(pass);
        p.FirstItem = static_cast<uint32_t>(Items.size());
        p.ItemCount = 0;
        return p;
    }
    // Appends an item to the current pass (a pass must have been begun).
    DrawItem& AddItem(const DrawItem& item) {
        Passes.back().ItemCount++;
        return Items.emplace_back(item);
    }
    // Appends a text item, copying `text` into the shared buffer.
    DrawItem& AddText(const DrawItem& item, std::string_view text) {
        DrawItem& added = AddItem(item);
        added.Type = DrawItem::Kind::Text;
        added.TextOffset = static_cast<uint32_t>(TextBuffer.size());
        added.TextLength = static_cast<uint32_t>(text.size());
        TextBuffer.append(text);
        return added;
    }

    std::string_view GetText(const DrawItem& item) const {
        return std::string_view(TextBuffer).substr(item.TextOffset, item.TextLength);
    }
    const DrawItem* PassBegin(const DrawPass& p) const { return Items.data() + p.FirstItem; }
    const DrawItem* PassEnd(const DrawPass& p) const { return Items.data() + p.FirstItem + p.ItemCount; }
};

}  // namespace engine
