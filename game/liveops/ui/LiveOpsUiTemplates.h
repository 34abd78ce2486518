#pragma once
// Makes the inbox's components known to the template reader: the inbox screen, the mail entry
// and its link button, the inventory entries and popup, and the calendar views. Called once at
// composition (again after a reset: a registration replaces the earlier one).
namespace Zeph {

struct LiveOpsUiTemplates {
    static void Register();
};

}  // namespace Zeph
