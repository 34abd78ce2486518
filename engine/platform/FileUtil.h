#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Whole-file helpers. Files that hold state are replaced atomically.
class FileUtil {
public:
    // Read a whole file; nothing when it is missing, unreadable or larger than maxBytes.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes = 256u * 1024u * 1024u,
                                               std::string* error = nullptr);
    // Write to a temporary file beside path, flush it to disk, then rename it
    // over path; the old file stays whole when anything fails. Creates folders.
    static bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
    // True when a resources-relative path stays inside its folder (no "..", not absolute).
    static bool IsSafeRelativePath(std::string_view path);
};

} // namespace Engine
