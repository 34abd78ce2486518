#pragma once
// File operations of the save machinery.
//
// Files that hold the player's state are replaced atomically: the new content
// goes to a temporary file beside the target, is flushed to the disk, and is
// then renamed over the target, so a process killed at any moment leaves
// either the old file or the new one, never a truncated one. The rename step
// is a replaceable function so tests can make it fail.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Hexling::Core::Serialization {

class VuFileOperations {
public:
    // Renames `from` over `to`; throws std::filesystem::filesystem_error on failure.
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)> rename;

    VuFileOperations();

    // Writes `bytes` to `path` through a flushed temporary file and a rename;
    // throws std::runtime_error (the old file is untouched) on any failure.
    void WriteAtomically(const std::filesystem::path& path, std::string_view bytes) const;

    // The whole content of the file; nullopt when there is no such file.
    // Throws std::runtime_error when the file exists but cannot be read or
    // is larger than `maximumBytes`.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path, std::size_t maximumBytes);

    // The temporary file used while replacing `path`.
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);
};

} // namespace Hexling::Core::Serialization
