#pragma once
// ContentSource: where the sideloader looks for content, from one bucket address
// ("http://127.0.0.1:8080/storage/content": scheme, host and path, the last segment being
// the bucket). An empty address means no bucket: the sideloader is switched off and the
// game runs on the content already on the device.
//
//   ContentSource::Parse(url).ApplyTo(*sideloader);

#include <optional>
#include <string>
#include <string_view>

namespace Pemble::Unity::Sideloading {

class VuSideloader;

struct ContentSource {
    std::string scheme;     // "http" or "https"
    std::string hostname;   // host, port and any path before the bucket ("127.0.0.1:8080/storage")
    std::string bucket;     // "content"

    static std::optional<ContentSource> Parse(std::string_view url);   // none for an empty or unusable address
    void ApplyTo(VuSideloader& sideloader) const;
};

}  // namespace Pemble::Unity::Sideloading
