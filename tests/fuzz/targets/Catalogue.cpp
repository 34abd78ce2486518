// Content catalogues, as they are downloaded: a text reads to a catalogue, to none (the
// literal null) or fails with a std::exception; a catalogue read writes a text that reads to
// a catalogue of the same files, and its lookups answer without throwing.
// seeds: tests/fuzz/seeds/catalogue/* data/Resources/bakedCatalogue.txt

#include <optional>

#include "content/catalogue/SLCatalogue.h"
#include "tests/fuzz/FuzzSupport.h"

using Pemble::Unity::Sideloading::SLCatalogue;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Setup();
    std::optional<SLCatalogue> catalogue;
    Fuzz::ThrowsOnly<std::exception>("reading a catalogue", [&] { catalogue = SLCatalogue::Parse(Fuzz::AsText(data, size)); });
    if (!catalogue) return 0;
    std::string written;
    Fuzz::NeverThrows("writing a catalogue", [&] {
        written = catalogue->ToJson(false);
        for (const auto& file : catalogue->files) {
            (void)catalogue->GetAssetMetaDataByCriteria(file.id, file.variation, file.platforms);
            (void)catalogue->GetAssetMetaDataByUrl(file.url);
        }
    });
    std::optional<SLCatalogue> again;
    Fuzz::NeverThrows("reading a written catalogue", [&] { again = SLCatalogue::Parse(written); });
    Fuzz::Check(again.has_value() && again->files.size() == catalogue->files.size(), "a written catalogue does not read back to the same files",
                written.substr(0, 400));
    Fuzz::Check(again->ToJson(false) == written, "a catalogue read back writes another text", written.substr(0, 400));
    return 0;
}
