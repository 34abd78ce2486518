// The local server as the game's embedded backend: installed when the program
// links this library (whole), started by the game unless told otherwise.
#include "server/LocalBackendServer.h"
#include "services/backend/EmbeddedBackend.h"

namespace Zeph::Server {

namespace {

class EmbeddedServer : public PlayFab::IEmbeddedBackend {
public:
    bool Start(const PlayFab::EmbeddedBackendOptions& options, std::string* error) override {
        ServerOptions serverOptions;
        serverOptions.databasePath = options.databasePath;
        serverOptions.seedFolder = options.seedFolder;
        serverOptions.contentFolder = options.contentFolder;
        serverOptions.contentVersion = options.contentVersion;
        if (!options.titleId.empty()) serverOptions.titleId = options.titleId;
        m_server = std::make_unique<LocalBackendServer>(serverOptions);
        return m_server->Start(error);
    }
    std::string url() const override { return m_server ? m_server->url() : std::string(); }
    void Stop() override { m_server.reset(); }

private:
    std::unique_ptr<LocalBackendServer> m_server;
};

const bool kInstalled = [] {
    PlayFab::EmbeddedBackend::SetFactory([] { return std::make_unique<EmbeddedServer>(); });
    return true;
}();

} // namespace

} // namespace Zeph::Server
