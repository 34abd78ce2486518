/*
 * Creates random version-4 identifiers and converts identifiers to and from text. NewGuid normally
 * takes bytes from a per-thread block without locking; an atomic flag sends it to a mutex-guarded
 * path when a replacement source is installed, and a failed block refill leads there too.
 * Formatting and parsing walk the bytes in the same order, with hyphens before bytes 4, 6, 8 and
 * 10.
 */
#include "core/base/Guid.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>

#include <openssl/rand.h>

namespace Hexling::Core {

namespace {

std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Held as a function-local static, so it is constructed on first use even during static
// initialization. Access it only while holding SourceMutex.
Guid::RandomSource& Source() {
    static Guid::RandomSource source;
    return source;
}

// Whether a replacement source is installed; read without the lock on the fast path.
std::atomic<bool> g_hasCustomSource{false};

// Strong random bytes drawn from OpenSSL a block at a time per thread: one call
// per 64 GUIDs instead of one (plus a lock) per GUID.
struct StrongBytes {
    std::uint8_t block[1024];
    // Starts as fully used, so the first Take fills the block.
    std::size_t used = sizeof block;

    // count must not exceed the block size. A remainder too short for the request is discarded,
    // and a failed refill leaves used unchanged, so the next call tries again.
    bool Take(std::uint8_t* out, std::size_t count) {
        if (used + count > sizeof block) {
            if (RAND_bytes(block, static_cast<int>(sizeof block)) != 1) return false;
            used = 0;
        }
        std::memcpy(out, block + used, count);
        std::memset(block + used, 0, count);   // bytes handed out are not kept
        used += count;
        return true;
    }
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void Guid::SetRandomSource(RandomSource source) {
    std::lock_guard lock(SourceMutex());
    Source() = std::move(source);
    // Set under the lock, after the source itself is in place, so the flag follows the stored
    // function.
    g_hasCustomSource = static_cast<bool>(Source());
}

Guid Guid::NewGuid() {
    Bytes bytes{};
    thread_local StrongBytes strong;
    const bool drawn = !g_hasCustomSource.load(std::memory_order_acquire) && strong.Take(bytes.data(), bytes.size());
    if (!drawn) {
        std::lock_guard lock(SourceMutex());
        // Tested again under the lock, because the source may have been removed since the flag was
        // read. It also runs under the lock, so a source must not call NewGuid or SetRandomSource.
        if (Source()) {
            Source()(std::span<std::uint8_t, 16>(bytes));
        } else if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
            // The strong source failed (should not happen once OpenSSL is seeded);
            // fall back to the operating system's entropy device.
            std::random_device device;
            for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
        }
    }
    // Applied to bytes from a replacement source as well, so those 6 bits are fixed whatever it
    // supplies: 0xFF in bytes 6 and 8 becomes 0x4F and 0xBF. The result is therefore never Empty.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);   // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);   // RFC 4122 variant
    return Guid(bytes);
}

std::string Guid::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[m_bytes[i] >> 4]);
        text.push_back(digits[m_bytes[i] & 0x0F]);
    }
    return text;
}

std::string Guid::ToStringN() const {
    std::string text = ToString();
    std::erase(text, '-');
    return text;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Braces are removed only as a pair; a lone one leaves a length that the size test rejects.
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
    const bool hyphenated = text.size() == 36;
    // With the length fixed at 32 or 36, the loop's reads stay in bounds: 32 digits, plus 4
    // hyphens in the longer form.
    if (!hyphenated && text.size() != 32) return std::nullopt;
    Bytes bytes{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        if (hyphenated && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        const int high = HexValue(text[pos]);
        const int low = HexValue(text[pos + 1]);
        // A hyphen anywhere else is not a hexadecimal digit and fails here.
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
        pos += 2;
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    if (auto value = TryParse(text)) return *value;
    throw std::invalid_argument("Unrecognized Guid format: " + std::string(text));
}

} // namespace Hexling::Core
