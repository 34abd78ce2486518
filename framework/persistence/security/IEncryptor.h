#pragma once
// The process-wide encryption contracts: an encryptor and a decryptor share
// one key and one initialisation vector, set as raw bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hexling::Core::Security {

using VuBytes = std::vector<std::uint8_t>;

class IEncryptor {
public:
    virtual ~IEncryptor() = default;
    virtual const std::optional<VuBytes>& Key() const = 0;        // the key bytes, or none
    virtual void SetKey(std::optional<VuBytes> key) = 0;          // refuses a wrong length and keeps the old key
    virtual const std::optional<VuBytes>& IV() const = 0;         // the initialisation vector, or none
    virtual void SetIV(std::optional<VuBytes> iv) = 0;            // refuses a wrong length and keeps the old IV
    virtual std::string Encrypt(std::string_view text) = 0;       // Base64 of the cipher bytes of the UTF-8 text
    virtual VuBytes Encrypt(const VuBytes& bytes) = 0;            // raw cipher bytes
};

class IDecryptor {
public:
    virtual ~IDecryptor() = default;
    virtual const std::optional<VuBytes>& Key() const = 0;
    virtual void SetKey(std::optional<VuBytes> key) = 0;
    virtual const std::optional<VuBytes>& IV() const = 0;
    virtual void SetIV(std::optional<VuBytes> iv) = 0;
    virtual std::string Decrypt(std::string_view text) = 0;       // text from the Base64 of cipher bytes; throws on bad data
    virtual VuBytes Decrypt(const VuBytes& bytes) = 0;            // plain bytes; throws on bad data
};

} // namespace Hexling::Core::Security
