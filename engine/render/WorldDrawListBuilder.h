#pragma once
// Turns the scene's renderers into the world passes of a DrawList: one pass per enabled camera
// (in Camera::GetAllCameras order), each holding the sprites and labels that camera sees, with
// corners already in the target's pixels.
//
// Draw order inside a pass: sorting layer (its place in SortingLayers), then sorting order, then
// hierarchy order (depth first, parents before children, components in order). A SortingGroup
// makes its subtree one block at the group's layer and order: the block is sorted among its
// neighbours by the group's key and everything inside it is sorted among itself.
//
// Renderers of other subsystems (derived from Renderer with Kind::Custom) take part in the same
// order and draw themselves through Renderer::AppendDrawItems.
//
// Culling: an object on render layer n is skipped by cameras whose culling mask lacks bit n;
// an item entirely outside the camera's viewport or its near..far range is skipped; so is an
// item with zero alpha and a sprite renderer without a sprite.
//
// Objects that hold a component of a type given to LeaveOut (the engine gives the canvas) are
// skipped with their subtrees: another pass draws them. The interface draws the world renderers
// inside its trees through AppendSubtree, in the same order rules.
//
// Keep one builder alive across frames: its buffers and the list's are reused, so building a
// steady scene allocates nothing.
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace engine {

class Scene;
class SceneObject;
class Camera;
class Renderer;
class Component;
class WorldPass;

class WorldDrawListBuilder {
public:
    // Clears `out` and fills it with a pass for every enabled camera of the scene.
    void Build(Scene& scene, glm::ivec2 screenSize, DrawList& out);
    // Appends the pass of one camera (enabled or not) without clearing `out`.
    void AppendCamera(Scene& scene, Camera& camera, glm::ivec2 screenSize, DrawList& out);
    // Objects holding a component of exactly this type are left out with their subtrees.
    void LeaveOut(const std::type_info& componentType);
    // Draws the renderers of the subtree at `root` through `pass`, sorted among themselves as in
    // a camera pass; render layers are not checked (the caller chose the subtree).
    void AppendSubtree(SceneObject& root, WorldPass& pass);

private:
    struct Entry {
        // Block, sorting layer and sorting order packed so one comparison orders them: group in
        // the top 24 bits, layer in the next 8, the order (offset to unsigned) in the low 32.
        uint64_t Key;
        uint32_t Seq;     // hierarchy position, the tie-break
        int32_t Payload;  // >= 0: index into _renderers; < 0: the nested group -(Payload + 1)
        int32_t Group() const { return static_cast<int32_t>(Key >> 40); }
        bool operator==(const Entry&) const = default;
    };
    enum class TypeClass : uint8_t { Other, Sprite, Text, Trail, Custom, Group, LeftOut };
    struct Drawn {
        const Renderer* Source;
        uint32_t LayerBit;  // 1 << render layer of its object
    };

    static Entry MakeEntry(int32_t group, int layer, int order, uint32_t seq, int32_t payload);
    // Sorts components into the kinds the walk cares about; each distinct type is asked once.
    TypeClass Classify(const Component& c);
    void Gather(Scene& scene);
    // Sorts the visited entries into _ordered (groups flattened).
    void Order();
    void Visit(SceneObject& o, int32_t group);
    void Flatten(int32_t group);
    void AppendPass(Camera& camera, glm::ivec2 screenSize, DrawList& out);

    // What the last walk saw: the scene and its draw-order version, and the sorting layers' list.
    struct Gathered {
        const Scene* From = nullptr;
        uint64_t Version = 0;
        uint32_t Layers = 0;
        bool operator==(const Gathered&) const = default;
    };
    Gathered _gathered;
    std::vector<Entry> _entries;
    // The entries as gathered last time, before sorting: when a frame gathers the same ones, the
    // sorted order is the same and the sort is skipped.
    std::vector<Entry> _previous;
    std::vector<Drawn> _renderers;
    std::vector<uint32_t> _groupBegin;  // per group, its range in the sorted entries
    std::vector<uint32_t> _groupEnd;
    std::vector<uint32_t> _ordered;  // indices into _renderers in final draw order
    std::vector<Camera*> _cameras;
    // Types seen so far, open addressing on the type's address: a scene has a few dozen types
    // and the walk asks for every component of every shown object.
    static constexpr size_t kTypeSlots = 256;
    std::vector<std::pair<const std::type_info*, TypeClass>> _types =
        std::vector<std::pair<const std::type_info*, TypeClass>>(kTypeSlots);
    size_t _typeCount = 0;
    std::vector<const std::type_info*> _leftOut;
    uint32_t _seq = 0;
    int32_t _groupCount = 0;
};

// Builds with a builder kept for the calling thread (tests, tools); a back end keeps its own.
void BuildWorldDrawList(Scene& scene, glm::ivec2 screenSize, DrawList& out);

}  // namespace engine
