/*
 * Names downloaded files by a hash of their address and deletes them once they are too old. Store
 * writes the file first and then stamps its name with the current time in the index, and
 * DeleteStaleFiles later measures ages from those stamps. Both read the whole index, change it in
 * memory and write it back whole, so calls on one folder need to run one after another.
 */
#include "content/loader/VuFileCache.h"

#include <openssl/evp.h>

#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "core/base/DateTime.h"
#include "core/base/VuLogger.h"
#include "engine/platform/FileUtil.h"

namespace Pemble::Unity {

using Hexling::Core::DateTime;
using Hexling::Core::VuLogger;
namespace fs = std::filesystem;

namespace {
constexpr const char* kIndexName = "index.json";
constexpr std::size_t kMaxIndexBytes = 8u * 1024u * 1024u;

// Each digest byte becomes two lowercase digits, high half first, so 0xAF gives "af" and the 32
// bytes of SHA-256 give 64 characters.
std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// File name -> download time in ticks (universal).
std::map<std::string, std::int64_t> ReadIndex(const fs::path& folder) {
    std::map<std::string, std::int64_t> index;
    auto text = Engine::FileUtil::ReadFile(folder / kIndexName, kMaxIndexBytes);
    // Without a readable index the map stays empty, and DeleteStaleFiles then treats the files as
    // being of unknown age.
    if (!text) return index;
    try {
        const auto json = nlohmann::json::parse(*text);
        for (const auto& [name, ticks] : json.items())
            if (ticks.is_number_integer()) index[name] = ticks.get<std::int64_t>();
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
    }
    return index;
}

void WriteIndex(const fs::path& folder, const std::map<std::string, std::int64_t>& index) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [name, ticks] : index) json[name] = ticks;
    Engine::FileUtil::WriteFileAtomically(folder / kIndexName, json.dump());
}
}  // namespace

fs::path VuFileCache::UriToCachedFilePath(std::string_view uri, const fs::path& folder) {
    // The query and fragment are cut off only for finding the extension: "a/b.png?v=2" yields
    // ".png". The hash below still covers the whole address, so "?v=1" and "?v=2" get separate
    // files.
    std::string_view path = uri.substr(0, uri.find_first_of("?#"));
    const auto slash = path.find_last_of('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string extension;
    if (const auto dot = last.find_last_of('.'); dot != std::string_view::npos) {
        extension = std::string(last.substr(dot));
        // Only a plain extension is kept, so the name stays inside the folder.
        for (char c : extension)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.') || extension.size() > 16) {
                extension.clear();
                break;
            }
    }
    return folder / (Sha256Hex(uri) + extension);
}

bool VuFileCache::Store(const fs::path& folder, const fs::path& file, std::string_view bytes) {
    std::string error;
    if (!Engine::FileUtil::WriteFileAtomically(file, bytes, &error)) {
        VuLogger::LogErrorFormat("Asset Loading", "[VuFileCache] Unable to store \"{0}\": {1}", file.string(), error);
        return false;
    }
    auto index = ReadIndex(folder);
    // Only the bare name is recorded, so the file must lie directly in the folder to be found
    // again. Storing it again replaces the stamp and restarts its life.
    index[file.filename().string()] = DateTime::UtcNow().Ticks();
    WriteIndex(folder, index);
    return true;
}

int VuFileCache::DeleteStaleFiles(const fs::path& folder, const Hexling::Core::TimeSpan& maximumLife) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return 0;
    auto index = ReadIndex(folder);
    const std::int64_t now = DateTime::UtcNow().Ticks();
    int deleted = 0;
    bool changed = false;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (!item.is_regular_file(error)) continue;
        const std::string name = item.path().filename().string();
        // The index has no entry of its own and would otherwise count as a file of unknown age and
        // be deleted.
        if (name == kIndexName) continue;
        auto found = index.find(name);
        // An unlisted file gets exactly the maximum life as its age, which the strict comparison
        // below lets through to deletion. With a limit of 100 ticks, an age of 99 stays and 100
        // goes.
        const std::int64_t age = found == index.end() ? maximumLife.Ticks() : now - found->second;
        if (age < maximumLife.Ticks()) continue;
        VuLogger::DebugFormat("Asset Loading", "[VuFileCache] Deleting file because it is expired.\nFile: {0}\nTime Since Modified: {1}",
                              item.path().string(), Hexling::Core::TimeSpan(age).ToString());
        fs::remove(item.path(), error);
        if (found != index.end()) index.erase(found);
        changed = true;
        ++deleted;
    }
    if (changed) WriteIndex(folder, index);
    return deleted;
}

}  // namespace Pemble::Unity
