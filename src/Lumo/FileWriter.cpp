#include "Lumo/FileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {

namespace {

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// O_EXCL makes the name ours alone; the process id and a counter make a
// clash with another writer, or a leftover of a crashed run, unlikely, and a
// clash only costs another try.
int CreateTemporary(const std::string& path, std::string& temp)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const std::string& bytes)
{
    const char* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A write that makes no progress would loop for ever.
            errno = EIO;
            return false;
        }
        at += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a folder at all; the rename is as durable
    // there as it gets.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

} // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    auto reason = [&](int code) { return "cannot write '" + path + "': " + std::strerror(code); };

    std::string temp;
    int fd = CreateTemporary(path, temp);
    if (fd < 0) return fail(reason(errno));
    // The bytes go straight to the descriptor, so there is no buffer of our
    // own to flush: fsync is what puts them on the disk.
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int code = errno;
    // close can report a deferred write error (network file systems do).
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (written) code = errno;
        ::unlink(temp.c_str());
        return fail(reason(code));
    }
    if (!SyncFolder(FolderOf(path)))
        return fail("'" + path + "' was replaced, but its folder could not be synced: " + std::strerror(errno));
    return true;
}

bool isWritableInside(const std::string& folder, const std::string& name, std::string* error)
{
    auto refuse = [&](const std::string& why) {
        if (error) *error = "'" + name + "' is not written: " + why;
        return false;
    };
    if (name.empty()) return refuse("the name is empty");
    if (name[0] == '/' || name[0] == '\\') return refuse("an absolute path leaves the folder");
    std::string path = folder.empty() ? std::string(".") : folder;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return refuse("'..' leaves the folder");
        path += "/" + part;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) break;  // nothing there yet: no link either
        if (S_ISLNK(st.st_mode)) return refuse("'" + path + "' is a symbolic link");
    }
    return true;
}

} // namespace lumo
