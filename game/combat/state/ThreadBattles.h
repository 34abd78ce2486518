#pragma once

// What the battles of one thread share instead of setting up per battle (each set-up took
// heap blocks every battle).
//
// `TopDeckRelay`: one "moveCardToTopDeck" listener on the event bus, registered when the
// first battle is built and kept; it passes the event to every live battle in the order they
// were built. When the bus's registrations have moved since (a shutdown forgets every one),
// the next battle registers it again.
//
// `BattleCurve`: the team proficiency curve on the card model's seam, installed once per
// thread and filled by each battle when it is built; emptied when the thread's last live
// battle goes. The card model reads an installed empty curve as none, so between battles it
// reads its own source as before.

namespace Zeph {

class CombatInstance;

class TopDeckRelay {
public:
    static void Join(CombatInstance& battle);   // the battle hears the event until it leaves
    static void Leave(CombatInstance& battle);  // at the battle's disposal
};

class BattleCurve {
public:
    static void Join();   // a battle is built: the curve is read into the installed one
    static void Leave();  // a battle goes: the last one empties the curve
};

}  // namespace Zeph
