#pragma once
// A particle system simulated on the CPU, so the renderer only draws `particles()`.
//
// A cycle lasts `duration` seconds of game time: `burstCount` particles at its start, then
// `emissionRate` per second. A looping effect starts the next cycle; a one-off stops emitting
// and stays playing until its last particle dies. Particles start on the shape (a sphere, or a
// cone opening along the entity's +z), move at `startSpeed`, fall with `gravityModifier` × g,
// and take `startColor` × `colorOverLifetime` at their age.
//
// Random draws come from the effect's own generator, seeded from wisp::Random on its first
// emission (one draw), so a run with a fixed seed repeats.
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Gradient.h"

#include <random>
#include <vector>

namespace wisp {

enum class ParticleShape { Sphere = 0, Cone = 1 };
// Where particles live once emitted: with the entity (Local) or left behind (World).
enum class SimulationSpace { Local = 0, World = 1 };

class ParticleEffect : public Component {
public:
    WISP_TYPE(ParticleEffect, Component)

    struct Particle {
        Vec3 position;  // in the simulation space
        Vec3 velocity;
        Color startColor;
        Color color;  // at its age, as of the last read of particles()
        float size;
        float age;
        float lifetime;
    };

    // Cycle.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    // Particles.
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = colors::White;
    Gradient colorOverLifetime;  // white: unchanged
    float gravityModifier = 0;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    // Emission.
    float emissionRate = 10;
    int burstCount = 0;
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;  // degrees, cone only

    // Starts a cycle; no effect while already playing.
    void Play();
    // Stops emitting; live particles fade out on their own unless `clear`.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    // Seconds into the current cycle.
    float time() const { return _time; }
    int particleCount() const { return int(_particles.size()); }
    // Colours are brought up to date here: only what draws the particles needs them.
    const std::vector<Particle>& particles() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Advances the simulation by `dt` seconds (Update does this with the frame's game time).
    void Simulate(float dt);

private:
    float Uniform();
    void Spawn();

    // Particles' colours are stale after a step until particles() is read.
    mutable std::vector<Particle> _particles;
    mutable bool _colorsStale = false;
    std::mt19937 _rng;
    bool _seeded = false;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0;
    float _emitDebt = 0;
};

}  // namespace wisp
