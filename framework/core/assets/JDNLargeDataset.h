#pragma once
// JDNLargeDataset<TData>: a data set whose records are parsed on first use.
//
// The catalogue maps each identifier to the path of the data-set file holding its record
// (a JSON object from identifier to record). GetData(id) loads that file the first time
// one of its identifiers is asked for, keeps every parsed record object, and converts the
// asked one into a TData once; later calls return the same object. In JSON the data set is
// {"catalogue": {"id": "path", ...}}. Trap: a missing data-set file, or a file that repeats
// an identifier already parsed, throws to the caller of GetData. Main thread only.

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/HashedString.h"
#include "core/assets/VuAssetLoader.h"
#include "core/json/JsonCodec.h"

namespace Hexling::Core {

template <class TData>
class JDNLargeDataset {
public:
    using Catalogue = std::unordered_map<HashedString, std::string, HashedStringHasher>;

    JDNLargeDataset() = default;
    explicit JDNLargeDataset(Catalogue catalogue) : catalogue(std::move(catalogue)) {}

    Catalogue catalogue;                                                              // identifier -> data-set path
    std::unordered_map<HashedString, nlohmann::json, HashedStringHasher> jsonObjects;  // parsed, not converted
    std::unordered_map<HashedString, std::shared_ptr<TData>, HashedStringHasher> resolvedObjects;

    std::vector<HashedString> dataIDs() const {
        std::vector<HashedString> ids;
        ids.reserve(catalogue.size());
        for (const auto& [id, path] : catalogue) ids.push_back(id);
        return ids;
    }
    bool ContainsKey(const HashedString& id) const { return catalogue.contains(id); }

    // The record, or null when no parsed object exists for the identifier.
    std::shared_ptr<TData> GetData(const HashedString& id) {
        if (auto it = resolvedObjects.find(id); it != resolvedObjects.end()) return it->second;
        auto parsed = jsonObjects.find(id);
        if (parsed == jsonObjects.end()) {
            auto entry = catalogue.find(id);
            if (entry == catalogue.end()) return nullptr;
            LoadDataset(entry->second);
            parsed = jsonObjects.find(id);
        }
        if (parsed == jsonObjects.end()) return nullptr;
        auto record = std::make_shared<TData>();
        Json::Read(parsed->second, *record);
        resolvedObjects.insert_or_assign(id, record);
        return record;
    }

private:
    void LoadDataset(const std::string& path) {
        auto file = VuAssetLoader::LoadJsonData<std::map<std::string, nlohmann::json>>(path);
        if (!file) throw std::runtime_error("[JDNLargeDataset] Could not load dataset at path \"" + path + "\"");
        for (auto& [key, value] : *file) {
            HashedString id(key);
            if (jsonObjects.contains(id))
                throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
            jsonObjects.emplace(std::move(id), std::move(value));
        }
    }
};

}  // namespace Hexling::Core

namespace Hexling::Core::Json {

// Only the catalogue is written and read.
template <class TData>
struct Codec<JDNLargeDataset<TData>> {
    static void Write(JsonWriter& writer, const JDNLargeDataset<TData>& value) {
        writer.BeginObject();
        writer.Key("catalogue");
        writer.BeginObject();
        for (const auto& [id, path] : value.catalogue) {
            writer.Key(id.AsString());
            writer.String(path);
        }
        writer.EndObject();
        writer.EndObject();
    }
    template <class J>
    static void Read(const J& node, JDNLargeDataset<TData>& out) {
        if (node.is_null()) return;
        if (!node.is_object()) throw JsonException("[JDNLargeDataset] Expected an object");
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!EqualsIgnoreCase(it.key(), "catalogue")) continue;
            const auto& catalogue = it.value();
            if (catalogue.is_null()) return;
            if (!catalogue.is_object()) throw JsonException("[JDNLargeDataset] \"catalogue\" must be an object");
            for (auto entry = catalogue.begin(); entry != catalogue.end(); ++entry) {
                if (!entry.value().is_string()) throw JsonException("[JDNLargeDataset] catalogue paths must be texts");
                out.catalogue.insert_or_assign(HashedString(entry.key()), entry.value().template get<std::string>());
            }
            return;
        }
    }

private:
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
        return true;
    }
};

}  // namespace Hexling::Core::Json
