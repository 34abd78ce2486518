/*
 * Looks tuning values up by key in the override table and converts them to an integer, a string or
 * JSON. A key without an entry gives a neutral result: kMissingInt, an empty string or nullopt.
 */
#include "cards/CardTuning.h"

#include <limits>

#include "cards/CardTuningOverrides.h"

namespace Zeph::CardTuning {

namespace {
constexpr int kMissingInt = -842150451;  // the tuning table's neutral integer
}

int GetInt(const char* key) {
    if (auto value = TuningOverrides::Find(key)) {
        if (value->is_number_integer()) return value->get<int>();
        if (value->is_string()) {
            try {
                // std::stoi stops at the first non-digit, so "12abc" gives 12; text with no
                // leading number, or one out of range, throws and gives kMissingInt.
                return std::stoi(value->get<std::string>());
            } catch (const std::exception&) {
                return kMissingInt;
            }
        }
    }
    return kMissingInt;
}

std::string GetString(const char* key) {
    if (auto value = TuningOverrides::Find(key)) {
        if (value->is_string()) return value->get<std::string>();
        return value->dump();
    }
    return {};
}

std::optional<nlohmann::json> GetJson(const char* key) {
    if (auto value = TuningOverrides::Find(key)) {
        if (!value->is_string()) return *value;
        auto parsed = nlohmann::json::parse(value->get<std::string>(), nullptr, false);
        if (parsed.is_discarded()) return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

}  // namespace Zeph::CardTuning
