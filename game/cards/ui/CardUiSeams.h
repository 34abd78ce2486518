#pragma once
// What the card widget asks of the layers above it. The battle scene installs the primary
// animation runner and puts a component implementing ICardShield under each card's shield
// root; the front end installs the lookup tags. Without them the widget answers as each
// interface says. Main thread only.

#include <string>

#include "cards/SkillData.h"
#include "core/base/Seam.h"

namespace Engine {
class SceneObject;
}

namespace Zeph {

class CardUI;

// The battle's attack-animation task for a card's own primary animation (landing, upgrade,
// forcefield depleted). Without one the widget plays the animation on its card skeleton.
class ICardPrimaryAnimation {
public:
    virtual ~ICardPrimaryAnimation() = default;
    // Starts the task for `card` as the acting card; returns its duration plus the initial delay.
    virtual float PlayPrimaryAnim(CardUI& card, float initialDelay, const std::string& animName, float animStartTime, int priority,
                                  AnimActionID animActionID) = 0;
};

// The shield (forcefield) visual under a card's shield root. Without one the shield root is
// only shown and hidden.
class ICardShield {
public:
    virtual ~ICardShield() = default;
    virtual void StartActivation() = 0;
    virtual void StartPenetrated() = 0;
    virtual float StartFailure(float delay) = 0;        // seconds until it has failed
    virtual float StartControlledShutoff() = 0;         // seconds until it is off
};

// Lookup tags on scene objects, for tutorials and overlays to find. Without one nothing is tagged.
class ICardLookupTags {
public:
    virtual ~ICardLookupTags() = default;
    virtual void AddTag(Engine::SceneObject& object, const std::string& tag) = 0;
    virtual void RemoveTags(Engine::SceneObject& object) = 0;   // every tag on the object itself
};

class CardUiSeams {
public:
    static Hexling::Core::Seam<ICardPrimaryAnimation>& primaryAnimation();
    static Hexling::Core::Seam<ICardLookupTags>& lookupTags();
};

}  // namespace Zeph
