/*
 * Draws the particles of the system found through GetComponent as screen-space quads in an
 * interface draw list. Sprite, texture coordinates and clip are filled in once; corners and tint
 * are rewritten for each particle before its item is added.
 */
#include "engine/particles/ParticleGraphic.h"

#include "engine/particles/ParticleQuad.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"

namespace engine {

void ParticleGraphic::AppendDrawItems(const UiDrawContext& ctx) const {
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    if (!system || system->GetParticleCount() == 0) return;
    const glm::mat4 toWorld = system->GetSimulationToWorld();
    const Sprite* sprite = _sprite.get();
    const glm::vec4 uv = sprite ? sprite->GetUvRect() : glm::vec4(0, 0, 1, 1);
    const float half = 0.5f * (sprite ? ParticleSpriteAspect(*sprite) : 1.0f);
    // One unit tall and as wide as the aspect: an aspect of 2 gives half = 1, so x runs from -1 to
    // 1. The Uvs below must keep this corner order, starting bottom-left; lower corners take uv.w
    // and upper ones uv.y.
    const glm::vec4 corners[4] = {
        {-half, -0.5f, 0, 1}, {half, -0.5f, 0, 1}, {half, 0.5f, 0, 1}, {-half, 0.5f, 0, 1}};

    DrawItem item;
    item.SpriteRef = sprite;
    item.Uvs[0] = {uv.x, uv.w};
    item.Uvs[1] = {uv.z, uv.w};
    item.Uvs[2] = {uv.z, uv.y};
    item.Uvs[3] = {uv.x, uv.y};
    item.HasClip = ctx.HasClip;
    item.Clip = ctx.Clip;
    item.Source = GetId();
    for (const ParticleSystem::Particle& p : system->GetParticles()) {
        Color tint = _color * system->GetColor(p);
        tint.A *= ctx.Alpha;
        if (tint.A <= 0) continue;
        // Applied right to left: the quad is placed in simulation space first, then taken to world
        // space.
        const glm::mat4 world = toWorld * ParticleQuadMatrix(p.Position, p.Rotation, system->GetSize(p));
        for (int i = 0; i < 4; ++i)
            item.Corners[i] = ctx.Root.WorldToScreen(glm::vec3(world * corners[i]));
        item.Tint = tint;
        ctx.List.AddItem(item);
    }
}

void ParticleGraphic::DeclareFields(FieldTable<ParticleGraphic>& f) {
    f.Include<Graphic>();
    f.Field("sprite", &ParticleGraphic::_sprite);
}

}  // namespace engine
