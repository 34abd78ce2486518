/*
 * Bridges the cipher layer's byte vectors to the shared text tools, so both Base64 directions use
 * one codec.
 */
#include "persistence/security/VuBase64.h"

#include "core/text/VuTextTools.h"

namespace Hexling::Core::Security::VuBase64 {

std::string Encode(const VuBytes& bytes) { return Hexling::Core::VuTextTools::ToBase64(std::span<const std::uint8_t>(bytes)); }

VuBytes Decode(std::string_view text) { return Hexling::Core::VuTextTools::FromBase64(text); }

} // namespace Hexling::Core::Security::VuBase64
