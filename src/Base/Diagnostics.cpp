/*
 * Passes problems found during reading to an installed sink by way of the trace channel. The
 * scopes set the current file; report() adds it and calls reportAt(), whose message install()'s
 * listener turns back into a Report. File and line are static state shared by all callers.
 */
#include "Base/Diagnostics.h"

#include "Lumo/Trace.h"

#include <algorithm>
#include <utility>

namespace gloamery {

namespace Diagnostics {
namespace {

std::string& file()
{
    static std::string current;
    return current;
}

int& line()
{
    static int current = 0;
    return current;
}

// Keeps one row of the distance table, overwritten in place; diagonal saves the upper-left value
// before it is lost. "dor" against "door" gives 1, one insertion.
size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

// The checker listens on the trace channel's findings.
void install(Sink s)
{
    // An empty sink is not wrapped, since calling it would throw std::bad_function_call.
    if (!s) {
        lumo::Trace::listen(lumo::Trace::Level::Finding, nullptr);
        return;
    }
    lumo::Trace::listen(lumo::Trace::Level::Finding, [s](const lumo::Trace::Message& m) {
        Report r;
        r.file = m.file;
        r.line = m.line;
        r.warning = m.warning;
        r.message = m.text;
        r.silent = m.silent;
        s(r);
    });
}

bool active() { return lumo::Trace::listened(lumo::Trace::Level::Finding); }

void report(int at, bool warning, const std::string& message, bool silent)
{
    reportAt(file(), at, warning, message, silent);
}

void reportAt(const std::string& where, int at, bool warning, const std::string& message, bool silent)
{
    if (!active()) return;
    lumo::Trace::Message m;
    m.level = lumo::Trace::Level::Finding;
    m.text = message;
    m.file = where;
    m.line = at;
    m.warning = warning;
    m.silent = silent;
    lumo::Trace::say(m);
}

// The old file is saved before the overwrite, so nested scopes must end in reverse order to
// restore it.
FileScope::FileScope(const std::string& f) : previous(file()) { file() = f; }
FileScope::~FileScope() { file() = previous; }

LineScope::LineScope(int l) : previous(line()) { line() = l; }
LineScope::~LineScope() { line() = previous; }

const std::string& currentFile() { return file(); }
int currentLine() { return line(); }

std::string nearest(const std::string& name, const std::vector<std::string>& known)
{
    std::string best;
    size_t bestDistance = 3;  // near misses only
    for (const std::string& k : known) {
        size_t d = editDistance(name, k);
        // Strictly less, so the first of equally near names stays: for "dor", "dog" listed before
        // "door" wins, both at 1.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

} // namespace Diagnostics

} // namespace gloamery
