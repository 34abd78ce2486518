#pragma once
// Base64 (standard alphabet, padding, no line breaks) of the encryption layer,
// over the system's shared text tools.
#include <string>
#include <string_view>

#include "persistence/security/IEncryptor.h"

namespace Hexling::Core::Security::VuBase64 {

std::string Encode(const VuBytes& bytes);
VuBytes Decode(std::string_view text);   // throws std::runtime_error for text that is not Base64

} // namespace Hexling::Core::Security::VuBase64
