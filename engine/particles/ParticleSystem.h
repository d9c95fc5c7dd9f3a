#pragma once
// Makes, moves and ends particles; drawing is left to a ParticleRenderer (world) or a
// ParticleGraphic (interface) on the same object.
//
// Emission: `bursts` (a count at a moment of each cycle) and `rateOverTime` (particles a second),
// for `duration` seconds, over and over while `looping`. Each particle draws its lifetime, speed,
// direction (`direction` degrees in the emitter's XY plane, 90 = up, spread evenly over
// `coneAngle`), size, rotation and spin from the system's own ranges ([min, max]), falls by
// `gravity` (world axes and units; in local space turned into the emitter's axes), and is tinted
// by `startColor` x `colorOverLife` and sized by `startSize` x `sizeOverLife` at age / lifetime.
// A particle made part-way through a frame is aged by the rest of the frame, so a burst or a rate
// gives the same particles whatever the frame length, and a particle ends in the frame its age
// reaches its lifetime. At `maxParticles` live ones, no new particle is made (none is queued).
//
// Space: World particles stay where they were made when the emitter moves; Local ones are kept in
// the emitter's own space and move, turn and scale with it.
//
// Time: game time (stops while paused), or real time with `useUnscaledTime` so an effect plays on
// a paused screen; a frame counts at most Time::MaximumDeltaTime either way. Steps run after the
// frame's updates and tweens (OnAfterFrame), so the emitter's final placement is used.
//
// Randomness: each Play seeds the system's own generator from the engine's shared one, so a
// headless run with a given seed repeats exactly; `randomSeed` other than 0 fixes the seed
// instead (the same effect every time it plays).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleCurves.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class ParticleSystem final : public Component {
public:
    enum class SimulationSpace : uint8_t { Local, World };

    struct Particle {
        glm::vec3 Position{0};  // in the simulation space
        glm::vec3 Velocity{0};
        float Rotation = 0;  // degrees about Z
        float Spin = 0;      // degrees a second
        float StartSize = 1;
        Color StartColor = Color::White();
        float Age = 0;
        float Lifetime = 1;

        float NormalizedAge() const { return Lifetime > 0 ? Age / Lifetime : 1; }
    };

    // However large maxParticles is set, no system holds more (a template cannot ask for the
    // memory of billions).
    static constexpr int MaxParticlesLimit = 100'000;

    // Starts emitting from the beginning of a cycle (a system already playing goes on as it is).
    void Play();
    // Stops emitting; live particles go on to the end of their lives.
    void Stop();
    // Removes every live particle.
    void Clear();
    bool IsPlaying() const { return _isPlaying; }
    // Playing, or particles still live.
    bool IsAlive() const { return _isPlaying || !_particles.empty(); }
    // Seconds into the current cycle.
    float GetCycleTime() const { return _cycleTime; }

    // Advances the system by `seconds` as a frame would (tests and tools; the frame calls it).
    void Simulate(float seconds);

    const std::vector<Particle>& GetParticles() const { return _particles; }
    size_t GetParticleCount() const { return _particles.size(); }
    Color GetColor(const Particle& p) const;
    float GetSize(const Particle& p) const;
    // The particle's centre in the world.
    glm::vec3 GetWorldPosition(const Particle& p) const;
    // Simulation space to world: the emitter's matrix in local space, identity in world space.
    glm::mat4 GetSimulationToWorld() const;

    // Settings (the template fields of the same names).
    float GetDuration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool IsLooping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool IsPlayOnEnable() const { return _playOnEnable; }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }
    float GetRateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float perSecond) { _rateOverTime = perSecond; }
    const std::vector<ParticleBurst>& GetBursts() const { return _bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts) { _bursts = std::move(bursts); }
    int GetMaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int max) { _maxParticles = max; }
    glm::vec2 GetStartLifetime() const { return _startLifetime; }
    void SetStartLifetime(glm::vec2 range) { _startLifetime = range; }
    glm::vec2 GetStartSpeed() const { return _startSpeed; }
    void SetStartSpeed(glm::vec2 range) { _startSpeed = range; }
    glm::vec2 GetStartSize() const { return _startSize; }
    void SetStartSize(glm::vec2 range) { _startSize = range; }
    glm::vec2 GetStartRotation() const { return _startRotation; }
    void SetStartRotation(glm::vec2 degrees) { _startRotation = degrees; }
    glm::vec2 GetSpin() const { return _spin; }
    void SetSpin(glm::vec2 degreesPerSecond) { _spin = degreesPerSecond; }
    float GetDirection() const { return _direction; }
    void SetDirection(float degrees) { _direction = degrees; }
    float GetConeAngle() const { return _coneAngle; }
    void SetConeAngle(float degrees) { _coneAngle = degrees; }
    glm::vec3 GetGravity() const { return _gravity; }
    void SetGravity(glm::vec3 g) { _gravity = g; }
    Color GetStartColor() const { return _startColor; }
    void SetStartColor(const Color& c) { _startColor = c; }
    const std::vector<ColorKey>& GetColorOverLife() const { return _colorOverLife; }
    void SetColorOverLife(std::vector<ColorKey> keys) { _colorOverLife = std::move(keys); }
    const std::vector<FloatKey>& GetSizeOverLife() const { return _sizeOverLife; }
    void SetSizeOverLife(std::vector<FloatKey> keys) { _sizeOverLife = std::move(keys); }
    SimulationSpace GetSimulationSpace() const { return _space; }
    void SetSimulationSpace(SimulationSpace space) { _space = space; }
    bool IsUseUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { _useUnscaledTime = unscaled; }
    uint32_t GetRandomSeed() const { return _randomSeed; }
    void SetRandomSeed(uint32_t seed) { _randomSeed = seed; }

    static void DeclareFields(FieldTable<ParticleSystem>& f);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

private:
    // Makes up to `count` particles that are `age` seconds old at the end of the frame.
    void Emit(int count, float age, const glm::vec3& gravity);
    glm::vec3 GravityInSimulationSpace() const;

    // Settings.
    float _duration = 5;
    bool _looping = true;
    bool _playOnEnable = true;
    float _rateOverTime = 10;
    std::vector<ParticleBurst> _bursts;
    int _maxParticles = 1000;
    glm::vec2 _startLifetime{1, 1};
    glm::vec2 _startSpeed{1, 1};
    glm::vec2 _startSize{0.2f, 0.2f};
    glm::vec2 _startRotation{0, 0};
    glm::vec2 _spin{0, 0};
    float _direction = 90;
    float _coneAngle = 30;
    glm::vec3 _gravity{0};
    Color _startColor = Color::White();
    std::vector<ColorKey> _colorOverLife;
    std::vector<FloatKey> _sizeOverLife;
    SimulationSpace _space = SimulationSpace::Local;
    bool _useUnscaledTime = false;
    uint32_t _randomSeed = 0;

    // State.
    bool _isPlaying = false;
    float _cycleTime = 0;
    float _rateCarry = 0;  // the part of a particle the rate has built up
    Random _random;
    std::vector<Particle> _particles;
};

template <>
struct EnumNames<ParticleSystem::SimulationSpace> {
    static constexpr std::array<EnumName<ParticleSystem::SimulationSpace>, 2> Values{
        {{"Local", ParticleSystem::SimulationSpace::Local},
         {"World", ParticleSystem::SimulationSpace::World}}};
};

}  // namespace engine
