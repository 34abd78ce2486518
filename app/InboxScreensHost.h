#pragma once
// The inbox as the front end sees it (`FrontendSeams::mailAndOffers()`): the unread letters for
// the menu's mail badge and the tabs of the open inbox; and, in development builds, debug-panel
// options that open the inbox and settings screens ("--debug-option \"Open Inbox=Daily\"").
// Installed with the services, released before the runtime ends.
namespace Zeph {

void InstallInboxScreensHost();
void ReleaseInboxScreensHost();

}  // namespace Zeph
