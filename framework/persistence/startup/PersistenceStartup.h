#pragma once
// The save layer's part of the loader's start-up: the cipher from the project
// settings' keychain, forgetting the remembered live-ops statement, and the
// saves on focus loss and destruction. Call once where the program is put
// together, after HexlingStartup::Install().

namespace Hexling::Core::Serialization {

void InstallPersistenceStartupSteps();

} // namespace Hexling::Core::Serialization
