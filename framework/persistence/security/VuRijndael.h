#pragma once
// VuRijndael: AES in CBC mode with PKCS#7 padding under one key (16, 24 or 32
// bytes: AES-128, -192 or -256) and one 16-byte initialisation vector.
//
// Every operation starts again from the configured IV, so equal plaintexts
// give equal ciphertexts and no IV is stored with the data. Without a key or
// an IV an operation logs an error and hands its input back unchanged. The
// key material comes from the project's keychain (see VuCryptography); none
// is built into the code. Not safe for concurrent use: main thread only.
#include <array>
#include <stdexcept>

#include "persistence/security/IEncryptor.h"

namespace Hexling::Core::Security {

// A failure of the cipher itself (bad padding under a wrong key, data that is
// not Base64, a failing engine).
class VuCryptographicException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class VuRijndael final : public IEncryptor, public IDecryptor {
public:
    static constexpr std::size_t kDecryptionBufferSize = 4096;

    VuRijndael() = default;

    const std::optional<VuBytes>& Key() const override { return m_key; }
    void SetKey(std::optional<VuBytes> key) override;
    const std::optional<VuBytes>& IV() const override { return m_iv; }
    void SetIV(std::optional<VuBytes> iv) override;

    std::string Encrypt(std::string_view text) override;     // Base64(AES(UTF-8 text))
    VuBytes Encrypt(const VuBytes& bytes) override;          // AES(bytes), no prefix, no IV
    std::string Decrypt(std::string_view text) override;     // text of AES⁻¹(Base64⁻¹(text)), a leading BOM dropped
    VuBytes Decrypt(const VuBytes& bytes) override;          // AES⁻¹(bytes), read through the 4096-byte buffer

private:
    bool CanTransform() const;
    VuBytes Transform(const std::uint8_t* data, std::size_t size, bool encrypt);

    std::optional<VuBytes> m_key;
    std::optional<VuBytes> m_iv;
    std::array<std::uint8_t, kDecryptionBufferSize> m_decryptionBuffer{};
};

} // namespace Hexling::Core::Security
