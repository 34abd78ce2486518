#pragma once
// The main scene as the campaign and quest screens see it (`CampaignUiSeams::mainScene()`): its
// battle function, its navigation and the base screen under the front-end screens. Installed
// with the services, released before the runtime ends.
namespace Zeph {

void InstallCampaignScreensHost();
void ReleaseCampaignScreensHost();

}  // namespace Zeph
