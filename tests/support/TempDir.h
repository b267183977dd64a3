#ifndef TESTS_TEMPDIR_H
#define TESTS_TEMPDIR_H

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

// A fresh folder under /tmp, removed with its contents at the end of the test.
class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/gloamery-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~TempDir()
    {
        // GLOAMERY_KEEP_TEST_DIRS=1 keeps them for a look after a failure.
        if (path.rfind("/tmp/gloamery-test-", 0) == 0 && !std::getenv("GLOAMERY_KEEP_TEST_DIRS")) {
            std::string cmd = "rm -rf '" + path + "'";
            if (std::system(cmd.c_str()) != 0) {}
        }
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    void write(const std::string& name, const std::string& text) const
    {
        std::string full = file(name);
        size_t slash = full.rfind('/');
        std::string cmd = "mkdir -p '" + full.substr(0, slash) + "'";
        if (std::system(cmd.c_str()) != 0) {}
        std::ofstream out(full.c_str(), std::ios::binary);
        out << text;
    }
    std::string read(const std::string& name) const { return readFile(file(name)); }
    bool exists(const std::string& name) const { return ::access(file(name).c_str(), F_OK) == 0; }
    // The names in the folder itself, or in the subfolder name.
    std::set<std::string> entries(const std::string& name = "") const
    {
        std::set<std::string> names;
        if (DIR* d = ::opendir(name.empty() ? path.c_str() : file(name).c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.insert(e->d_name);
            ::closedir(d);
        }
        return names;
    }

    // A file that cannot be opened reads as an empty string; use exists() to tell the two apart.
    static std::string readFile(const std::string& full)
    {
        std::ifstream in(full.c_str(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string path;
};

// Runs the test body inside a folder and goes back afterwards.
class InDir {
public:
    explicit InDir(const std::string& dir)
    {
        char buffer[4096];
        if (::getcwd(buffer, sizeof buffer)) old = buffer;
        if (::chdir(dir.c_str()) != 0) {}
    }
    ~InDir()
    {
        // old stays empty if getcwd failed, and then the directory is left as it is.
        if (!old.empty() && ::chdir(old.c_str()) != 0) {}
    }
    std::string old;
};

#endif
