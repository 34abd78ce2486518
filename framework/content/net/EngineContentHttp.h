#pragma once
// The content HTTP client over the engine's HTTP layer (libcurl on a worker, answers on
// the main thread). The composition installs one at start-up:
//
//   VuContentHttp::Install(std::make_shared<EngineContentHttp>());

#include <memory>

#include "content/net/IContentHttp.h"

namespace Engine {
class HttpClient;
}

namespace Pemble::Unity::Sideloading {

class EngineContentHttp final : public IContentHttp {
public:
    EngineContentHttp();
    ~EngineContentHttp() override;
    std::shared_ptr<IContentRequest> Get(const std::string& url, const ContentRequestLimits& limits) override;

private:
    std::unique_ptr<Engine::HttpClient> m_client;
};

}  // namespace Pemble::Unity::Sideloading
