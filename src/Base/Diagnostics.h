#ifndef GLOAMERY_DIAGNOSTICS_H
#define GLOAMERY_DIAGNOSTICS_H

#include "Lumo/NonCopyable.h"

#include <functional>
#include <vector>
#include <string>

namespace gloamery {

// The world checker's ear in the loader: while a sink is installed, the
// readers hand it each problem they log, with the world file and line it
// stands on, so that the checker reports exactly what the game finds when
// it reads the world. Without a sink nothing is collected or kept.
namespace Diagnostics {

struct Report {
    std::string file;
    int line = 0;
    bool warning = false;
    std::string message;
    // A slip the game reads past without a word (a misspelt name, a value it
    // reads its own way): counted at start-up for the author.
    bool silent = false;
};

using Sink = std::function<void(const Report&)>;

// Installs the sink (an empty one removes it).
void install(Sink sink);
bool active();

// A problem at a line of the file being read.
void report(int line, bool warning, const std::string& message, bool silent = false);
// A problem at an explicit place (a check made after the file was read).
void reportAt(const std::string& file, int line, bool warning, const std::string& message, bool silent = false);

// The world file being read, for the time of a scope (scopes nest: an include).
class FileScope : private lumo::NonCopyable {
public:
    explicit FileScope(const std::string& file);
    ~FileScope();

private:
    std::string previous;
};

// The line of the element being read, for the time of a scope; problems
// found later about what it wrote down (a name it binds) are placed there.
class LineScope : private lumo::NonCopyable {
public:
    explicit LineScope(int line);
    ~LineScope();

private:
    int previous;
};

const std::string& currentFile();
int currentLine();

// The known name nearest to `name` within two edits, or "" (for "did you mean").
std::string nearest(const std::string& name, const std::vector<std::string>& known);

} // namespace Diagnostics

} // namespace gloamery

#endif
