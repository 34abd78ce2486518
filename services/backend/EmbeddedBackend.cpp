/*
 * Holds the process-wide factory in a function-local static, so SetFactory also works from another
 * file's static initialiser, before main.
 */
#include "services/backend/EmbeddedBackend.h"

namespace PlayFab {

namespace {
EmbeddedBackend::Factory& factory() {
    static EmbeddedBackend::Factory instance;
    return instance;
}
} // namespace

void EmbeddedBackend::SetFactory(Factory f) { factory() = std::move(f); }

std::unique_ptr<IEmbeddedBackend> EmbeddedBackend::Create() { return factory() ? factory()() : nullptr; }

} // namespace PlayFab
