#pragma once
// The interface as drawing and pointer routing see it: blocks (a root canvas, or a nested canvas
// that overrides the sorting) in drawing order, each with its graphics in drawing order, and for
// every graphic the alpha and ray switch of its canvas groups and the clip of the scroll views
// around it. One walk of the scene builds it; drawing walks it forwards, taps backwards.
//
// Building only collects: the layout must have run first (Canvas::UpdateAllLayouts; the engine's
// layout phase does it once per frame). The elements and canvases are held by handle, so a tree
// kept while hooks run never reaches a component destroyed since; a consumer skips dead ones,
// and asks each graphic whether it is active and enabled (switched-off ones are collected too).
//
// An object inside a block without a RectTransform, under one that has it, is a model: world
// renderers (sprites of a rig, particles) that draw with the block at that place in the walk.
// The model is its subtree down to the next RectTransform. Models take no taps.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Rect.h"

namespace engine {

class Scene;
class SceneObject;
class Canvas;
class Graphic;

class UiTree {
public:
    struct Element {
        Ref<Graphic> Source;
        float Alpha;          // of the canvas groups above
        bool BlocksRaycasts;  // every group above lets rays hit it
        bool HasClip;
        Rect Clip;  // pixels of the block's target, bottom-left origin
    };
    struct Model {
        Ref<SceneObject> Root;
        uint32_t Before;  // draws after this many of the block's elements, before the rest
        float Alpha;
        bool HasClip;
        Rect Clip;
    };
    struct Block {
        Ref<const Canvas> Owner;  // the canvas the block draws at
        Ref<const Canvas> Root;   // the root canvas that places it
        int SortingOrder;
        uint32_t Sequence;  // scene order, the tie-break
        std::vector<Element> Elements;
        std::vector<Model> Models;  // in walk order
    };

    // Collects the interface of a scene already laid out.
    void Build(const Scene& scene);
    // Blocks sorted by sorting order, ties in scene order: the last block draws on top.
    const std::vector<Block>& GetBlocks() const { return _blocks; }

private:
    struct State {
        int BlockIndex = -1;
        float Alpha = 1;
        bool BlocksRaycasts = true;
        bool HasClip = false;
        bool InModel = false;
        Rect Clip;
    };
    void Visit(SceneObject& o, State state);

    std::vector<Block> _blocks;
    std::vector<const SceneObject*> _clippers;  // viewports of the scroll views met so far
    std::vector<const Canvas*> _canvases;
    std::vector<const SceneObject*> _interfaceRoots;  // scene roots that hold a live canvas
};

}  // namespace engine
