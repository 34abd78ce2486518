/*
 * Keeps a list of live particles, moves and ages them each frame, and draws each as a tinted
 * square or sprite. Simulate first advances and removes the old particles and then emits new ones
 * through Emit, so newborns are first drawn at the object's position with age 0.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/platform/Random.h"
#include "engine/frame/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {

void ParticleSystem::Awake() {
    Behaviour::Awake();
    if (playOnAwake) Play();
}

// Particles that are still alive stay; only the clock and the emission remainder start again.
void ParticleSystem::Play() {
    m_playing = true;
    m_time = 0;
    m_emitDebt = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() { m_playing = false; }

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::Emit(int count) {
    const Vector3 origin = transform() ? transform()->position() : Vector3{};
    // A zero direction gives angle 0, which points along positive x.
    const float base = std::atan2(direction.y, direction.x);
    const float spread = spreadDegrees * std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) {
        const float angle = base + Random::Range(-spread, spread);
        Particle p;
        p.position = {origin.x, origin.y};
        p.velocity = {std::cos(angle) * startSpeed, std::sin(angle) * startSpeed};
        // The lower bound keeps the division by lifetime in Draw away from zero.
        p.lifetime = std::max(0.0001f, startLifetime);
        p.size = startSize;
        m_particles.push_back(p);
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    for (auto& p : m_particles) {
        p.age += seconds;
        // Velocity changes before position, so this step's gravity already affects this step's
        // movement.
        p.velocity.y -= gravity * seconds;
        p.position = p.position + p.velocity * seconds;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!m_playing) return;
    float emitting = seconds;
    if (!looping) {
        // Counts just the part of the frame that lies before the end: with duration 1, time 0.95
        // and a step of 0.1, it emits for 0.05 seconds.
        emitting = std::clamp(duration - m_time, 0.0f, seconds);
    }
    m_time += seconds;
    // The fraction of a particle is carried over: at rate 10 and steps of 0.016 the debt grows by
    // 0.16, and the seventh step reaches 1.12, emits one and keeps 0.12.
    m_emitDebt += emitting * std::max(0.0f, rateOverTime);
    const int due = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(due);
    // The debt is already paid, so particles refused by maxParticles are lost, not postponed.
    Emit(due);
    if (!looping && m_time >= duration) m_playing = false;
}

void ParticleSystem::Draw(DrawList& list, const WorldView& view) const {
    const float ppu = view.pixelsPerUnit();
    for (const auto& p : m_particles) {
        const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const Color c{startColor.r + (endColor.r - startColor.r) * k, startColor.g + (endColor.g - startColor.g) * k,
                      startColor.b + (endColor.b - startColor.b) * k, startColor.a + (endColor.a - startColor.a) * k};
        const Vector2 at = view.ToPixels({p.position.x, p.position.y, 0});
        const float s = p.size * ppu;
        const Rect dst{at.x - s / 2, at.y - s / 2, s, s};
        if (sprite) list.DrawTexture(sprite->texture(), sprite->rect(), dst, c);
        else list.FillRect(dst, c);
    }
}

} // namespace Engine
