#include "services/identity/SealedTokenStore.h"

#include <array>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"

namespace Identity {

namespace {

constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr std::size_t kMaxFileBytes = 64u * 1024u;
constexpr std::string_view kContext = "zephyra.identity.token-store:";

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::array<unsigned char, SHA256_DIGEST_LENGTH> DeviceKey() {
    const std::string material = std::string(kContext) + Engine::SystemInfo::deviceUniqueIdentifier();
    std::array<unsigned char, SHA256_DIGEST_LENGTH> key{};
    SHA256(reinterpret_cast<const unsigned char*>(material.data()), material.size(), key.data());
    return key;
}

std::optional<std::string> Seal(const std::string& plain) {
    std::array<unsigned char, kNonceBytes> nonce{};
    if (RAND_bytes(nonce.data(), static_cast<int>(nonce.size())) != 1) return std::nullopt;
    const auto key = DeviceKey();
    Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce.data()) != 1) return std::nullopt;
    std::vector<unsigned char> cipher(plain.size() + kTagBytes);
    int written = 0, last = 0;
    if (EVP_EncryptUpdate(context.get(), cipher.data(), &written, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &last) != 1)
        return std::nullopt;
    std::array<unsigned char, kTagBytes> tag{};
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag.size()), tag.data()) != 1) return std::nullopt;
    std::string sealed(reinterpret_cast<const char*>(nonce.data()), nonce.size());
    sealed.append(reinterpret_cast<const char*>(cipher.data()), static_cast<std::size_t>(written + last));
    sealed.append(reinterpret_cast<const char*>(tag.data()), tag.size());
    return sealed;
}

std::optional<std::string> Open(const std::string& sealed) {
    if (sealed.size() < kNonceBytes + kTagBytes) return std::nullopt;
    const auto key = DeviceKey();
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.data());
    const std::size_t cipherBytes = sealed.size() - kNonceBytes - kTagBytes;
    Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes) != 1) return std::nullopt;
    std::vector<unsigned char> plain(cipherBytes + 1);
    int written = 0, last = 0;
    if (EVP_DecryptUpdate(context.get(), plain.data(), &written, bytes + kNonceBytes, static_cast<int>(cipherBytes)) != 1) return std::nullopt;
    std::array<unsigned char, kTagBytes> tag{};
    std::copy(bytes + kNonceBytes + cipherBytes, bytes + sealed.size(), tag.begin());
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag.size()), tag.data()) != 1) return std::nullopt;
    if (EVP_DecryptFinal_ex(context.get(), plain.data() + written, &last) != 1) return std::nullopt;   // tampered or another device
    return std::string(reinterpret_cast<const char*>(plain.data()), static_cast<std::size_t>(written + last));
}

}  // namespace

SealedTokenStore::SealedTokenStore(std::string name) : m_name(std::move(name)) {}

std::filesystem::path SealedTokenStore::path() const { return Engine::Application::persistentDataPath() / "Identity" / m_name; }

std::optional<StoredToken> SealedTokenStore::Read() const {
    std::error_code missing;
    if (!std::filesystem::exists(path(), missing)) return std::nullopt;
    const auto sealed = Engine::FileUtil::ReadFile(path(), kMaxFileBytes);
    const auto plain = sealed ? Open(*sealed) : std::nullopt;
    if (!plain) {
        Engine::Log::Warning("[SealedTokenStore] The stored token of \"" + m_name + "\" cannot be opened; it is forgotten");
        return std::nullopt;
    }
    const auto json = nlohmann::json::parse(*plain, nullptr, false);
    if (!json.is_object() || !json.contains("token") || !json["token"].is_string() || !json.contains("expires") ||
        !json["expires"].is_number_integer())
        return std::nullopt;
    return StoredToken{json["token"].get<std::string>(), json["expires"].get<std::int64_t>()};
}

bool SealedTokenStore::Write(const std::optional<StoredToken>& token) const {
    std::error_code ignored;
    if (!token) {
        std::filesystem::remove(path(), ignored);
        return true;
    }
    const auto sealed = Seal(nlohmann::json{{"token", token->token}, {"expires", token->expiresTicks}}.dump());
    if (!sealed) {
        Engine::Log::Error("[SealedTokenStore] The token of \"" + m_name + "\" could not be sealed; it is kept for this run only");
        return false;
    }
    std::filesystem::create_directories(path().parent_path(), ignored);
    std::string error;
    if (!Engine::FileUtil::WriteFileAtomically(path(), *sealed, &error)) {
        Engine::Log::Error("[SealedTokenStore] The token of \"" + m_name + "\" could not be stored: " + error);
        return false;
    }
    std::filesystem::permissions(path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
    return true;
}

} // namespace Identity
