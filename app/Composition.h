#pragma once
// Where the program is put together: the start-up hooks of the module loader,
// the save layer's start-up steps, the reset scene, and the classes the
// loader creates by name (kept in the program by their link anchors).

namespace Zeph {

void ComposeServices();

} // namespace Zeph
