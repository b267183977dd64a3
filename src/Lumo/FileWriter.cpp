#include "Lumo/FileWriter.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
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

// What a path names once its symbolic links are followed.
struct Target {
    enum Kind { Missing, Regular, Descriptor, Device, Fifo, Folder, Other, Broken } kind = Missing;
    std::string path;  // the file the links lead to
    int fd = -1;       // Descriptor: the program's own open descriptor
    int error = 0;     // Broken: why it could not be looked at
};

// "/dev/fd/N" and "/proc/self/fd/N" (where /dev/stdout and /dev/stderr
// lead) name a descriptor the program holds: writing goes through it.
int DescriptorNamed(const std::string& path)
{
    for (const char* prefix : {"/proc/self/fd/", "/dev/fd/"}) {
        const size_t n = std::strlen(prefix);
        if (path.compare(0, n, prefix) != 0 || path.size() == n || path.size() > n + 6) continue;
        if (path.find_first_not_of("0123456789", n) != std::string::npos) continue;
        return std::atoi(path.c_str() + n);
    }
    return -1;
}

Target Resolve(const std::string& path)
{
    Target t;
    t.path = path;
    for (int hops = 0; hops < 40; ++hops) {
        if ((t.fd = DescriptorNamed(t.path)) >= 0) {
            t.kind = Target::Descriptor;
            return t;
        }
        struct stat st;
        if (::lstat(t.path.c_str(), &st) != 0) {
            t.kind = errno == ENOENT ? Target::Missing : Target::Broken;
            t.error = errno;
            return t;
        }
        if (!S_ISLNK(st.st_mode)) {
            t.kind = S_ISREG(st.st_mode) ? Target::Regular : S_ISCHR(st.st_mode) ? Target::Device
                   : S_ISFIFO(st.st_mode) ? Target::Fifo : S_ISDIR(st.st_mode) ? Target::Folder : Target::Other;
            return t;
        }
        // A link is followed to the file it names, so the new file goes beside that one.
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(t.path.c_str(), &to[0], to.size());
        if (n < 0 || static_cast<size_t>(n) >= to.size()) {
            t.kind = Target::Broken;
            t.error = n < 0 ? errno : ENAMETOOLONG;
            return t;
        }
        to.resize(static_cast<size_t>(n));
        t.path = to[0] == '/' ? to : FolderOf(t.path) + "/" + to;
    }
    t.kind = Target::Broken;
    t.error = ELOOP;
    return t;
}

// Writes into what is there already, with SIGPIPE held back so that a
// reader that went away is a failed write (EPIPE), not the end of the program.
bool WriteInPlace(int fd, const std::string& bytes)
{
    sigset_t pipe, old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &old);
    const bool ok = WriteAll(fd, bytes);
    const int code = errno;
    if (!ok && code == EPIPE && !sigismember(&old, SIGPIPE)) {
        const timespec now{0, 0};
        ::sigtimedwait(&pipe, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = code;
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

    const Target target = Resolve(path);
    switch (target.kind) {
    case Target::Missing:
    case Target::Regular:
        break;
    case Target::Broken:
        return fail(reason(target.error));
    case Target::Folder:
        return fail(reason(EISDIR));
    case Target::Other:
        return fail("'" + path + "' is not written: it is neither a file, a FIFO nor a character device");
    case Target::Descriptor:
        if (!WriteInPlace(target.fd, bytes)) return fail(reason(errno));
        return true;
    case Target::Device:
    case Target::Fifo: {
        // Nothing to rename over: written in place, when that cannot wait
        // for ever. A FIFO that no one reads refuses a non-blocking open.
        const int fd = ::open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 && errno == ENXIO && target.kind == Target::Fifo)
            return fail("'" + path + "' is not written: it is a FIFO that no program reads");
        if (fd < 0) return fail(reason(errno));
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        bool written = WriteInPlace(fd, bytes);
        int code = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            code = errno;
        }
        if (!written) return fail(reason(code));
        return true;
    }
    }

    const std::string& file = target.path;
    std::string temp;
    int fd = CreateTemporary(file, temp);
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
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
        if (written) code = errno;
        ::unlink(temp.c_str());
        return fail(reason(code));
    }
    if (!SyncFolder(FolderOf(file)))
        return fail("'" + path + "' was replaced, but its folder could not be synced: " + std::strerror(errno));
    return true;
}

namespace {

// The process id in "NAME.PID-N.tmp", or 0 when the name is not of that form.
long TemporaryOwner(const std::string& name)
{
    const std::string tail = ".tmp";
    if (name.size() <= tail.size() || name.compare(name.size() - tail.size(), tail.size(), tail) != 0) return 0;
    const size_t end = name.size() - tail.size();
    const size_t dash = name.rfind('-', end);
    if (dash == std::string::npos || dash + 1 == end ||
        name.find_first_not_of("0123456789", dash + 1) < end)
        return 0;
    const size_t dot = name.rfind('.', dash);
    if (dot == std::string::npos || dot == 0 || dot + 1 == dash ||
        name.find_first_not_of("0123456789", dot + 1) < dash || dash - dot > 10)
        return 0;
    return std::atol(name.c_str() + dot + 1);
}

} // namespace

int removeStaleTemporaries(const std::string& folder)
{
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const long pid = TemporaryOwner(name);
        // A writer that still runs (or that we may not signal) keeps its file.
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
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
