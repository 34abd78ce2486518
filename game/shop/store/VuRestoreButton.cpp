/*
 * Connects the click of the button on the same object to a handler that starts the manager's
 * restore routine and then, without waiting for it, asks the manager's store to restore.
 */
#include "shop/store/VuRestoreButton.h"

#include "core/unity/VuUnityImporter.h"
#include "engine/ui/controls/Button.h"
#include "shop/store/VuPurchaseManager.h"

ZEPH_REGISTER_COMPONENT(Hexling::Unity::Store::VuRestoreButton, "Hexling.Unity.Store.VuRestoreButton");

namespace Hexling::Unity::Store {

void VuRestoreButton::Start() {
    button = Engine::Ref<Engine::UI::Button>(GetComponent<Engine::UI::Button>());
    if (auto* own = button.Get()) m_click = own->onClick.Connect([this] { OnClickRestore(); });
}

// With no manager a click does nothing; with no store only the inventory restore starts.
void VuRestoreButton::OnClickRestore() {
    auto manager = VuPurchaseManager::GetAsIs();
    if (!manager) return;
    manager->StartRestore();   // restores run one at a time
    if (auto store = manager->iapStore()) store->RestorePurchases({});
}

}  // namespace Hexling::Unity::Store
