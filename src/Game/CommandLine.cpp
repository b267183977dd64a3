/*
 * Turns the program's argument list into launch options and builds the help text. parse() walks
 * the arguments once from left to right, writes values straight into options and stops at the
 * first argument it refuses. Options set before a refusal stay set, so the result has to be tested
 * before they are used. The number helpers refuse a text with anything left over after the number,
 * and parse() adds the range each option allows. Renderer names in the help and in the error text
 * both come from the engine's backend table.
 */
#include "Game/CommandLine.h"

#include "Lumo/Device/RenderDeviceFactory.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gloamery {

namespace {

// strtoll reports where it stopped, and anything but the closing NUL there is refused: "12" gives
// 12, "12x" fails. out is written only on success.
bool parseLong(const std::string& text, long long& out)
{
    // strtoll reads an empty text as 0 and stops at its NUL, which the test below would accept.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale value would look
    // like a failure.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Splits at the first x or X: "1280x720" gives 1280 and 720, while "x720" fails on its empty left
// half. In "100x200x300" the right half is "200x300", which parseLong() refuses.
bool parseSize(const std::string& text, int& w, int& h)
{
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!parseLong(text.substr(0, x), a) || !parseLong(text.substr(x + 1), b)) return false;
    // Tested while still long long, so the casts below lose nothing. A refused size leaves w and h
    // as they were.
    if (a < 64 || b < 48 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// The backends' names, as "auto|gl|soft" (between "|", last "|") or
// "auto, gl or soft" (between ", ", last " or ").
std::string rendererNames(const char* between, const char* last)
{
    const auto& backends = lumo::RenderBackends();
    std::string names;
    for (size_t i = 0; i < backends.size(); ++i) {
        // The separator goes in front of every name but the first, and the final name gets `last`.
        // With exactly two backends `between` is therefore not used at all.
        if (i > 0) names += i + 1 == backends.size() ? last : between;
        names += backends[i].name;
    }
    return names;
}

// One line of the help: the option, then its text from column 30 on.
std::string optionLine(const std::string& option, const std::string& text)
{
    std::string line = "  " + option;
    // "  --data DIR" has 12 characters and gets 17 spaces, which puts the text in column 30. An
    // option too long for the column still gets one space.
    line.resize(std::max<size_t>(line.size() + 1, 29), ' ');
    return line + text + "\n";
}

} // namespace

std::string CommandLine::usage()
{
    // Under the --renderer line, each backend with its description.
    size_t width = 0;
    // The longest name has to be known before any line is built: with names of 2 and 4 letters
    // both are padded to 6, so the descriptions line up.
    for (const lumo::RenderBackend& b : lumo::RenderBackends()) width = std::max(width, std::strlen(b.name));
    std::string backends;
    for (const lumo::RenderBackend& b : lumo::RenderBackends()) {
        std::string name = b.name;
        name.resize(width + 2, ' ');
        backends += optionLine("", name + b.description);
    }
    return "Usage: gloamery [options]\n"
           "  --data DIR                 the game's folder, holding SETTINGS/ (default: the working directory)\n"
           "  --save-dir DIR             where profiles and saved games go (default: the per-user data folder)\n" +
           optionLine("--renderer " + rendererNames("|", "|"), "drawing backend (default: auto)") + backends +
           "  --render-threads N         threads the software renderer draws with (default: one a core, at most 4)\n"
           "  --window WxH               window size in pixels (default: chosen from the display)\n"
           "  --headless                 no window or sound card; virtual clock\n"
           "  --step MS                  virtual milliseconds per pass in headless runs (default 16.667)\n"
           "  --seed N                   seed of the random choices\n"
           "  --script FILE              play the commands of FILE, then quit\n"
           "  --frames N                 quit after N passes\n"
           "  --dump-at-exit FILE        write the game's state as JSON when it ends\n"
           "  --check                    check the world's files, list each problem, and end\n"
           "  --author                   the authoring tools: F1 hotspots, F2 scenes, F3 state, F5 reload,\n"
           "                             F8 gather the scene's items (F12 takes a screenshot in any run)\n"
           "  --scene NAME               with --author: enter the scene NAME once the game runs\n"
           "  --reference                print the reference of the world files' elements (Markdown) and end\n"
           "  --verbose                  engine traces on the terminal instead of stdout.txt and stderr.txt\n"
           "  --help                     this text\n"
           "  --version                  the program's version\n";
}

// A repeated option overwrites its earlier value. --help and --version return true at once, so
// later arguments and the --author test at the end are skipped; the caller has to look at exitNow
// as well as the result.
bool CommandLine::parse(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        size_t eq = arg.find('=');
        // rfind from position 0 can match only at the start, so this is a prefix test. The split
        // is at the first '=': "--data=a=b" gives --data and "a=b".
        bool inlineValue = arg.rfind("--", 0) == 0 && eq != std::string::npos;
        if (inlineValue) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // Without an inline value the next argument is taken whatever it looks like, even if it
        // begins with "--". Advancing i keeps the loop from reading it again as an option. An
        // inline value may be empty, as in "--data=", so callers that need text test for that.
        auto needValue = [&](std::string& out) {
            if (inlineValue) { out = value; return true; }
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto noValue = [&]() {
            if (inlineValue) {
                error = "option " + arg + " takes no value";
                return false;
            }
            return true;
        };

        if (arg == "--help" || arg == "-h") {
            if (!noValue()) return false;
            exitNow = true;
            message = usage();
            return true;
        } else if (arg == "--version") {
            if (!noValue()) return false;
            exitNow = true;
            message = "gloamery 0.1.0\n";
            return true;
        } else if (arg == "--headless") {
            if (!noValue()) return false;
            options.headless = true;
        } else if (arg == "--data") {
            if (!needValue(options.dataDir)) return false;
            if (options.dataDir.empty()) { error = "--data needs a folder"; return false; }
        } else if (arg == "--save-dir") {
            if (!needValue(options.saveDir)) return false;
            // Game::saveFolderPath() takes an empty saveDir to mean that none was given, so an
            // empty value would silently select the default folder.
            if (options.saveDir.empty()) { error = "--save-dir needs a folder"; return false; }
        } else if (arg == "--renderer") {
            if (!needValue(options.renderer)) return false;
            if (!lumo::IsRenderDeviceName(options.renderer)) {
                error = "--renderer must be " + rendererNames(", ", " or ") + ", not '" + options.renderer + "'";
                return false;
            }
        } else if (arg == "--render-threads") {
            std::string v;
            long long n = 0;
            if (!needValue(v)) return false;
            if (!parseLong(v, n) || n < 1 || n > 64) {
                error = "--render-threads wants a number of threads from 1 to 64, not '" + v + "'";
                return false;
            }
            options.renderThreads = static_cast<int>(n);
        } else if (arg == "--window") {
            std::string v;
            if (!needValue(v)) return false;
            if (!parseSize(v, options.windowWidth, options.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT (64x48 to 8192x8192), not '" + v + "'";
                return false;
            }
        } else if (arg == "--step") {
            std::string v;
            if (!needValue(v)) return false;
            char* end = nullptr;
            double ms = std::strtod(v.c_str(), &end);
            // strtod accepts "inf" and "nan". The range tests alone would let nan through, because
            // every ordered comparison with it is false.
            if (v.empty() || *end != '\0' || !std::isfinite(ms) || ms <= 0.0 || ms > 60000.0) {
                error = "--step wants milliseconds above 0 and at most 60000, not '" + v + "'";
                return false;
            }
            options.stepMs = ms;
        } else if (arg == "--seed") {
            std::string v;
            long long n = 0;
            if (!needValue(v)) return false;
            if (!parseLong(v, n) || n < 0 || n > 4294967295LL) {
                error = "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            // 0 is a valid seed, so this flag is what tells a given 0 from no seed at all.
            options.seedGiven = true;
            options.seed = static_cast<unsigned int>(n);
        } else if (arg == "--script") {
            if (!needValue(options.scriptFile)) return false;
            if (options.scriptFile.empty()) { error = "--script needs a file"; return false; }
        } else if (arg == "--frames") {
            std::string v;
            long long n = 0;
            if (!needValue(v)) return false;
            if (!parseLong(v, n) || n < 0) {
                error = "--frames wants a whole number of passes, not '" + v + "'";
                return false;
            }
            options.maxFrames = n;
        } else if (arg == "--dump-at-exit") {
            if (!needValue(options.exitDumpFile)) return false;
            if (options.exitDumpFile.empty()) { error = "--dump-at-exit needs a file"; return false; }
        } else if (arg == "--check") {
            options.check = true;
        } else if (arg == "--author") {
            if (!noValue()) return false;
            options.author = true;
        } else if (arg == "--scene") {
            if (!needValue(options.startScene)) return false;
            if (options.startScene.empty()) { error = "--scene needs the name of a scene"; return false; }
        } else if (arg == "--reference") {
            if (!noValue()) return false;
            options.reference = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Never in a player's run: the jump is one of the authoring tools.
    if (!options.startScene.empty() && !options.author) {
        // Tested after the loop, so --scene may stand before --author as well as after it.
        error = "--scene is one of the authoring tools: give --author with it";
        return false;
    }
    return true;
}

} // namespace gloamery
