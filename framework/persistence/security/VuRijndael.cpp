/*
 * Encrypts and decrypts bytes or text with AES-CBC through OpenSSL's EVP interface. The setters
 * admit only valid lengths, and each public operation checks CanTransform before it calls
 * Transform, which relies on both key and IV being present. Transform makes a new context per
 * call, so no chaining state carries over between messages. The text overloads add Base64 around
 * the same pass.
 */
#include "persistence/security/VuRijndael.h"

#include <algorithm>
#include <memory>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "persistence/PersistenceLog.h"
#include "persistence/security/VuBase64.h"

namespace Hexling::Core::Security {
namespace Log = Hexling::Core::Serialization::Log;
namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// SetKey admits 16, 24 or 32 bytes, so the default case stands for 32.
const EVP_CIPHER* CipherFor(std::size_t keyLength) {
    switch (keyLength) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    default: return EVP_aes_256_cbc();
    }
}

// Takes the oldest entry of the thread's OpenSSL error queue, then empties the queue so leftovers
// can't show up in a later message. With nothing queued the result is just the given text.
std::string OpenSslError(const char* what) {
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    if (code != 0) ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return std::string(what) + (code != 0 ? std::string(": ") + text : std::string());
}

constexpr const char* kNoTransform =
    "[VuRijndael] Could not construct Cryptography Transform. Ensure the Key and IV have been provided";

} // namespace

void VuRijndael::SetKey(std::optional<VuBytes> key) {
    // An empty optional passes the test and clears the key, after which CanTransform is false.
    if (key && key->size() != 16 && key->size() != 24 && key->size() != 32) {
        Log::Error("[VuRijndael] The provided key (" + std::to_string(key->size()) + " bytes) must be 16, 24 or 32 bytes");
        return;
    }
    m_key = std::move(key);
}

void VuRijndael::SetIV(std::optional<VuBytes> iv) {
    if (iv && iv->size() != 16) {
        Log::Error("[VuRijndael] The provided IV (" + std::to_string(iv->size()) + " bytes) must be 16 bytes");
        return;
    }
    m_iv = std::move(iv);
}

bool VuRijndael::CanTransform() const { return m_key.has_value() && m_iv.has_value(); }

// One pass of the cipher from the configured IV. Decryption is fed through the
// instance's buffer in chunks of at most kDecryptionBufferSize bytes.
VuBytes VuRijndael::Transform(const std::uint8_t* data, std::size_t size, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context) throw VuCryptographicException(OpenSslError("Could not create the cipher context"));
    if (EVP_CipherInit_ex(context.get(), CipherFor(m_key->size()), nullptr, m_key->data(), m_iv->data(),
                          encrypt ? 1 : 0) != 1) {
        throw VuCryptographicException(OpenSslError("Could not initialise the cipher"));
    }
    const int block = EVP_CIPHER_CTX_block_size(context.get());
    VuBytes out;
    // Padding adds 1 to 16 bytes, so 5000 plain bytes become 5008 and fit in this one reservation.
    out.reserve(size + static_cast<std::size_t>(block));
    std::size_t offset = 0;
    // Empty input skips the loop: encryption then yields a single padding block from the final
    // call, while decryption throws there.
    while (offset < size) {
        const std::size_t chunk = std::min(kDecryptionBufferSize, size - offset);
        const std::uint8_t* input = data + offset;
        if (!encrypt) {
            std::copy(input, input + chunk, m_decryptionBuffer.begin());
            input = m_decryptionBuffer.data();
        }
        const std::size_t before = out.size();
        // Room for the input plus one block, since an update can also release bytes held back
        // earlier; the surplus is cut off once the count is known. Encrypting 5000 bytes writes
        // 4096, then 896 of the remaining 904, and the last 8 wait for the final call.
        out.resize(before + chunk + static_cast<std::size_t>(block));
        int written = 0;
        if (EVP_CipherUpdate(context.get(), out.data() + before, &written, input, static_cast<int>(chunk)) != 1) {
            throw VuCryptographicException(OpenSslError("The cipher failed"));
        }
        out.resize(before + static_cast<std::size_t>(written));
        offset += chunk;
    }
    const std::size_t before = out.size();
    out.resize(before + static_cast<std::size_t>(block));
    int written = 0;
    // Encryption writes the padded last block here. Decryption releases its last block only after
    // checking the padding, so a wrong key or truncated input usually shows up at this point.
    if (EVP_CipherFinal_ex(context.get(), out.data() + before, &written) != 1) {
        throw VuCryptographicException(OpenSslError(encrypt ? "The cipher failed" : "Padding is invalid and cannot be removed"));
    }
    out.resize(before + static_cast<std::size_t>(written));
    return out;
}

VuBytes VuRijndael::Encrypt(const VuBytes& bytes) {
    if (!CanTransform()) {
        Log::Error(kNoTransform);
        return bytes;
    }
    return Transform(bytes.data(), bytes.size(), true);
}

VuBytes VuRijndael::Decrypt(const VuBytes& bytes) {
    if (!CanTransform()) {
        Log::Error(kNoTransform);
        return bytes;
    }
    return Transform(bytes.data(), bytes.size(), false);
}

std::string VuRijndael::Encrypt(std::string_view text) {
    if (!CanTransform()) {
        Log::Error(kNoTransform);
        return std::string(text);
    }
    const VuBytes cipher = Transform(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), true);
    return VuBase64::Encode(cipher);
}

std::string VuRijndael::Decrypt(std::string_view text) {
    if (!CanTransform()) {
        Log::Error(kNoTransform);
        return std::string(text);
    }
    const VuBytes cipher = VuBase64::Decode(text);
    const VuBytes plain = Transform(cipher.data(), cipher.size(), false);
    std::size_t start = 0;
    // One leading UTF-8 byte order mark is dropped, so EF BB BF 41 gives "A"; the size test keeps
    // shorter results from being indexed past their end.
    if (plain.size() >= 3 && plain[0] == 0xEF && plain[1] == 0xBB && plain[2] == 0xBF) start = 3;
    return std::string(plain.begin() + static_cast<std::ptrdiff_t>(start), plain.end());
}

} // namespace Hexling::Core::Security
