#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/EngineContext.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// A cycle shorter than this is treated as this long, and a frame plays at most this many
// cycles, so a tiny looping duration cannot stall a frame.
constexpr float kMinDuration = 1.0f / 1000;
constexpr int kMaxCyclesPerFrame = 1000;

// Constant acceleration integrates exactly, so the path does not depend on the frame length.
void Integrate(ParticleSystem::Particle& p, float dt, const glm::vec3& gravity) {
    p.Position += p.Velocity * dt + gravity * (0.5f * dt * dt);
    p.Velocity += gravity * dt;
    p.Rotation += p.Spin * dt;
}

}  // namespace

void ParticleSystem::DeclareFields(FieldTable<ParticleSystem>& f) {
    f.Field("duration", &ParticleSystem::_duration)
        .Field("looping", &ParticleSystem::_looping)
        .Field("playOnEnable", &ParticleSystem::_playOnEnable)
        .Field("rateOverTime", &ParticleSystem::_rateOverTime)
        .Field("bursts", &ParticleSystem::_bursts)
        .Field("maxParticles", &ParticleSystem::_maxParticles)
        .Field("startLifetime", &ParticleSystem::_startLifetime)
        .Field("startSpeed", &ParticleSystem::_startSpeed)
        .Field("startSize", &ParticleSystem::_startSize)
        .Field("startRotation", &ParticleSystem::_startRotation)
        .Field("spin", &ParticleSystem::_spin)
        .Field("direction", &ParticleSystem::_direction)
        .Field("coneAngle", &ParticleSystem::_coneAngle)
        .Field("gravity", &ParticleSystem::_gravity)
        .Field("startColor", &ParticleSystem::_startColor)
        .Field("colorOverLife", &ParticleSystem::_colorOverLife)
        .Field("sizeOverLife", &ParticleSystem::_sizeOverLife)
        .Field("simulationSpace", &ParticleSystem::_space)
        .Field("useUnscaledTime", &ParticleSystem::_useUnscaledTime)
        .Field("randomSeed", &ParticleSystem::_randomSeed);
}

void ParticleSystem::Play() {
    if (_isPlaying) return;
    _isPlaying = true;
    _cycleTime = 0;
    _rateCarry = 0;
    uint32_t seed = _randomSeed;
    if (seed == 0) seed = GetScene() ? GetEngine().GetRandom().NextUInt() : 1;
    _random.Seed(seed);
}

void ParticleSystem::Stop() {
    _isPlaying = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::OnEnable() {
    if (_playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    // An effect switched off is gone; switched on again it starts afresh.
    Stop();
    Clear();
}

void ParticleSystem::OnAfterFrame() {
    const Time& time = GetEngine().GetTime();
    if (_useUnscaledTime)
        Simulate(std::min(time.UnscaledDeltaTime, time.MaximumDeltaTime));
    else
        Simulate(time.DeltaTime);
}

glm::mat4 ParticleSystem::GetSimulationToWorld() const {
    return _space == SimulationSpace::Local ? GetTransform().GetLocalToWorldMatrix() : glm::mat4(1);
}

glm::vec3 ParticleSystem::GravityInSimulationSpace() const {
    if (_space == SimulationSpace::World || _gravity == glm::vec3(0)) return _gravity;
    const glm::mat3 m(GetTransform().GetLocalToWorldMatrix());
    // A flattened emitter (scale 0) has no local axes to fall along.
    if (std::abs(glm::determinant(m)) < 1e-12f) return glm::vec3(0);
    return glm::inverse(m) * _gravity;
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;
    const glm::vec3 gravity = GravityInSimulationSpace();

    // Age first, so the particles made below are not stepped twice.
    auto alive = _particles.begin();
    for (Particle& p : _particles) {
        p.Age += dt;
        if (!(p.Age < p.Lifetime)) continue;  // a lifetime that is not a number ends at once too
        Integrate(p, dt, gravity);
        *alive++ = p;
    }
    _particles.erase(alive, _particles.end());

    if (!_isPlaying) return;
    const float duration = std::max(_duration, kMinDuration);
    // Walk the frame cycle by cycle; `offset` is how far into the frame the cycle time is.
    float offset = 0;
    for (int cycles = 0; offset < dt && _isPlaying && cycles < kMaxCyclesPerFrame;) {
        float span = dt - offset;
        const bool endsCycle = _cycleTime + span >= duration;
        if (endsCycle) span = std::max(duration - _cycleTime, 0.0f);  // a duration cut short mid-cycle
        const float from = _cycleTime, to = _cycleTime + span;
        // A finite system's last moment belongs to it; a loop's belongs to the next cycle's start.
        const bool closed = endsCycle && !_looping;
        for (const ParticleBurst& b : _bursts)
            if (b.Time >= from && (b.Time < to || (closed && b.Time <= duration)))
                Emit(b.Count, dt - (offset + (b.Time - from)), gravity);
        if (_rateOverTime > 0 && std::isfinite(_rateOverTime)) {
            const float before = _rateCarry;
            _rateCarry += _rateOverTime * span;
            const float whole = std::floor(_rateCarry);
            _rateCarry -= whole;
            // More than the cap's worth in one frame could never be made; a huge rate makes a
            // full system, not a loop of billions.
            const int count = static_cast<int>(std::min(whole, static_cast<float>(MaxParticlesLimit)));
            for (int m = 1; m <= count; ++m)
                Emit(1, dt - (offset + (static_cast<float>(m) - before) / _rateOverTime), gravity);
        }
        offset += span;
        _cycleTime = to;
        if (endsCycle) {
            ++cycles;
            if (_looping)
                _cycleTime = 0;
            else
                _isPlaying = false;
        }
    }
}

void ParticleSystem::Emit(int count, float age, const glm::vec3& gravity) {
    if (!(age > 0)) age = 0;
    // Particles that would all be born and gone within the frame cost nothing to skip.
    if (!(age < std::max(_startLifetime.x, _startLifetime.y))) return;
    count = std::min(count, MaxParticlesLimit);
    const bool world = _space == SimulationSpace::World;
    const glm::vec3 origin = world ? GetTransform().GetPosition() : glm::vec3(0);
    const glm::quat turn = world ? GetTransform().GetRotation() : glm::quat(1, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(_particles.size()) >= std::min(_maxParticles, MaxParticlesLimit)) return;
        // Draws in a fixed order, one set per particle, so a seed gives the same particles.
        Particle p;
        p.Lifetime = _random.Range(_startLifetime.x, _startLifetime.y);
        const float speed = _random.Range(_startSpeed.x, _startSpeed.y);
        const float angle = glm::radians(_direction + _random.Range(-0.5f, 0.5f) * _coneAngle);
        p.StartSize = _random.Range(_startSize.x, _startSize.y);
        p.Rotation = _random.Range(_startRotation.x, _startRotation.y);
        p.Spin = _random.Range(_spin.x, _spin.y);
        p.StartColor = _startColor;
        if (!(age < p.Lifetime)) continue;  // born and gone within the frame
        p.Position = origin;
        p.Velocity = turn * glm::vec3(std::cos(angle), std::sin(angle), 0) * speed;
        p.Age = age;
        Integrate(p, age, gravity);
        _particles.push_back(p);
    }
}

Color ParticleSystem::GetColor(const Particle& p) const {
    return p.StartColor * EvaluateGradient(_colorOverLife, p.NormalizedAge());
}

float ParticleSystem::GetSize(const Particle& p) const {
    return p.StartSize * EvaluateCurve(_sizeOverLife, p.NormalizedAge());
}

glm::vec3 ParticleSystem::GetWorldPosition(const Particle& p) const {
    if (_space == SimulationSpace::World) return p.Position;
    return glm::vec3(GetTransform().GetLocalToWorldMatrix() * glm::vec4(p.Position, 1));
}

}  // namespace engine
