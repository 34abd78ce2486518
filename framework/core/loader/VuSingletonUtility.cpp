/*
 * Keeps two process-wide lists: weak entries for the objects to dispose, and owning pointers whose
 * release is put off. Purge walks the first list, and the singletons' Dispose feeds the second
 * through ReleaseLater, so the flush has to come last. The name helpers touch neither list.
 */
#include "core/loader/VuSingletonUtility.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Hexling::Core {

namespace {
// A function-local static is built on the first call, so a singleton constructed during another
// file's static initialisation still finds a ready list.
std::vector<std::weak_ptr<IDisposable>>& registry() {
    static std::vector<std::weak_ptr<IDisposable>> entries;
    return entries;
}
std::vector<std::shared_ptr<void>>& released() {
    static std::vector<std::shared_ptr<void>> entries;
    return entries;
}
}  // namespace

void VuSingletonUtility::RegisterSingleton(std::weak_ptr<IDisposable> disposable) {
    auto& entries = registry();
    // Drop entries whose objects are gone, so a long run does not accumulate them.
    if (entries.size() >= 64 && entries.size() % 64 == 0)
        std::erase_if(entries, [](const std::weak_ptr<IDisposable>& w) { return w.expired(); });
    entries.push_back(std::move(disposable));
}

void VuSingletonUtility::Purge() {
    // Walk a copy: a disposal may construct or register further singletons.
    const auto entries = registry();
    for (const auto& weak : entries)
        if (auto target = weak.lock()) target->Dispose();
    registry().clear();
    FlushReleased();
}

int VuSingletonUtility::RegisteredCount() { return static_cast<int>(registry().size()); }

void VuSingletonUtility::ReleaseLater(std::shared_ptr<void> object) {
    if (object) released().push_back(std::move(object));
}

void VuSingletonUtility::FlushReleased() {
    // Destroying one object may release another: swap out before dropping.
    while (!released().empty()) {
        auto batch = std::move(released());
        released().clear();
        batch.clear();
    }
}

std::string VuSingletonUtility::FullName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // The demangler allocates its result with malloc, so free must release it; on failure the
    // pointer is null and free does nothing.
    std::free(demangled);
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string VuSingletonUtility::ShortName(const std::type_info& type) {
    std::string full = FullName(type);
    // The last dot is sought before the first '<' only, so dots in template arguments don't count:
    // "A.Box<B.C>" gives head "A.Box" and returns "Box<B.C>".
    std::string head = full.substr(0, full.find('<'));
    auto dot = head.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace Hexling::Core
