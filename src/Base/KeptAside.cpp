/*
 * Renames a file to the first free numbered name beside it, then syncs the folder, where it can,
 * so that the new name outlasts a power cut.
 */
#include "Base/KeptAside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gloamery {

namespace KeptAside {

namespace {

bool exists(const std::string& path)
{
    struct stat st;
    // lstat() looks at a link itself, so even a dangling one counts as a taken name.
    return ::lstat(path.c_str(), &st) == 0;
}

// The rename is made durable like every other write: the folder is synced.
void syncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // "a" gives ".", "/a" gives "/", "s/a" gives "s".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string keep(const std::string& path, std::string* error)
{
    for (int n = 1; n <= 100; ++n) {
        const std::string target = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        // rename() silently replaces an existing target, so an earlier copy is kept only by
        // skipping its name.
        if (exists(target)) continue;
        if (::rename(path.c_str(), target.c_str()) != 0) {
            if (error) *error = "cannot move '" + path + "' aside: " + std::strerror(errno);
            return std::string();
        }
        syncFolderOf(target);
        return target;
    }
    if (error) *error = "cannot move '" + path + "' aside: a hundred damaged copies are kept beside it already";
    return std::string();
}

} // namespace KeptAside

} // namespace gloamery
