#include "Lumo/FileReader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

using lumo::ReadWholeFile;

// Only regular files within the cap are read; anything else is refused
// without reading it (a fifo without a writer would otherwise wait for ever,
// a device would never end).
TEST(FileReader, RefusesWhatIsNotASmallRegularFile)
{
    TempDir dir;
    dir.write("small.txt", "three\nlines\nhere");
    dir.write("exact.txt", std::string(100, 'x'));
    dir.write("over.txt", std::string(101, 'x'));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ::mkdir(dir.file("folder").c_str(), 0700);
    const struct {
        std::string path;
        bool ok;
        const char* reason;
    } cases[] = {
        {dir.file("small.txt"), true, ""},
        {dir.file("exact.txt"), true, ""},
        {dir.file("over.txt"), false, "larger than 100 bytes"},
        {dir.file("fifo"), false, "not a regular file"},
        {dir.file("folder"), false, "not a regular file"},
        {"/dev/zero", false, "not a regular file"},
        {dir.file("missing.txt"), false, "No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string text = "untouched", why;
        EXPECT_EQ(ReadWholeFile(c.path, text, &why, 100), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(text, TempDir::readFile(c.path)) << c.path;
        } else {
            EXPECT_EQ(why, c.reason) << c.path;
            EXPECT_EQ(text, "untouched") << c.path;
        }
    }
}

// The default cap: a sparse file one byte past it is refused from its size,
// before any of it is read.
TEST(FileReader, TheDefaultCapHolds)
{
    TempDir dir;
    dir.write("huge.txt", "");
    ASSERT_EQ(::truncate(dir.file("huge.txt").c_str(), static_cast<off_t>(lumo::kMaxTextFileBytes) + 1), 0);
    std::string text, why;
    EXPECT_FALSE(ReadWholeFile(dir.file("huge.txt"), text, &why));
    EXPECT_EQ(why, "larger than " + std::to_string(lumo::kMaxTextFileBytes) + " bytes");
}
