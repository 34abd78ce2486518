// The local server as the game's embedded backend: installed when the program
// links this library (whole), started by the game unless told otherwise.
#include "engine/frame/Runtime.h"
#include "server/LocalBackendServer.h"
#include "server/pvp/BattleReplay.h"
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
        serverOptions.titleSecret = options.titleSecret;
        serverOptions.simulatedStore = SimulatedStore::Enabled;   // the game's own store stand-in asks it to sign
        // PvP replays use the game's catalogue, which belongs to the game's main thread.
        if (auto* runtime = Engine::Runtime::Current()) m_replays = BattleReplay::RunOnMainThread(runtime->dispatchQueue());
        m_server = std::make_unique<LocalBackendServer>(serverOptions);
        return m_server->Start(error);
    }
    std::string url() const override { return m_server ? m_server->url() : std::string(); }
    void Stop() override {
        m_server.reset();
        m_replays = {};
    }

private:
    std::unique_ptr<LocalBackendServer> m_server;
    Engine::Subscription m_replays;
};

const bool kInstalled = [] {
    PlayFab::EmbeddedBackend::SetFactory([] { return std::make_unique<EmbeddedServer>(); });
    return true;
}();

} // namespace

} // namespace Zeph::Server
