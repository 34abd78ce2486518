#pragma once
// The card kit's components as template files name them ("Zeph.CardUI", "SkillWidget", …),
// with their authored fields. Register once at start-up, before any card template loads.

namespace Zeph {

class CardUiTemplates {
public:
    static void Register();
};

}  // namespace Zeph
