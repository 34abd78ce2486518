// Text helpers: enumeration parsing, Base64 and MD5 (OpenSSL), gzip (zlib), zipped text,
// constant names and paths.

#include "core/text/VuTextTools.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>

#include "core/base/Utf16.h"

namespace Hexling::Core {

// ---- enumerations ----

std::optional<std::int64_t> VuTextTools::ParseEnumValue(
    std::string_view text, const std::function<std::optional<std::int64_t>(std::string_view)>& byName) {
    // Trims by narrowing the view, so nothing is copied. It serves both the whole text and each
    // name between commas.
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    if (text.empty()) return std::nullopt;
    // The first character alone decides between number and names, so "1,2" is refused as a
    // malformed number and isn't split at the comma.
    const bool numeric = std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+';
    if (numeric) {
        std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
        // A sign without digits is no number.
        if (i == text.size()) return std::nullopt;
        std::int64_t v = 0;
        for (; i < text.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
            v = v * 10 + (text[i] - '0');
            // Checking after each digit keeps v far below the 64-bit limit, however long the text
            // is. 4294967295 is the largest magnitude accepted, with either sign; 4294967296 gives
            // no value.
            if (v > 0xFFFFFFFFll) return std::nullopt;
        }
        return text[0] == '-' ? -v : v;
    }
    std::int64_t combined = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part = trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // An empty part, as in "A,,B" or after a trailing comma, fails the whole text, as does one
        // unknown name; no partial combination is returned.
        const auto v = part.empty() ? std::nullopt : byName(part);
        if (!v) return std::nullopt;
        // Names are combined as bits: values 1 and 4 give 5. A single name is ORed into 0 and so
        // keeps its own value.
        combined |= *v;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return combined;
}

// ---- Base64 ----

std::string VuTextTools::ToBase64(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    // Every started group of 3 bytes takes 4 characters, and EVP_EncodeBlock also writes a closing
    // NUL, hence the extra 1. One byte needs 4 + 1 = 5; the resize below then cuts the NUL off.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string VuTextTools::ToBase64(std::string_view bytes) {
    return ToBase64(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

VuTextTools::Bytes VuTextTools::FromBase64(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
    // Empty or all-blank text is valid and decodes to no bytes.
    if (clean.empty()) return {};
    if (clean.size() % 4 != 0) throw InvalidDataException("The input is not a valid Base-64 string: its length is not a multiple of 4.");
    // Counts at most two '=' at the end. A third one falls into the check below and is refused, as
    // is an '=' in the middle.
    std::size_t padding = 0;
    while (padding < 2 && clean[clean.size() - 1 - padding] == '=') ++padding;
    for (std::size_t i = 0; i < clean.size() - padding; ++i) {
        const char c = clean[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/'))
            throw InvalidDataException("The input is not a valid Base-64 string: it contains a character outside the alphabet.");
    }
    // Sized for full groups, since EVP_DecodeBlock writes 3 bytes per 4 characters even where
    // there is padding.
    Bytes out(clean.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) throw InvalidDataException("The input is not a valid Base-64 string.");
    // The decoder counts padding as zero bytes, so they are taken off here: "TQ==" decodes to 3
    // bytes, less 2 for padding, leaving the single byte "M".
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

// ---- gzip ----

VuTextTools::Bytes VuTextTools::GzipCompress(std::span<const std::uint8_t> bytes) {
    z_stream zs{};
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead
    // of its own format. GzipDecompress passes the same sum and so accepts gzip only.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw InvalidDataException("gzip: could not start the compressor");
    // deflateBound gives the worst-case size, which lets one deflate call with Z_FINISH do all the
    // work without a loop.
    Bytes out(deflateBound(&zs, static_cast<uLong>(bytes.size())) + 32);
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const std::size_t produced = zs.total_out;
    deflateEnd(&zs);
    // Checked after deflateEnd, so the stream's memory is released on the failing path too.
    if (rc != Z_STREAM_END) throw InvalidDataException("gzip: compression did not complete");
    out.resize(produced);
    return out;
}

// Unpacks through a small fixed buffer, so memory grows with the real output and no size stated in
// the data is relied on. Each throw after the start calls inflateEnd first, as z_stream has no
// destructor to do it.
VuTextTools::Bytes VuTextTools::GzipDecompress(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK) throw InvalidDataException("gzip: could not start the decompressor");
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = static_cast<uInt>(bytes.size());
    Bytes out;
    std::uint8_t chunk[2048];
    int rc = Z_OK;
    // Stops at the end of the first gzip stream; bytes after it are not read.
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Z_BUF_ERROR means inflate could make no progress, which is how empty input ends as well.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            throw InvalidDataException(rc == Z_BUF_ERROR ? "gzip: the stream is cut short" : "gzip: the data is not a valid gzip stream");
        }
        const std::size_t got = sizeof chunk - zs.avail_out;
        // Tested before the chunk is added, so out never grows beyond maxBytes. Output of exactly
        // maxBytes is accepted.
        if (out.size() + got > maxBytes) {
            inflateEnd(&zs);
            throw InvalidDataException("gzip: the unpacked data is larger than allowed");
        }
        out.insert(out.end(), chunk, chunk + got);
        // Input is used up, nothing came out and the end wasn't reached: another round could bring
        // nothing more.
        if (rc == Z_OK && got == 0 && zs.avail_in == 0) {
            inflateEnd(&zs);
            throw InvalidDataException("gzip: the stream is cut short");
        }
    }
    inflateEnd(&zs);
    return out;
}

// ---- zipped text ----

std::string VuTextTools::Zip(std::string_view text) {
    // Even empty text gives a non-empty result, since the gzip header and trailer are always
    // written.
    const auto packed = GzipCompress(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return ToBase64(packed);
}

std::string VuTextTools::Unzip(std::string_view text, std::size_t maxBytes) {
    // Empty text decodes to no bytes here and then throws in GzipDecompress, so "" is not the
    // zipped form of "".
    const Bytes packed = FromBase64(text);
    const Bytes plain = GzipDecompress(packed, maxBytes);
    // Invalid UTF-8 becomes U+FFFD, as a UTF-8 text decoder would give.
    const std::string_view raw(reinterpret_cast<const char*>(plain.data()), plain.size());
    // maxBytes was applied to the unpacked bytes; replacing invalid ones afterwards can make the
    // returned text longer than that.
    return Utf16::ToWellFormedUtf8(raw);
}

// ---- MD5 ----

std::array<std::uint8_t, 16> VuTextTools::Md5(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, 16> digest{};
    unsigned int length = 0;
    // The digest call can fail where the OpenSSL setup doesn't offer MD5; throwing keeps the
    // zero-filled array from passing as a result.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 || length != 16)
        throw InvalidDataException("MD5: digest failed");
    return digest;
}

std::array<std::uint8_t, 16> VuTextTools::Md5(std::string_view bytes) {
    return Md5(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string VuTextTools::ToHex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first, so 0x3F becomes "3f" and each byte always gives two digits.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

// ---- names and paths ----

std::string VuTextTools::ToConstName(std::string_view name) {
    std::string out;
    // Only a starting size; a name with many symbols grows past it, since one character can become
    // three.
    out.reserve(name.size() * 2);
    for (char c : name) {
        switch (c) {
            case ' ': out += "__"; break;
            case '-': out += "___"; break;
            case '/': out += "_1_"; break;
            case '\\': out += "_2_"; break;
            case '%': out += "_3_"; break;
            case '$': out += "_4_"; break;
            case '<': out += "_5_"; break;
            case '>': out += "_7_"; break;
            // Converts ASCII letters without the locale and passes other bytes through,
            // underscores included, so "a b" and "a__b" both give "A__B" and the name can't be
            // turned back.
            default: out.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
        }
    }
    return out;
}

namespace {
// A template so that both BuildPath overloads share one rule set; any element type that converts
// to std::string_view works.
template <class Range>
std::string JoinPath(const Range& parts) {
    std::string path;
    for (const auto& part : parts) {
        const std::string_view p(part);
        if (p.empty()) continue;
        // The first non-empty part is taken as it is, so a relative path stays relative.
        if (path.empty() || p.front() == '/') {
            path.assign(p);
        } else {
            // Adds a slash only when one is missing: "a/", "" and "b" give "a/b". Dots such as
            // ".." are not resolved.
            if (path.back() != '/') path.push_back('/');
            path.append(p);
        }
    }
    return path;
}
}  // namespace

std::string VuTextTools::BuildPath(std::initializer_list<std::string_view> parts) { return JoinPath(parts); }
std::string VuTextTools::BuildPath(const std::vector<std::string>& parts) { return JoinPath(parts); }

}  // namespace Hexling::Core
