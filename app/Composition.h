#pragma once
// Where the program is put together: the start-up hooks of the module loader,
// the save layer's start-up steps, the reset scene, and the HTTP client content
// downloads go through.

#include <string>

namespace Zeph {

struct CompositionOptions {
    std::string contentUrl;   // the content bucket; empty: built-in content only
    bool interactive = false; // a player can answer start-up questions (the windowed game; not batch runs or tests)
};

void ComposeServices(const CompositionOptions& options = {});
void RegisterComponentTypes(); // every scene component the game's templates name, before the UI manager loads (ComposeServices calls it; so do tests that load shipped screens)
void ReleaseServices();       // before the runtime shuts down: drops what holds engine services
const CompositionOptions& compositionOptions();

} // namespace Zeph
