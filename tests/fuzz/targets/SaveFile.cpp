// The local save file's decoder, without a key and with one installed.
// A file that does not decode fails with a std::exception (the caller keeps it aside);
// one that decodes must encode and decode again to the same database.
// seeds: tests/fuzz/seeds/save_file/*

#include <memory>

#include "persistence/security/VuCryptography.h"
#include "persistence/security/VuRijndael.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "tests/fuzz/FuzzSupport.h"

using Hexling::Core::Serialization::VuSaveDatabasePtr;
using Hexling::Unity::Serialization::VuDiskSaveDestination;
namespace Security = Hexling::Core::Security;

namespace {

// The test key the encrypted seeds were made with.
std::shared_ptr<Security::VuRijndael> TestCipher() {
    static const auto cipher = [] {
        auto c = std::make_shared<Security::VuRijndael>();
        c->SetKey(Security::VuBytes(32, 0x5A));
        c->SetIV(Security::VuBytes(16, 0x3C));
        return c;
    }();
    return cipher;
}

void Install(const std::shared_ptr<Security::VuRijndael>& cipher) {
    Security::VuCryptography::SetEncryptor(cipher);
    Security::VuCryptography::SetDecryptor(cipher);
}

void DecodeAndRoundTrip(std::string_view text) {
    VuSaveDatabasePtr database;
    Fuzz::ThrowsOnly<std::exception>("the save decoder", [&] { database = VuDiskSaveDestination::DecodeSave(text); });
    if (!database) return;
    std::string encoded;
    Fuzz::NeverThrows("encoding a decoded save", [&] { encoded = VuDiskSaveDestination::EncodeSave(*database); });
    VuSaveDatabasePtr again;
    Fuzz::NeverThrows("decoding an encoded save", [&] { again = VuDiskSaveDestination::DecodeSave(encoded); });
    Fuzz::Check(again && *again == *database, "a decoded save does not survive encoding and decoding again");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Setup();
    const std::string_view text = Fuzz::AsText(data, size);
    Install(nullptr);
    DecodeAndRoundTrip(text);
    Install(TestCipher());
    DecodeAndRoundTrip(text);
    Install(nullptr);
    return 0;
}
