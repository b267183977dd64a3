#include "Lumo/FilePath.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace lumo {

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool SameIgnoringCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

// The entry of folder whose name equals name but for case; the first in
// byte order when several do, so that the answer does not depend on the
// order the file system lists them in. Empty when none does.
std::string FindIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::vector<std::string> matches;
    while (dirent* entry = ::readdir(dir))
        if (SameIgnoringCase(name, entry->d_name)) matches.push_back(entry->d_name);
    ::closedir(dir);
    if (matches.empty()) return std::string();
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

std::string FilePath::Normalize(const std::string& path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string FilePath::Resolve(const std::string& path)
{
    const std::string normal = Normalize(path);
    if (normal.empty() || Exists(normal)) return normal;

    // Walk the path a folder at a time, keeping each part that exists as
    // written and replacing the others by a name that differs only in case.
    std::string resolved;
    size_t start = 0;
    if (normal[0] == '/') {
        resolved = "/";
        start = 1;
    }
    while (start <= normal.size()) {
        size_t slash = normal.find('/', start);
        if (slash == std::string::npos) slash = normal.size();
        std::string part = normal.substr(start, slash - start);
        bool last = slash == normal.size();
        if (!part.empty()) {
            std::string candidate = resolved + part;
            if (part != "." && part != ".." && !Exists(candidate)) {
                std::string found = FindIgnoringCase(resolved, part);
                if (found.empty()) return normal;
                candidate = resolved + found;
            }
            resolved = candidate;
            if (!last) resolved += '/';
        } else if (!last && !resolved.empty() && resolved.back() != '/') {
            resolved += '/';
        }
        start = slash + 1;
    }
    return resolved;
}

} // namespace lumo
