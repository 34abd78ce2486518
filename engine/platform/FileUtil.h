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

// Replaces one file again and again the way WriteFileAtomically does, with the temporary
// name and the folder worked out once: a state file written every second builds no paths
// per write. The folder is made at the first write and again whenever it has gone.
// One writer per thread at a time.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path path);
    const std::filesystem::path& path() const { return m_path; }
    bool Write(std::string_view bytes, std::string* error = nullptr, FileUtil::Flush flush = FileUtil::Flush::Now);

private:
    bool MakeFolder(std::string* error);
    void RemoveTemp() const;

    std::filesystem::path m_path;
    std::string m_folder;        // the folder to make; empty when the path names none
    std::string m_syncFolder;    // the folder whose entry list is flushed after the rename
    std::string m_temp;          // "<path>.tmp-<pid>-" and a fixed-width number drawn per write
    std::size_t m_tempNumberAt = 0;
    bool m_folderMade = false;
};

} // namespace Engine
