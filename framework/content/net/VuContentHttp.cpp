/*
 * Keeps one client for the whole process and routes each GET through it.
 */
#include "content/net/IContentHttp.h"

namespace Pemble::Unity::Sideloading {

namespace {
std::shared_ptr<IContentHttp>& slot() {
    // Built on first use, so Install does not depend on the initialization order of other statics.
    static std::shared_ptr<IContentHttp> client;
    return client;
}
}  // namespace

void VuContentHttp::Install(std::shared_ptr<IContentHttp> client) { slot() = std::move(client); }

std::shared_ptr<IContentHttp> VuContentHttp::installed() { return slot(); }

std::shared_ptr<IContentRequest> VuContentHttp::Get(const std::string& url, const ContentRequestLimits& limits) {
    if (auto client = slot()) {
        // A client that returns null also ends in the failed request below.
        if (auto request = client->Get(url, limits)) return request;
    }
    return std::make_shared<FinishedContentRequest>(url, "No HTTP client is installed");
}

}  // namespace Pemble::Unity::Sideloading
