/*
 * Builds save databases whose whole content follows from the generation number, and judges a
 * loaded one by building the expected payload again and comparing. No copy of earlier saves is
 * needed, so a separate process can do the check. Saving and inspecting must use the same size
 * limits, because the payload length depends on them.
 */
#include "tests/crash/CrashPayload.h"

#include <string_view>

namespace CrashTest {

namespace {

// A fixed mixing function, not a random draw: the same generation gives the same bytes.
std::uint64_t Mix(std::uint64_t x) {
    // Unsigned arithmetic wraps, so the sum and products may overflow and still give the same
    // value everywhere.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::size_t SizeOf(std::uint64_t generation, const PayloadSizes& sizes) {
    // Both limits are included: 1024 to 262144 gives a span of 261121. A maximum not above the
    // minimum gives the minimum.
    const std::size_t span = sizes.maximum > sizes.minimum ? sizes.maximum - sizes.minimum + 1 : 1;
    return sizes.minimum + static_cast<std::size_t>(Mix(generation) % span);
}

std::string PayloadOf(std::uint64_t generation, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(size, '0');
    std::uint64_t state = generation;
    for (std::size_t i = 0; i < size; i += 16) {
        // One 64-bit word yields 16 hex digits, lowest first. A size of 20 takes 16 from the first
        // word and 4 from the second.
        std::uint64_t word = Mix(state++);
        for (std::size_t j = i; j < size && j < i + 16; ++j, word >>= 4) text[j] = kDigits[word & 15];
    }
    return text;
}

} // namespace

Hexling::Core::Serialization::VuSaveDatabasePtr SaveOf(std::uint64_t generation, const PayloadSizes& sizes) {
    auto database = std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>();
    const std::string payload = PayloadOf(generation, SizeOf(generation, sizes));
    database->Set("generation", std::to_string(generation));
    database->Set("payloadSize", std::to_string(payload.size()));
    database->Set("payload", payload);
    return database;
}

Verdict Inspect(const Hexling::Core::Serialization::VuSaveDatabase& database, const PayloadSizes& sizes) {
    Verdict verdict;
    const auto* generation = database.Find("generation");
    const auto* payload = database.Find("payload");
    if (!generation || !generation->is_string() || !payload || !payload->is_string()) {
        verdict.why = "a key is missing";
        return verdict;
    }
    const std::string& text = generation->get_ref<const std::string&>();
    try {
        std::size_t used = 0;
        verdict.generation = std::stoull(text, &used);
        // stoull stops at the first character that is no digit, so "12x" uses 2 of 3 characters
        // and is refused through the catch below.
        if (used != text.size()) throw std::invalid_argument(text);
    } catch (const std::exception&) {
        verdict.why = "the generation \"" + text + "\" is not a number";
        return verdict;
    }
    const std::string expected = PayloadOf(verdict.generation, SizeOf(verdict.generation, sizes));
    if (payload->get_ref<const std::string&>() != expected) {
        verdict.why = "the payload is not the one of generation " + text;
        return verdict;
    }
    // SaveOf sets exactly three keys.
    if (database.Count() != 3) {
        verdict.why = "unexpected keys";
        return verdict;
    }
    // Set only here, after all checks have passed.
    verdict.kind = Verdict::Kind::Whole;
    return verdict;
}

} // namespace CrashTest
