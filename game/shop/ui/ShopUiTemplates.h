#pragma once
// What the shop templates may name ("UI/Shop"): the shop screen, its tiles, the cost component,
// the purchase confirmation and the odds disclosure; and the shop's presenter, which shows the
// purchase pipeline's popups and reveals through these screens. Call once at start-up, before
// the UI manager loads (the composition does).
namespace Zeph {

class ShopUiTemplates {
public:
    static void Register();
};

}  // namespace Zeph
