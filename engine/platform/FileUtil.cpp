/*
 * Reads whole files under a size limit, replaces files through a temporary file and a rename, and
 * judges relative paths by their text alone. The one-shot write builds an AtomicFileWriter and
 * uses it once, so both ways of writing share the same steps. The writer keeps its path strings
 * and a folder-made flag between calls. Failed reads and writes are reported by the return value,
 * with a message when the caller passes a string for it.
 */
#include "engine/platform/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

std::optional<std::string> FileUtil::ReadFile(const fs::path& path, std::size_t maxBytes, std::string* error) {
    std::error_code ec;
    // With an error code passed in, a missing path or a folder gives false here instead of
    // throwing.
    if (!fs::is_regular_file(path, ec)) {
        if (error) *error = "not a file: " + path.string();
        return std::nullopt;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        if (error) *error = "cannot read the size of " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Checked before the buffer is allocated. A file of exactly maxBytes is accepted.
    if (size > maxBytes) {
        if (error) *error = path.string() + " is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken ends up here; one that grew is read only up to
    // the old size.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        if (error) *error = "short read of " + path.string();
        return std::nullopt;
    }
    return bytes;
}

bool FileUtil::WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string* error, Flush flush) {
    return AtomicFileWriter(path).Write(bytes, error, flush);
}

namespace {
// The largest draw, 16777215, has exactly eight digits, so zero padding gives every number the
// same width.
constexpr int kTempNumberDigits = 8;   // the drawn number is below 2^24
} // namespace

AtomicFileWriter::AtomicFileWriter(fs::path path) : m_path(std::move(path)) {
    if (m_path.has_parent_path()) m_folder = m_path.parent_path().string();
    m_syncFolder = m_folder.empty() ? std::string(".") : m_folder;
    // For "save/state.json" in process 42 this is "save/state.json.tmp-42-", and the number starts
    // at offset 23. Staying in the target's folder keeps the later rename within one file system.
    m_temp = m_path.string() + ".tmp-" + std::to_string(::getpid()) + "-";
    m_tempNumberAt = m_temp.size();
    m_temp.append(kTempNumberDigits, '0');
}

bool AtomicFileWriter::MakeFolder(std::string* error) {
    if (m_folder.empty()) return true;
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(m_folder, ec);
    if (ec) {
        if (error) *error = "cannot create " + m_folder + ": " + ec.message();
        return false;
    }
    m_folderMade = true;
    return true;
}

void AtomicFileWriter::RemoveTemp() const { ::unlink(m_temp.c_str()); }

bool AtomicFileWriter::Write(std::string_view bytes, std::string* error, FileUtil::Flush flush) {
    if (!m_folderMade && !MakeFolder(error)) return false;
    // Seeded once per thread, then reused by every writer on that thread.
    thread_local std::mt19937_64 rng{std::random_device{}()};
    char number[kTempNumberDigits + 1];
    std::snprintf(number, sizeof number, "%0*u", kTempNumberDigits, static_cast<unsigned>(rng() & 0xffffffu));
    // Old and new number have the same width, so the string keeps its length.
    m_temp.replace(m_tempNumberAt, kTempNumberDigits, number, kTempNumberDigits);

    constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    int fd = ::open(m_temp.c_str(), kFlags, 0644);
    // Tried once more only; a path that names no folder has nothing to make again.
    if (fd < 0 && errno == ENOENT && !m_folder.empty()) {
        // The folder went away since the last write: make it again.
        if (!MakeFolder(error)) return false;
        fd = ::open(m_temp.c_str(), kFlags, 0644);
    }
    if (fd < 0) {
        if (error) *error = "cannot create " + m_temp + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    // write may take fewer bytes than offered: if 4096 of 10000 are taken, the next call starts at
    // 4096 with 5904 left. Empty input skips the loop and leaves an empty file.
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            // The message is built before close and unlink, which may change errno.
            if (error) *error = "cannot write " + m_temp + ": " + std::strerror(errno);
            ::close(fd);
            RemoveTemp();
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if ((flush == FileUtil::Flush::Now && ::fsync(fd) != 0) || ::close(fd) != 0) {
        if (error) *error = "cannot flush " + m_temp + ": " + std::strerror(errno);
        RemoveTemp();
        return false;
    }
    // The rename swaps the file in one step, so a reader opening the path finds either the old
    // content or the new.
    if (::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        if (error) *error = "cannot replace " + m_path.string() + ": " + std::error_code(errno, std::generic_category()).message();
        RemoveTemp();
        return false;
    }
    if (flush == FileUtil::Flush::Later) return true;
    // Make the rename itself durable.
    const int dir = ::open(m_syncFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a folder that cannot be opened does not make the write
    // fail.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool FileUtil::IsSafeRelativePath(std::string_view path) {
    if (path.empty()) return false;
    if (path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\0') != std::string_view::npos) return false;
    // Refuses drive prefixes such as "C:".
    if (path.size() > 1 && path[1] == ':') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        // Compares whole parts, split at either slash: "a/../b" is refused, while "a..b" passes.
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace Engine
