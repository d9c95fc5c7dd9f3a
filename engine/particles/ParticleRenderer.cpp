/*
 * Works out the world bounds of an object's live particles and turns each visible one into a quad
 * for the world pass. Both paths look the ParticleSystem up afresh and only read it: it gives
 * position, size and colour at the particle's current age, while the sprite and base colour are
 * the renderer's own. Quads are laid out in simulation space, then carried to world and screen by
 * matrices fetched once per call.
 */
#include "engine/particles/ParticleRenderer.h"

#include <cmath>
#include <limits>

#include "engine/particles/ParticleQuad.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldPass.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

const ParticleSystem* ParticleRenderer::GetSystem() const {
    return GetComponent<ParticleSystem>();
}

// Boxes the particle centres, then widens the box by one margin taken from the largest particle.
// With no system or no particles it is a zero-size box at the object's position.
Bounds ParticleRenderer::GetBounds() const {
    const ParticleSystem* system = GetSystem();
    if (!system || system->GetParticleCount() == 0) return Bounds{GetTransform().GetPosition(), glm::vec3(0)};
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    float reach = 0;
    for (const ParticleSystem::Particle& p : system->GetParticles()) {
        const glm::vec3 at = system->GetWorldPosition(p);
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
        reach = std::max(reach, std::abs(system->GetSize(p)));
    }
    // A turned or stretched sprite reaches at most its diagonal; local space adds the scale.
    const glm::vec3 scale = system->GetSimulationSpace() == ParticleSystem::SimulationSpace::Local
                                ? GetTransform().GetLossyScale()
                                : glm::vec3(1);
    const float aspect = _sprite ? ParticleSpriteAspect(*_sprite) : 1.0f;
    // 0.75 covers the half diagonal: a square of size 1 reaches 0.707 and gets 0.75; at aspect 2
    // it reaches 1.118 and gets 1.5.
    const float half =
        reach * std::max(1.0f, aspect) * 0.75f * std::max(std::abs(scale.x), std::abs(scale.y));
    return Bounds::FromMinMax(lo - glm::vec3(half, half, 0), hi + glm::vec3(half, half, 0));
}

void ParticleRenderer::AppendDrawItems(WorldPass& pass) const {
    const ParticleSystem* system = GetSystem();
    if (!system || system->GetParticleCount() == 0 || _color.A <= 0) return;
    const glm::mat4 toWorld = system->GetSimulationToWorld();
    const Sprite* sprite = _sprite.get();
    const glm::vec4 uv = sprite ? sprite->GetUvRect() : glm::vec4(0, 0, 1, 1);
    const float aspect = sprite ? ParticleSpriteAspect(*sprite) : 1.0f;
    const Rect unit{-0.5f * aspect, -0.5f, aspect, 1};
    // Every quad is the unit quad turned, sized and moved in the simulation space, so its map to
    // the target is a blend of the emitter's mapped axes: no matrix product per particle.
    const glm::mat4& toScreen = pass.GetWorldToScreen();
    const WorldPass::LocalMap axes(toScreen, toWorld);
    // The blend below needs the Z axis too, or particles with a Z position would land in the wrong
    // place.
    const glm::vec4 axisZ = toScreen * toWorld[2];
    WorldPass::LocalMap map = axes;
    glm::mat4 world = toWorld;
    for (const ParticleSystem::Particle& p : system->GetParticles()) {
        const Color tint = _color * system->GetColor(p);
        if (tint.A <= 0) continue;
        const float size = system->GetSize(p), turn = glm::radians(p.Rotation);
        const float c = std::cos(turn) * size, s = std::sin(turn) * size;
        // Same columns as ParticleQuadMatrix: at 90 degrees and size 2, c is 0 and s is 2, so X
        // becomes twice the emitter's Y axis and Y minus twice its X axis.
        map.X = axes.X * c + axes.Y * s;
        map.Y = axes.Y * c - axes.X * s;
        map.Origin = axes.X * p.Position.x + axes.Y * p.Position.y + axisZ * p.Position.z + axes.Origin;
        world[0] = toWorld[0] * c + toWorld[1] * s;
        world[1] = toWorld[1] * c - toWorld[0] * s;
        world[3] = toWorld * glm::vec4(p.Position, 1);
        pass.AddQuad(*this, map, world, unit, sprite, uv, tint);
    }
}

void ParticleRenderer::DeclareFields(FieldTable<ParticleRenderer>& f) {
    f.Field("sprite", &ParticleRenderer::_sprite)
        .Field("color", &ParticleRenderer::_color)
        .Include<Renderer>();
}

}  // namespace engine
