/*
 * Tries the folder out by really using it, since only a completed write shows that saves can reach
 * the disk. Each kind of failure gives its own reason, and an empty result means that every step
 * passed.
 */
#include "app/DataFolderCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace Zeph {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

} // namespace

std::optional<std::string> CheckDataFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return "no folder was given";
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, ec);
    if (ec) return "it cannot be created (" + ec.message() + ")";
    if (!std::filesystem::is_directory(folder, ec)) return "it is not a folder";

    // A probe named after the process, so two instances starting at once do not meet.
    const std::filesystem::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) return "it cannot be written (" + ErrnoText(errno) + ")";
    static constexpr char kProbeText[] = "zephyra";
    // The && chain stops at the first failing call, so errno still describes that one.
    bool written = std::fwrite(kProbeText, 1, sizeof kProbeText - 1, file) == sizeof kProbeText - 1 && std::fflush(file) == 0 &&
                   ::fsync(::fileno(file)) == 0;
    // Saved now because closing and removing the file may change errno.
    const int writeError = errno;
    // fclose comes first in the expression so the file is closed even after a failed write.
    written = std::fclose(file) == 0 && written;
    std::filesystem::remove(probe, ec);
    if (!written) return "it cannot be written (" + ErrnoText(writeError) + ")";
    if (ec) return "a file written in it cannot be removed (" + ec.message() + ")";
    return std::nullopt;
}

} // namespace Zeph
