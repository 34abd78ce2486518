#include "engine/platform/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

std::optional<std::string> FileUtil::ReadFile(const fs::path& path, std::size_t maxBytes, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        if (error) *error = "not a file: " + path.string();
        return std::nullopt;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        if (error) *error = "cannot read the size of " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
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
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        if (error) *error = "short read of " + path.string();
        return std::nullopt;
    }
    return bytes;
}

bool FileUtil::WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string* error, Flush flush) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            if (error) *error = "cannot create " + path.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    thread_local std::mt19937_64 rng{std::random_device{}()};
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(rng() & 0xffffffu);

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = "cannot write " + temp.string() + ": " + std::strerror(errno);
            ::close(fd);
            fs::remove(temp, ec);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if ((flush == Flush::Now && ::fsync(fd) != 0) || ::close(fd) != 0) {
        if (error) *error = "cannot flush " + temp.string() + ": " + std::strerror(errno);
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        if (error) *error = "cannot replace " + path.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    if (flush == Flush::Later) return true;
    // Make the rename itself durable.
    const auto folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    if (path.size() > 1 && path[1] == ':') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace Engine
