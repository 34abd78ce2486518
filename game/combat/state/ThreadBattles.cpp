/*
 * Gives the battles of one thread a single event listener and a single curve installation, both
 * held in thread_local objects. A battle that joins is added to the listener's list, and the
 * listener goes back on the bus only if the registration count has moved. The curve is read afresh
 * at each join and cleared when the count of joined battles falls to zero. The static functions at
 * the end only forward to these two objects, so joins and leaves have to come in pairs on the same
 * thread.
 */
#include "combat/state/ThreadBattles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "cards/CardModelSeams.h"
#include "combat/CombatInstance.h"
#include "core/events/VuEvents.h"
#include "engine/object/Signal.h"

namespace Zeph {
namespace {

// One listener per thread (see TopDeckRelay).
class TopDeckListener final : public Hexling::Core::IEventListener {
public:
    static void Join(CombatInstance& battle) {
        TopDeckListener& relay = Relay();
        relay.m_battles.push_back(&battle);
        if (Hexling::Core::VuEvents::RegistrationVersion() == relay.m_registeredAt) return;
        // Removed first, so a listener the bus still holds is not registered twice and no battle
        // hears one event twice.
        Hexling::Core::VuEvents::RemoveListener(relay);
        Hexling::Core::VuEvents::RegisterEventListener(
            CombatInstance::EVENT_MOVE_CARD_TO_TOP_DECK, relay,
            Hexling::Core::EventWithMessage([&relay](Hexling::Core::EventParamsInfo epi) { relay.Pass(epi); }));
        // Read after registering, so the relay's own registration does not count as a change at
        // the next join.
        relay.m_registeredAt = Hexling::Core::VuEvents::RegistrationVersion();
    }
    static void Leave(CombatInstance& battle) {
        auto& battles = Relay().m_battles;
        battles.erase(std::remove(battles.begin(), battles.end(), &battle), battles.end());
    }

private:
    TopDeckListener() { m_battles.reserve(4); }
    static TopDeckListener& Relay() {
        thread_local TopDeckListener relay;
        return relay;
    }
    void Pass(const Hexling::Core::EventParamsInfo& epi) {
        // Goes by index and reads the size at each step, so a battle joining during the event may
        // make the list grow.
        for (std::size_t i = 0; i < m_battles.size(); ++i) m_battles[i]->ForceCardToTopDeck(epi);
    }

    std::vector<CombatInstance*> m_battles;  // live battles, oldest first
    std::uint64_t m_registeredAt = ~std::uint64_t{0};  // the bus's registration count right after registering
};

// One installation per thread (see BattleCurve).
class CurveInstallation {
public:
    static void Join() {
        if (t_gone) return;
        CurveInstallation& shared = Shared();
        if (!shared.m_installed.active()) shared.m_installed = CardModelSeams::battleExperienceCurve().Install(shared.m_curve);
        CardModelSeams::ReadProficiencyExperienceCurve(shared.m_curve);
        ++shared.m_battles;
    }
    static void Leave() {
        if (t_gone) return;
        CurveInstallation& shared = Shared();
        // With two battles alive the count goes 2, 1, 0 and only the second leave clears the
        // curve. The installation itself stays for the next join.
        if (shared.m_battles > 0 && --shared.m_battles == 0) shared.m_curve.clear();
    }

private:
    ~CurveInstallation() { t_gone = true; }
    static CurveInstallation& Shared() {
        thread_local CurveInstallation shared;
        return shared;
    }

    static inline thread_local bool t_gone = false;  // set at thread or program exit
    // Declared before the subscription, so it is destroyed after it and the installed curve does
    // not go first.
    std::vector<int> m_curve;
    ::Engine::Subscription m_installed;
    int m_battles = 0;  // live battles that joined
};

}  // namespace

void TopDeckRelay::Join(CombatInstance& battle) { TopDeckListener::Join(battle); }
void TopDeckRelay::Leave(CombatInstance& battle) { TopDeckListener::Leave(battle); }
void BattleCurve::Join() { CurveInstallation::Join(); }
void BattleCurve::Leave() { CurveInstallation::Leave(); }

}  // namespace Zeph
