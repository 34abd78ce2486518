// The content routing file, as it is downloaded: a text reads to a collection of endpoints
// or fails with a std::exception; every endpoint's restrictions are made without throwing
// (one that cannot be made is none), and the collection writes a text that reads back to
// the same endpoints.
// seeds: tests/fuzz/seeds/routing_file/*

#include "content/routing/SelfServeEndpoint.h"
#include "tests/fuzz/FuzzSupport.h"

using Pemble::Unity::Sideloading::SelfServeEndpointCollection;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Setup();
    std::optional<SelfServeEndpointCollection> collection;
    Fuzz::ThrowsOnly<std::exception>("reading a routing file", [&] { collection = SelfServeEndpointCollection::Parse(Fuzz::AsText(data, size)); });
    if (!collection) return 0;
    std::string written;
    Fuzz::NeverThrows("making an endpoint's restrictions", [&] {
        for (const auto& endpoint : collection->endpoints)
            for (const auto& restriction : endpoint.GetRestrictions())
                if (restriction) (void)restriction->ToJson();
        written = collection->ToJson(false);
    });
    std::optional<SelfServeEndpointCollection> again;
    Fuzz::NeverThrows("reading a written routing file", [&] { again = SelfServeEndpointCollection::Parse(written); });
    Fuzz::Check(again->endpoints.size() == collection->endpoints.size(), "a written routing file lost endpoints", written.substr(0, 400));
    for (std::size_t i = 0; i < again->endpoints.size(); ++i)
        Fuzz::Check(again->endpoints[i].id == collection->endpoints[i].id && again->endpoints[i].isActive == collection->endpoints[i].isActive,
                    "a written routing file changed an endpoint", written.substr(0, 400));
    return 0;
}
