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
    // Flush::Later leaves the flushing to the system: a crash of the process still
    // never shows a partial file, a power loss may leave the file missing or empty
    // (for files that can be fetched again and are checked when read, written many
    // at a time).
    enum class Flush { Now, Later };
    static bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                                    Flush flush = Flush::Now);
    // True when a resources-relative path stays inside its folder (no "..", not absolute).
    static bool IsSafeRelativePath(std::string_view path);
};

} // namespace Engine
