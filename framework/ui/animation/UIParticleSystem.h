#pragma once
// UIParticleSystem: the UI entity that flies small sprite particles from where
// a reward appeared to the wallet, each on its own wavy path computed from a
// few numbers per particle, advanced every fixed step. Particle objects come
// from UIParticlePool and go back when they arrive. Reached through the static
// instance while it lives. Random draws go through the system's randomizer.
// Main thread only.
#include <memory>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/ui/Image.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/widgets/PrefabPool.h"

namespace Zeph {

class UIParticle : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> image;
};

class UIParticlePool : public PrefabPool<UIParticlePool, UIParticle> {};

class UIParticleSystem : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    struct DOD_Particle {
        Engine::Vector3 initialPosition, finalPosition;
        int halfSinStrides = 1;
        float duration = 1.0f, elapsedTime = 0.0f;
        float angleFromStartToEndDegrees = 0.0f, distanceFromStartToEnd = 0.0f, sinMagnitude = 0.0f;
        Engine::Vector3 routeVector;
        Engine::Ref<UIParticle> component;
    };

    static UIParticleSystem* instance() { return s_instance.Get(); }

    float particleMinAnimationDuration = 1.0f, particleMaxAnimationDuration = 1.5f;
    float particleMinSineAmplitude = 50.0f, particleMaxSineAmplitude = 300.0f;
    int particleMinSineStrides = 1, particleMaxSineStrides = 4;
    bool allowReverseSineWave = false;
    std::vector<DOD_Particle> particles;

    Engine::Routine SpawnParticlesCoroutine(std::shared_ptr<Engine::Sprite> sprite, int numberOfParticles, float spawnOverSeconds,
                                            Engine::Vector3 spawnLocationWorldSpace, Engine::Vector3 endLocationWorldSpace);
    void CreateParticle(std::shared_ptr<Engine::Sprite> sprite, Engine::Vector3 spawnLocationWorldSpace, Engine::Vector3 endLocationWorldSpace);
    void DestroyParticle(UIParticle* particle);
    static Engine::Vector3 PositionAt(const DOD_Particle& particle, float progress);

    void BeginInitialize() override;
    void LateTerminate() override;

protected:
    void FixedUpdate() override;

private:
    static inline Pemble::Unity::UI::VuWeakLink<UIParticleSystem> s_instance;
};

} // namespace Zeph
