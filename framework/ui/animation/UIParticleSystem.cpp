/*
 * Runs each particle as a small record of numbers beside a pooled scene object. CreateParticle
 * borrows the object and works out its route once; FixedUpdate then advances the clock, asks
 * PositionAt for the place, and returns the object to the pool on arrival. The particles vector is
 * the shared state between them.
 */
#include "ui/animation/UIParticleSystem.h"

#include <cmath>

#include "core/math/VuRandomizer.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"

namespace Zeph {

using Hexling::Core::Math::VuRandomizer;

void UIParticleSystem::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    s_instance = this;
}

void UIParticleSystem::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    // Clears the link only if it still names this object, so a newer system that has already
    // registered stays reachable.
    if (s_instance.Get() == this) s_instance.Reset();
}

Engine::Routine UIParticleSystem::SpawnParticlesCoroutine(std::shared_ptr<Engine::Sprite> sprite, int numberOfParticles, float spawnOverSeconds,
                                                          Engine::Vector3 spawn, Engine::Vector3 end) {
    for (int i = 0; i < numberOfParticles; ++i) {
        CreateParticle(sprite, spawn, end);
        if (spawnOverSeconds > 0.0f) {
            // Ten particles over 2 seconds wait 0.2 seconds after each one, the last included.
            auto pause = Engine::WaitForSeconds(spawnOverSeconds / static_cast<float>(numberOfParticles));
            co_yield pause;
        } else {
            auto frame = Engine::WaitForNextFrame{};
            co_yield frame;
        }
    }
}

void UIParticleSystem::CreateParticle(std::shared_ptr<Engine::Sprite> sprite, Engine::Vector3 spawn, Engine::Vector3 end) {
    auto* pool = UIParticlePool::Get();
    UIParticle* particle = pool ? pool->Pop() : nullptr;
    if (!particle) return;
    particle->sceneObject()->SetParent(sceneObject(), false);
    // Set after reparenting, so that the new parent can't shift the world position.
    particle->transform()->SetPosition(spawn);
    if (auto* image = particle->image.Get()) image->setSprite(std::move(sprite));
    DOD_Particle record;
    record.initialPosition = spawn;
    record.finalPosition = end;
    record.routeVector = end - spawn;
    record.distanceFromStartToEnd = std::sqrt(record.routeVector.x * record.routeVector.x + record.routeVector.y * record.routeVector.y +
                                              record.routeVector.z * record.routeVector.z);
    record.angleFromStartToEndDegrees = std::atan2(record.routeVector.y, record.routeVector.x) * 57.29578f;
    record.duration = VuRandomizer::Range(particleMinAnimationDuration, particleMaxAnimationDuration);
    record.elapsedTime = 0.0f;
    const float amplitude = VuRandomizer::Range(particleMinSineAmplitude, particleMaxSineAmplitude);
    const bool odd = (VuRandomizer::Next() & 1) != 0;
    // An odd draw keeps the wave on its positive side; an even one mirrors it, but only when
    // allowReverseSineWave is set.
    record.sinMagnitude = amplitude * (odd ? 1.0f : (allowReverseSineWave ? -1.0f : 1.0f));
    record.halfSinStrides = VuRandomizer::Range(particleMinSineStrides, particleMaxSineStrides + 1);
    record.component = particle;
    particles.push_back(record);
}

void UIParticleSystem::DestroyParticle(UIParticle* particle) {
    if (!particle) return;
    if (auto* image = particle->image.Get()) image->setSprite(nullptr);
    if (auto* pool = UIParticlePool::Get()) pool->Push(particle);
}

// Takes a point on a straight line plus a sideways sine, then rotates both to the route's angle.
// For a route 100 straight up, one half wave, magnitude 20 and progress 0.5, along is 50 and
// across is 20, giving the offset (-20, 50). A whole number of half waves brings the sideways part
// back to zero at progress 1.
Engine::Vector3 UIParticleSystem::PositionAt(const DOD_Particle& p, float progress) {
    constexpr float pi = 3.1415927f;
    const float along = p.distanceFromStartToEnd * progress;
    const float across = std::sin(static_cast<float>(p.halfSinStrides) * pi * progress) * p.sinMagnitude;
    const float r = p.angleFromStartToEndDegrees * pi / 180.0f;
    const Engine::Vector3 offset{along * std::cos(r) - across * std::sin(r), along * std::sin(r) + across * std::cos(r), 0.0f};
    return p.initialPosition + offset;
}

void UIParticleSystem::FixedUpdate() {
    for (std::size_t i = 0; i < particles.size();) {
        auto& p = particles[i];
        auto* particle = p.component.Get();
        if (!particle) {
            // Erasing moves the next record into slot i, so i must not advance here.
            particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float e = p.elapsedTime + Engine::Time::fixedDeltaTime();
        const float progress = p.duration > 0.0f ? e / p.duration : 1.0f;
        particle->transform()->SetPosition(progress >= 1.0f ? p.finalPosition : PositionAt(p, progress));
        p.elapsedTime = e;
        if (progress >= 1.0f) {
            DestroyParticle(particle);
            // The pool may hand this object out again, so the record must let go of it now; the
            // emptied record is erased on the next fixed step.
            p.component.Reset();
        }
        ++i;
    }
}

} // namespace Zeph
