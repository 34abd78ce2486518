/*
 * Replaces a file by way of a temporary sibling, and reads a whole file under a size cap.
 * WriteAtomically creates, writes, flushes, closes, renames and then flushes the directory, in
 * that order; the target is not touched before the rename. The rename goes through a member that
 * the constructor fills with std::filesystem::rename.
 */
#include "persistence/save/VuFileOperations.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace Hexling::Core::Serialization {
namespace {

// Reads errno, so it has to run before another system call can overwrite the value.
std::runtime_error SystemError(const std::string& what, const std::filesystem::path& path) {
    return std::runtime_error(what + " \"" + path.string() + "\": " + std::strerror(errno));
}

// Flushing the directory makes the renamed entry itself durable, which flushing the file does not
// cover.
void FlushDirectory(const std::filesystem::path& directory) {
    // A bare file name has an empty parent path, so "save.json" flushes the current directory.
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;  // Best effort: the rename itself has already happened.
    ::fsync(fd);
    ::close(fd);
}

} // namespace

VuFileOperations::VuFileOperations()
    : rename([](const std::filesystem::path& from, const std::filesystem::path& to) { std::filesystem::rename(from, to); }) {}

std::filesystem::path VuFileOperations::TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    // The operator += appends without a separator, so "a/save.json" becomes "a/save.json.tmp".
    // Staying in the same directory keeps the rename within one file system.
    temporary += ".tmp";
    return temporary;
}

void VuFileOperations::WriteAtomically(const std::filesystem::path& path, std::string_view bytes) const {
    const std::filesystem::path temporary = TemporaryPathFor(path);
    // O_TRUNC empties a temporary file left behind by an interrupted write, since the name is the
    // same each time.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw SystemError("Could not create", temporary);

    auto abandon = [&](const std::string& what) {
        // The error is built first because close and remove may change errno.
        const auto error = SystemError(what, temporary);
        ::close(fd);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return error;
    };

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // One write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with
        // the remaining 6.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            throw abandon("Could not write");
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Without this flush the rename could reach the disk before the data, leaving a short or empty
    // target after a power loss.
    if (::fsync(fd) != 0) throw abandon("Could not flush");
    // The abandon helper is not used from here on because it would close the descriptor a second
    // time.
    if (::close(fd) != 0) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw SystemError("Could not close", temporary);
    }

    try {
        rename(temporary, path);
    } catch (const std::exception& failure) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error(std::string("Could not replace \"") + path.string() + "\": " + failure.what());
    }
    FlushDirectory(path.parent_path());
}

std::optional<std::string> VuFileOperations::ReadAll(const std::filesystem::path& path, std::size_t maximumBytes) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw std::runtime_error("Could not read the size of \"" + path.string() + "\": " + error.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory; a file of
    // exactly maximumBytes passes.
    if (size > maximumBytes) {
        throw std::runtime_error("The file \"" + path.string() + "\" holds " + std::to_string(size) +
                                 " bytes, more than the " + std::to_string(maximumBytes) + " allowed");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Could not open \"" + path.string() + "\"");
    std::string content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A count below the size means a read error or a file that shrank after its size was taken.
    if (static_cast<std::size_t>(in.gcount()) != content.size()) {
        throw std::runtime_error("Could not read \"" + path.string() + "\"");
    }
    return content;
}

} // namespace Hexling::Core::Serialization
