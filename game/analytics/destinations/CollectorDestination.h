#pragma once

#include <memory>
#include <string>

#include "core/analytics/IAnalyticDestination.h"
#include "services/collector/CollectorClient.h"

namespace Hexling::Unity::Analytics {

// CollectorDestination: what every analytics destination of the game shares.
// The outside services are stood in for by collectors of the backend: each
// destination hands what its service would receive to a CollectorClient
// (batched, retried, kept on disk under the persistent-data folder while the
// collector cannot be reached) as {"kind", "name", "parameters", "time",
// "session"}. Personal data (first and last names, gender, e-mail) is removed
// before anything is queued. The client is pumped once per frame by a routine
// of the current runtime and follows the backend's address. Main thread only.
class CollectorDestination : public Hexling::Core::Analytics::IAnalyticDestination {
public:
    using AnalyticParameters = Hexling::Core::Analytics::AnalyticParameters;

    explicit CollectorDestination(std::string collectorName);
    ~CollectorDestination() override;

    // Queues one record for the collector; `kind` is "event", "revenue", "attribute".
    void Post(const std::string& kind, const std::string& name, AnalyticParameters parameters);
    static bool IsPersonalDataKey(const std::string& key);              // names, gender, e-mail
    static AnalyticParameters WithoutPersonalData(const AnalyticParameters& parameters);

    Collector::CollectorClient& collector() { return *m_client; }
    static Collector::CollectorOptions DefaultOptions(const std::string& collectorName);

private:
    std::shared_ptr<Collector::CollectorClient> m_client;
};

} // namespace Hexling::Unity::Analytics
