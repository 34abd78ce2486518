#pragma once
// ParticleSystem: sprites born at the object's position that fly, fade and
// die. While playing it emits `rateOverTime` particles per second (and
// `burstCount` at each start) for `duration` seconds, or forever when
// looping; each lives `startLifetime` seconds, starts at `startSpeed` in a
// random direction within `spreadDegrees` of `direction`, falls by
// `gravity`, and fades from `startColor` to `endColor`. Stop ends emission
// (live particles finish their lives); IsAlive is true while playing or
// while any particle lives. Random draws go through Engine::Random, so a
// seeded run replays. Positions are world units.

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

namespace Engine {

class ParticleSystem : public WorldDrawable {
public:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
    };

    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.2f;                     // world units
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float rateOverTime = 10.0f;
    int burstCount = 0;
    int maxParticles = 1000;
    float gravity = 0.0f;                       // world units per second², downwards
    Vector2 direction{0, 1};
    float spreadDegrees = 180.0f;
    std::shared_ptr<Sprite> sprite;             // null: small squares

    void Play();                                // restarts emission (and the burst)
    void Stop();                                // no more emission; live particles go on
    void Clear();                               // removes live particles
    void Emit(int count);                       // now, whether playing or not
    bool isPlaying() const { return m_playing; }
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    void Simulate(float seconds);               // what Update does with the frame's time

    void Awake() override;
    void Update() override;
    void Draw(DrawList& list, const WorldView& view) const override;

private:
    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_time = 0;
    float m_emitDebt = 0;
};

} // namespace Engine
