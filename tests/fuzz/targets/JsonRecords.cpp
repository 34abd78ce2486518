// Typed JSON reads of the records that come from outside (saves, static data, the
// backend): each input is read as every record type in turn. A read fails only with
// JsonException; a record that was read writes a text that reads back to a record
// writing the same text.
// seeds: tests/fuzz/seeds/json_records/* data/Resources/StaticData/StaticVariables.json

#include <vector>

#include "cards/SimplifiedCardInfo.h"
#include "core/json/IJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "core/json/JsonException.h"
#include "persistence/economy/VuReward.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/store/Cost.h"
#include "persistence/store/VuPurchaseItem.h"
#include "rules/modifiers/VuModifier.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

template <class T>
void ReadAndRoundTrip(const char* type, std::string_view text) {
    const auto& serializer = *Hexling::Core::VuTextTools::jsonSerializer;
    std::optional<T> read;
    Fuzz::ThrowsOnly<Hexling::Core::JsonException>(type, [&] { read.emplace(serializer.Deserialize<T>(text)); });
    if (!read) return;
    std::string written;
    Fuzz::NeverThrows(type, [&] { written = serializer.Serialize(*read); });
    std::string again;
    Fuzz::NeverThrows(type, [&] { again = serializer.Serialize(serializer.Deserialize<T>(written)); });
    Fuzz::Check(again == written, std::string("a ") + type + " does not survive writing and reading again", written + "\n   " + again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Setup();
    const std::string_view text = Fuzz::AsText(data, size);
    ReadAndRoundTrip<Hexling::Core::VuReward>("reward", text);
    ReadAndRoundTrip<std::vector<Hexling::Core::VuReward>>("reward list", text);
    ReadAndRoundTrip<Hexling::Core::Store::Cost>("cost", text);
    ReadAndRoundTrip<Hexling::Core::Store::VuPurchaseItem>("purchase item", text);
    ReadAndRoundTrip<Hexling::Core::LiveOps::LiveOpsStatement>("live-ops statement", text);
    ReadAndRoundTrip<Pemble::Core::VuModifier>("modifier", text);
    ReadAndRoundTrip<Zeph::SimplifiedCardInfo>("saved card", text);
    ReadAndRoundTrip<Zeph::SerializedDeckInfo>("saved deck", text);
    return 0;
}
