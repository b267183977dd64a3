/*
 * Checks that a file is replaced as a whole or not at all, using real folders, links, pipes and
 * limits. Besides the returned flag and the message, the tests list the folder afterwards, because
 * a forgotten temporary file would show up there and nowhere else. The last test covers the
 * cleanup of temporaries whose writing process no longer exists. Some tests change process-wide
 * state, such as the file size limit, and must put it back.
 */
#include "Lumo/FileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using lumo::writeFileAtomically;

namespace {

// Files larger than the limit cannot be written, root or not: the way to make
// a write fail halfway through.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process, so it is ignored before the limit drops; a write past
    // the limit then fails with EFBIG instead. Only the soft limit is lowered: the hard one stays,
    // which lets an unprivileged process raise the soft limit again later.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the handler, so the signal is never deadly while the low limit
    // still holds.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }

private:
    rlimit old;
    void (*oldHandler)(int);
};

} // namespace

TEST(FileWriter, ReplacesOrCreatesWithExactlyTheBytes)
{
    // The length is given because the text starts with a NUL; without it the string would be
    // empty.
    std::string binary("\0\x01\xff\r\n\0end", 9);
    std::string large(3 * 1024 * 1024 + 7, 'x');
    // The step of 4093 is 3 less than 4096, so the marks sit at a different offset in each
    // 4096-byte block, and their values change too: 0xFD at 4093, 0xFA at 8186. Blocks that were
    // lost, swapped or repeated would therefore not compare equal.
    for (size_t i = 0; i < large.size(); i += 4093) large[i] = static_cast<char>(i);
    struct Case {
        const char* what;
        bool exists;
        std::string old, bytes;
    };
    const Case cases[] = {
        {"new file", false, "", "<users />"},
        {"shorter than the old one", true, "a much longer old content\n", "short"},
        {"longer than the old one", true, "old", large},
        {"empty over content", true, "something", ""},
        {"empty new file", false, "", ""},
        {"bytes with NULs and line ends", true, "x", binary},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.exists) dir.write("target.dat", c.old);
        std::string error = "untouched";
        EXPECT_TRUE(writeFileAtomically(dir.file("target.dat"), c.bytes, &error)) << c.what << ": " << error;
        EXPECT_EQ(error, "untouched") << c.what;
        // Compared inside EXPECT_TRUE, so a mismatch does not print 3 MB of content.
        EXPECT_TRUE(dir.read("target.dat") == c.bytes) << c.what;
        EXPECT_EQ(dir.entries(), std::set<std::string>{"target.dat"}) << c.what;
    }
}

TEST(FileWriter, RelativePathsAndRepeatedWrites)
{
    TempDir dir;
    InDir in(dir.path);
    for (const char* text : {"first", "second", "third, and longer"}) {
        ASSERT_TRUE(writeFileAtomically("plain.txt", text)) << text;
        EXPECT_EQ(dir.read("plain.txt"), text);
    }
    dir.write("sub/keep.txt", "k");
    ASSERT_TRUE(writeFileAtomically("sub/inner.txt", "in"));
    EXPECT_EQ(dir.read("sub/inner.txt"), "in");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"plain.txt", "sub"}));
    EXPECT_EQ(dir.entries("sub"), (std::set<std::string>{"inner.txt", "keep.txt"}));
}

// The reference is a file made by fopen in the same process, so whatever umask is in force applies
// to both; with 022, for example, both should be 0644. A temporary file created as 0600 and
// renamed without adjusting its mode would fail here. The mask 07777 drops the file type bits.
TEST(FileWriter, NewFileHasThePermissionsOfAPlainCreate)
{
    TempDir dir;
    std::FILE* f = std::fopen(dir.file("plain").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ASSERT_TRUE(writeFileAtomically(dir.file("atomic"), "x"));
    struct stat plain, atomic;
    ASSERT_EQ(::stat(dir.file("plain").c_str(), &plain), 0);
    ASSERT_EQ(::stat(dir.file("atomic").c_str(), &atomic), 0);
    EXPECT_EQ(atomic.st_mode & 07777, plain.st_mode & 07777);
}

TEST(FileWriter, FailureLeavesTheOldFileAndNothingBehind)
{
    struct Case {
        const char* what;
        const char* target;   // relative to the folder
        int reason;           // errno whose text the message carries
        bool limitSize;       // writes beyond 4 bytes fail
    };
    const Case cases[] = {
        {"the target is a folder", "target", EISDIR, false},
        {"the folder does not exist", "missing/target", ENOENT, false},
        {"the write fails halfway", "old.txt", EFBIG, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("old.txt", "the old content");
        dir.write("target/inside.txt", "a file in a folder");
        // Taken after the setup, so the later comparison also shows that no folder "missing" was
        // created on the way.
        std::set<std::string> before = dir.entries();
        std::string path = dir.file(c.target), error;
        bool ok;
        {
            // The limit holds for the whole process, including test output that goes to a file, so
            // it covers just this one call and is lifted before any check can print. The content
            // has 41 bytes, and only 4 of them fit.
            std::unique_ptr<FileSizeLimit> limit(c.limitSize ? new FileSizeLimit(4) : nullptr);
            ok = writeFileAtomically(path, "new content that is longer than the limit", &error);
        }
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(std::strerror(c.reason)), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(dir.read("old.txt"), "the old content") << c.what;
        EXPECT_EQ(dir.read("target/inside.txt"), "a file in a folder") << c.what;
        EXPECT_EQ(dir.entries(), before) << c.what;
        EXPECT_EQ(dir.entries("target"), std::set<std::string>{"inside.txt"}) << c.what;
    }
    // Without a place for the message the failure is still reported.
    EXPECT_FALSE(writeFileAtomically("/no/such/folder/x", "x"));
}

// What is there and is not a regular file is never replaced: a link is
// followed to its file, a device or a read FIFO is written in place, a FIFO
// no one reads is refused. Nothing is left beside any of them.
TEST(FileWriter, LinksAreFollowedAndOnlyRegularFilesAreRenamedOver)
{
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0755), 0);
    dir.write("real/state.json", "old");
    // A relative link target is resolved from the folder that holds the link, not from the working
    // directory, which this test never changes.
    ASSERT_EQ(::symlink("real/state.json", dir.file("current.json").c_str()), 0);
    ASSERT_EQ(::symlink("real/new.json", dir.file("dangling.json").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", dir.file("null").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        bool ok;
        const char* message;  // part of the error
    };
    const Case cases[] = {
        {"current.json", true, nullptr},
        {"dangling.json", true, nullptr},
        {"null", true, nullptr},
        {"fifo", false, "it is a FIFO that no program reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(writeFileAtomically(dir.file(c.name), "new", &error), c.ok) << error;
        if (c.message) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
    struct stat st;
    // lstat looks at the link itself; stat would follow it and could not tell whether it had been
    // replaced by a file.
    for (const char* link : {"current.json", "dangling.json", "null"}) {
        ASSERT_EQ(::lstat(dir.file(link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    }
    EXPECT_EQ(dir.read("real/state.json"), "new");
    EXPECT_EQ(dir.read("real/new.json"), "new");
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(::lstat(dir.file("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"real", "current.json", "dangling.json", "null", "fifo"}));
    EXPECT_EQ(dir.entries("real"), (std::set<std::string>{"state.json", "new.json"}));

    // A FIFO with a reader, and a descriptor of the program's own, get the bytes.
    const std::string bytes(10000, 'j');
    // Without O_NONBLOCK this open would wait for a writer that can only come later from this same
    // thread. The 10000 bytes fit into a default Linux pipe buffer, so the write finishes before
    // anyone reads. The receiving buffer is one byte larger, so an extra byte would change the
    // count.
    const int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(writeFileAtomically(dir.file("fifo"), bytes));
    std::string got(bytes.size() + 1, '\0');
    EXPECT_EQ(::read(reader, &got[0], got.size()), static_cast<ssize_t>(bytes.size()));
    ::close(reader);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_TRUE(writeFileAtomically("/dev/fd/" + std::to_string(ends[1]), "through the descriptor"));
    std::string through(64, '\0');
    through.resize(static_cast<size_t>(::read(ends[0], &through[0], through.size())));
    EXPECT_EQ(through, "through the descriptor");
    // Its reader gone, the write fails instead of ending the program.
    ::close(ends[0]);
    std::string error;
    EXPECT_FALSE(writeFileAtomically("/proc/self/fd/" + std::to_string(ends[1]), "nobody reads", &error));
    EXPECT_NE(error.find(std::strerror(EPIPE)), std::string::npos) << error;
    ::close(ends[1]);
}

// What a writer that died left is removed; what a live one (this process)
// writes, and names only like it, stay.
TEST(FileWriter, StaleTemporariesOfDeadWritersAreRemoved)
{
    // The child leaves with _exit, which skips the exit handlers and buffered output it inherited
    // from the test program. The wait matters as well: until the child is reaped, its process
    // number still exists and its files would look like those of a live writer.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(dead, &status, 0), dead);
    const std::string gone = std::to_string(dead), alive = std::to_string(::getpid());
    TempDir dir;
    const std::set<std::string> stale = {"options.xml." + gone + "-1.tmp", "users.xml." + gone + "-17.tmp"};
    // A stale name has the form name.process-number.tmp, with a number after the dash. Each entry
    // here misses one condition: an ordinary file, a live process, no process at all, no dash and
    // number, a process that is not a number, nothing before the first dot, and a folder instead
    // of a file. The link added below is kept too, although its name fits.
    const std::set<std::string> kept = {"options.xml", "options.xml." + alive + "-2.tmp", "notes.tmp",
                                        "a." + gone + ".tmp",  "b.x-1.tmp", "." + gone + "-1.tmp",
                                        "folder." + gone + "-3.tmp"};
    for (const std::string& name : stale) dir.write(name, "half");
    for (const std::string& name : kept)
        if (name.rfind("folder", 0) != 0) dir.write(name, "keep");
    ASSERT_EQ(::mkdir(dir.file("folder." + gone + "-3.tmp").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("options.xml", dir.file("link." + gone + "-4.tmp").c_str()), 0);
    EXPECT_EQ(lumo::removeStaleTemporaries(dir.path), 2);
    std::set<std::string> left = kept;
    left.insert("link." + gone + "-4.tmp");
    EXPECT_EQ(dir.entries(), left);
}
