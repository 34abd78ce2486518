#pragma once
// What the battle's template files may name: its screens and scene components with their
// fields. Registered once with the battle's composition, before the UI manager loads.
namespace Zeph {

struct BattleTemplates {
    static void Register();
};

}  // namespace Zeph
