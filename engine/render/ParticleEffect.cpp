/*
 * Simulates particles on the CPU. Update passes the frame's time to Simulate, which ages and moves
 * the live particles, removes the expired ones, then emits what the rate and the bursts owe for
 * that time. Play resets the cycle and emits the first burst at once; Stop clears the flags that
 * Simulate reads, so particles left alive keep moving. Spawning and stepping only mark colours as
 * stale, and particles() computes them when read.
 */
#include "engine/render/ParticleEffect.h"
#include "engine/content/Reflection.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wisp {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleEffect::Start() {
    if (playOnAwake) Play();
}

void ParticleEffect::OnEnable() {
    // The first enabling waits for Start, so fields set right after creation count.
    if (HasStarted() && playOnAwake) Play();
}

void ParticleEffect::OnDisable() { Stop(true); }

void ParticleEffect::Update() { Simulate(Time::deltaTime()); }

void ParticleEffect::Play() {
    if (_playing) return;
    _playing = true;
    _emitting = true;
    _time = 0;
    _emitDebt = 0;
    Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
    _playing = false;
    _emitting = false;
    if (clear) Clear();
}

float ParticleEffect::Uniform() {
    if (!_seeded) {
        _rng.seed(Random::DrawSeed());
        _seeded = true;
    }
    // The generator yields 32 bits, so dividing by 2^32 scales them to 0..1; rounding to float can
    // give exactly 1.
    return float(double(_rng()) / 4294967296.0);
}

void ParticleEffect::Emit(int count) {
    // Particles over the cap are dropped, not postponed: with 995 alive and a cap of 1000, a count
    // of 10 spawns 5.
    for (int i = 0; i < count && int(_particles.size()) < maxParticles; ++i) Spawn();
}

void ParticleEffect::Spawn() {
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    Vec3 position, direction;
    if (shape == ParticleShape::Sphere) {
        float z = 2 * Uniform() - 1, phi = kTau * Uniform();
        float ring = std::sqrt(std::max(0.0f, 1 - z * z));
        direction = {ring * std::cos(phi), ring * std::sin(phi), z};
        // The cube root spreads points evenly through the volume; without it they would crowd at
        // the centre.
        position = direction * (shapeRadius * std::cbrt(Uniform()));
    } else {
        // A point on the base disc; the further out, the more the direction opens.
        float f = std::sqrt(Uniform()), phi = kTau * Uniform();
        float tilt = glm::radians(shapeAngle) * f;
        position = Vec3(std::cos(phi), std::sin(phi), 0) * (shapeRadius * f);
        direction = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt)};
    }
    Vec3 velocity = direction * startSpeed;
    if (simulationSpace == SimulationSpace::World) {
        // The entity's transform is applied once, at birth, so moving the entity later leaves the
        // particle where it is.
        position = transform().TransformPoint(position);
        velocity = transform().TransformDirection(velocity);
    }
    _particles.push_back({position, velocity, startColor, startColor, startSize, 0, std::max(startLifetime, 0.0f)});
    _colorsStale = true;
}

const std::vector<ParticleEffect::Particle>& ParticleEffect::particles() const {
    if (_colorsStale)
        for (Particle& p : _particles) {
            // A particle not yet stepped is at the gradient's start, even one that lives 0 s.
            const float t = p.age <= 0 ? 0 : p.lifetime > 0 ? p.age / p.lifetime : 1;
            p.color = p.startColor * colorOverLifetime.Evaluate(t);
        }
    _colorsStale = false;
    return _particles;
}

void ParticleEffect::Simulate(float dt) {
    // Stopped and empty: nothing moves and nothing is emitted until it plays again.
    if (dt <= 0 || (!_playing && _particles.empty())) return;
    Vec3 gravity = Vec3(0, -kGravity * gravityModifier, 0);
    // Gravity points down in the world, so it is turned into the entity's axes, where local
    // velocities are kept.
    if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    _colorsStale = !_particles.empty();
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    float remaining = dt;
    while (_emitting && remaining > 0) {
        float step = std::min(remaining, std::max(duration - _time, 0.0f));
        // The fraction is carried over: at 10 per second and 0.016 s steps the debt grows by 0.16,
        // and the first particle comes on the seventh step.
        _emitDebt += emissionRate * step;
        int due = int(_emitDebt);
        _emitDebt -= float(due);
        Emit(due);
        _time += step;
        remaining -= step;
        if (_time < duration) break;
        // A step across the cycle's end is split here: 0.3 s taken at 4.9 of 5 spends 0.1,
        // restarts with a burst, then spends 0.2. A duration of 0 must not loop, as its steps
        // would never use up the remaining time.
        if (loop && duration > 0) {
            _time = 0;
            Emit(burstCount);
        } else {
            _emitting = false;
        }
    }
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

WISP_REGISTER(
    ParticleEffect, [](auto& t) { t.Method("Play", &ParticleEffect::Play); }, duration, loop, playOnAwake,
    startLifetime, startSpeed, startSize, startColor, colorOverLifetime, gravityModifier, maxParticles, simulationSpace,
    emissionRate, burstCount, shape, shapeRadius, shapeAngle)

}  // namespace wisp
