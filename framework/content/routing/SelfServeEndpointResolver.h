#pragma once
// Endpoint resolution: which content endpoint this client uses.
//
// SelfServeEndpointResolver fetches the routing file from every configured source at once,
// keeps the first copy that arrives and parses (and stops waiting for the others), and
// answers with the folder address of the first active endpoint whose restrictions all
// pass ("…/GAME/1.2.3/live/"), or none. The answer comes exactly once, also when no source
// answers: the download and each restriction check give up after their time-outs.
//
//   auto resolver = std::make_shared<SelfServeEndpointResolver>(urls);
//   resolver->ResolveEndpoint([](std::optional<std::string> base) { ... });

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/routing/SelfServeEndpoint.h"
#include "engine/frame/Routine.h"

namespace Pemble::Unity::Sideloading {

using EndpointResolveCallback = std::function<void(std::optional<std::string>)>;

class IEndpointResolver {
public:
    virtual ~IEndpointResolver() = default;
    virtual void ResolveEndpoint(EndpointResolveCallback callback) = 0;
};

class SelfServeEndpointResolver final : public IEndpointResolver,
                                        public std::enable_shared_from_this<SelfServeEndpointResolver> {
public:
    explicit SelfServeEndpointResolver(std::vector<std::string> endpointCollectionURLs);

    const std::vector<std::string> endpointCollectionURLs;
    const std::optional<SelfServeEndpointCollection>& endpointCollection() const { return m_endpointCollection; }

    double downloadTimeoutSeconds = 10.0;       // the routing download as a whole
    double restrictionTimeoutSeconds = 10.0;    // one restriction's answer

    void ResolveEndpoint(EndpointResolveCallback callback) override;
    Engine::Routine Resolve(EndpointResolveCallback callback);
    Engine::Routine FindFastestCollection();
    Engine::Routine CheckEndpoint(SelfServeEndpoint endpoint, std::function<void(bool)> callback);

private:
    std::optional<SelfServeEndpointCollection> m_endpointCollection;
};

}  // namespace Pemble::Unity::Sideloading
