// The world benchmark: what loading and playing a world costs, each figure
// beside an anchor measured in the same run, with the ratio.
//
//  - Generated worlds of 1 000, 10 000 and 50 000 items with five actions each,
//    spread over frames of 100 items and all in one frame: reading them (parse,
//    build, bind) against TinyXML parsing the same file; the memory the loaded
//    world takes beyond TinyXML's document, per item; loading with the log on
//    against the log off.
//  - The update pass of 10 000 such items, and the draw pass of 1 000 additive
//    64 x 64 sprites that change every frame (their opacity pulses).
//  - The headless start of the demo to its first pass, logos skipped; and,
//    where Xvfb is there, its start in a window on each renderer beyond the
//    waits the game makes there (the loading picture's fade-in and hold).
//
// The game itself is run (headless, quiet) for every figure of the loader, so
// that what is measured is what a player waits for; a world of no items,
// started the same way, is the part every start costs and is taken off.
// Medians of interleaved repetitions; only ratios of one run are worth
// comparing on a shared machine.
//
//   world_bench [--repetitions R] [--largest N]

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <FreeImage.h>

extern char** environ;

namespace {

#ifndef GLOAMERY_EXE
#define GLOAMERY_EXE "gloamery"
#endif
#ifndef DEMO_DIR
#define DEMO_DIR "demo"
#endif

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Config(bool log) {
    return std::string("<?xml version=\"1.0\" ?>\n<config usingLog=\"") + (log ? "true" : "false") +
           "\" skipLogo=\"true\" mainMenuScene=\"mainMenu\" activeSceneName=\"mainMenu\" gameFile=\"SETTINGS/game.xml\"\n"
           "        logFile=\"SETTINGS/halvane.log\" optionsFile=\"SETTINGS/options.xml\" usersFile=\"users.xml\"\n"
           "        errorMessagesFile=\"SETTINGS/errorMessages.xml\" />\n";
}

// One item with five actions; two of them name other items, which the
// binding pass resolves.
void AppendItem(std::string& xml, int i, int n) {
    const std::string name = "i" + std::to_string(i), next = "i" + std::to_string((i + 1) % n),
                      after = "i" + std::to_string((i + 7) % n);
    xml += "<item name=\"" + name + "\" x=\"" + std::to_string(i * 37 % 1000) + "\" y=\"" +
           std::to_string(i * 53 % 700) + "\" z=\"" + std::to_string(i % 9) +
           "\" width=\"12\" height=\"12\" pixelCheckSkip=\"true\">"
           "<actIncVariable variable=\"clicks\"><condClicked /></actIncVariable>"
           "<actShow item=\"" + next + "\"><condVariableEquals variable=\"clicks\" value=\"-1\" /></actShow>"
           "<actHide item=\"" + after + "\"><condVariableEquals variable=\"clicks\" value=\"-2\" /></actHide>"
           "<actSetVariable variable=\"seen\" value=\"1\"><condClicked /></actSetVariable>"
           "<actInvertVariable variable=\"lamp\"><condVariableEquals variable=\"clicks\" value=\"-3\" /></actInvertVariable>"
           "</item>\n";
}

// n items in the main menu scene: spread over frames of 100, or all in it.
std::string WorldXml(int n, bool spread) {
    std::string xml = "<?xml version=\"1.0\" ?>\n<game>\n<variable name=\"clicks\" value=\"0\" />\n"
                      "<variable name=\"seen\" value=\"0\" />\n<variable name=\"lamp\" value=\"0\" />\n"
                      "<scene name=\"mainMenu\" width=\"1024\" height=\"768\" hasInventory=\"false\">\n";
    for (int i = 0; i < n; ++i) {
        if (spread && i % 100 == 0)
            xml += (i ? "</frame>\n" : "") + std::string("<frame name=\"f") + std::to_string(i / 100) +
                   "\" x=\"0\" y=\"0\" width=\"1024\" height=\"768\">\n";
        AppendItem(xml, i, n);
    }
    if (spread && n > 0) xml += "</frame>\n";
    xml += "</scene>\n</game>\n";
    return xml;
}

// 1 000 sprites of an additive glow whose opacity pulses, so that every frame differs.
std::string SpritesXml(int n) {
    std::string xml = "<?xml version=\"1.0\" ?>\n<game>\n<resources>\n"
                      "<image name=\"glow\" filePath=\"GRAPH/glow.png\" default=\"true\" blendType=\"3\" />\n"
                      "</resources>\n<scene name=\"mainMenu\" width=\"1024\" height=\"768\" hasInventory=\"false\">\n";
    for (int i = 0; i < n; ++i)
        xml += "<item name=\"s" + std::to_string(i) + "\" x=\"" + std::to_string(i * 37 % 960) + "\" y=\"" +
               std::to_string(i * 53 % 700) + "\" image=\"glow\" isGlowing=\"true\" />\n";
    xml += "</scene>\n</game>\n";
    return xml;
}

bool WriteGlow(const std::string& path) {
    FIBITMAP* bmp = FreeImage_Allocate(64, 64, 32);
    if (!bmp) return false;
    for (int y = 0; y < 64; ++y) {
        BYTE* row = FreeImage_GetScanLine(bmp, y);
        for (int x = 0; x < 64; ++x) {
            const double d = std::min(1.0, std::hypot(x - 31.5, y - 31.5) / 32.0);
            row[x * 4 + FI_RGBA_RED] = 255;
            row[x * 4 + FI_RGBA_GREEN] = 200;
            row[x * 4 + FI_RGBA_BLUE] = 120;
            row[x * 4 + FI_RGBA_ALPHA] = static_cast<BYTE>(255 * (1 - d));
        }
    }
    const bool ok = FreeImage_Save(FIF_PNG, bmp, path.c_str(), 0) != FALSE;
    FreeImage_Unload(bmp);
    return ok;
}

struct World {
    std::string dir;
    std::string gameXml;
};

World MakeWorld(const std::string& root, const std::string& name, const std::string& gameXml, bool log,
                bool glow = false) {
    World w{root + "/" + name, gameXml};
    const std::string cmd = "mkdir -p '" + w.dir + "/SETTINGS' '" + w.dir + "/GRAPH'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot make %s\n", w.dir.c_str());
    WriteFile(w.dir + "/SETTINGS/config.xml", Config(log));
    WriteFile(w.dir + "/SETTINGS/options.xml", "<?xml version=\"1.0\" ?>\n<options />\n");
    WriteFile(w.dir + "/SETTINGS/errorMessages.xml", "<?xml version=\"1.0\" ?>\n<errorMessages />\n");
    WriteFile(w.dir + "/SETTINGS/game.xml", gameXml);
    if (glow) WriteGlow(w.dir + "/GRAPH/glow.png");
    return w;
}

struct Run {
    double ms = 0;
    bool ok = false;
};

// The game, headless and quiet, on a world for some passes; with a display,
// in a window on it instead.
Run Play(const std::string& data, const std::string& save, int frames, const std::vector<std::string>& extra = {},
         const std::string& display = "") {
    std::vector<std::string> args = {GLOAMERY_EXE, "--data", data, "--save-dir", save, "--frames", std::to_string(frames)};
    if (display.empty()) args.insert(args.begin() + 1, "--headless");
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    Run r;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, GLOAMERY_EXE, &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
            r.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&files);
    return r;
}

// Resident memory, in bytes, of the game playing the world once it is read
// and has played a few passes (a script says so by taking a screenshot,
// which the bench waits for: watching the size alone takes a pause in the
// loading for its end), and the most it was before, loading included. It is then stopped
// as a signal from the desktop would.
struct Memory {
    double settled = 0, peak = 0;
};

// The resident and peak sizes /proc tells of a process, in bytes.
bool ReadMemory(pid_t pid, double& resident, double& peak) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    bool gotResident = false, gotPeak = false;
    while (std::getline(in, line)) {
        long kb = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kb) == 1) {
            resident = 1024.0 * kb;
            gotResident = true;
        } else if (std::sscanf(line.c_str(), "VmHWM: %ld kB", &kb) == 1) {
            peak = 1024.0 * kb;
            gotPeak = true;
        }
    }
    return gotResident && gotPeak;
}

Memory SettledBytes(const std::string& data, const std::string& save) {
    const std::string script = save + "-settle.txt", dump = save + "/settled.png";
    WriteFile(script, "frames 5\nscreenshot " + dump + "\nframes 100000000\n");
    std::remove(dump.c_str());
    std::vector<std::string> args = {GLOAMERY_EXE, "--headless", "--data", data, "--save-dir", save, "--script", script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Memory m;
    if (posix_spawn(&pid, GLOAMERY_EXE, &files, nullptr, argv.data(), environ) == 0) {
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(120);
        struct stat st {};
        while (Clock::now() < giveUp && ::stat(dump.c_str(), &st) != 0) usleep(2000);
        double resident = 0, peak = 0;
        if (ReadMemory(pid, resident, peak)) {
            m.settled = resident;
            m.peak = peak;
        }
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&files);
    std::remove(dump.c_str());
    return m;
}

// TinyXML parsing the text; the bytes its document keeps.
double ParseMs(const std::string& text, size_t* bytes = nullptr) {
    const size_t before = mallinfo2().uordblks;
    const Clock::time_point start = Clock::now();
    auto* doc = new TiXmlDocument;
    doc->Parse(text.c_str());
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (bytes) *bytes = mallinfo2().uordblks - before;
    delete doc;
    return ms;
}

// An Xvfb server of its own, found by the display number it writes; none
// when Xvfb is not there.
struct XServer {
    pid_t pid = 0;
    std::string display;
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                                         "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        const bool spawned = posix_spawnp(&pid, "Xvfb", &files, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&files);
        close(fds[1]);
        if (!spawned) {
            pid = 0;
            close(fds[0]);
            return;
        }
        char number[16] = {};
        const ssize_t got = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        if (got > 0) display = ":" + std::to_string(std::atoi(number));
    }
    ~XServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// What a windowed start waits for by itself, logos skipped: the loading
// picture fades in over 50 steps of 20 ms and is held for 500 ms.
constexpr double kWindowedWaitsMs = 50 * 20 + 500;

struct Figure {
    std::vector<double> ours, anchor;
    std::vector<double> bytes, peakBytes;
};

} // namespace

int main(int argc, char** argv) {
    int repetitions = 5, largest = 50000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--repetitions" && i + 1 < argc)
            repetitions = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--largest" && i + 1 < argc)
            largest = std::max(1000, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: world_bench [--repetitions R] [--largest N]\n");
            return 2;
        }
    }
    char rootTemplate[] = "/tmp/world-bench-XXXXXX";
    if (!mkdtemp(rootTemplate)) return 1;
    const std::string root = rootTemplate, save = root + "/save";

    std::vector<int> sizes;
    for (int n : {1000, 10000, 50000})
        if (n <= largest) sizes.push_back(n);
    struct Load {
        int n = 0;
        bool spread = false;
        World logOff, logOn;
        size_t documentBytes = 0;
        Figure load, logged;
    };
    std::vector<Load> loads;
    for (int n : sizes)
        for (bool spread : {true, false}) {
            const std::string name = std::to_string(n) + (spread ? "-frames" : "-one-frame");
            const std::string xml = WorldXml(n, spread);
            Load l;
            l.n = n;
            l.spread = spread;
            l.logOff = MakeWorld(root, name, xml, false);
            l.logOn = MakeWorld(root, name + "-log", xml, true);
            loads.push_back(l);
            ParseMs(xml, &loads.back().documentBytes);
        }
    const World empty = MakeWorld(root, "empty", WorldXml(0, false), false);
    const World emptyLogged = MakeWorld(root, "empty-log", WorldXml(0, false), true);
    const World updates = MakeWorld(root, "update", WorldXml(10000, false), false);
    const World sprites = MakeWorld(root, "sprites", SpritesXml(1000), false, true);
    const std::string demo = root + "/demo";
    if (std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + demo + "'").c_str()) != 0) return 1;
    const std::string demoConfig = demo + "/SETTINGS/config.xml";
    std::string config = ReadFile(demoConfig);
    const size_t at = config.find("skipLogo=\"false\"");
    if (at != std::string::npos) config.replace(at, 16, "skipLogo=\"true\"");
    WriteFile(demoConfig, config);

    constexpr int kPasses = 300;
    Figure start, startEmpty, update, draw;
    std::vector<double> emptyMs, emptyLoggedMs, emptyBytes, emptyPeak;
    std::mt19937 shuffle(7);
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&] {
        emptyMs.push_back(Play(empty.dir, save, 1).ms);
        const Memory m = SettledBytes(empty.dir, save);
        emptyBytes.push_back(m.settled);
        emptyPeak.push_back(m.peak);
        emptyLoggedMs.push_back(Play(emptyLogged.dir, save, 1).ms);
    });
    for (Load& l : loads)
        jobs.push_back([&] {
            const Run off = Play(l.logOff.dir, save, 1), on = Play(l.logOn.dir, save, 1);
            l.load.ours.push_back(off.ms);
            const Memory m = SettledBytes(l.logOff.dir, save);
            l.load.bytes.push_back(m.settled);
            l.load.peakBytes.push_back(m.peak);
            l.logged.ours.push_back(on.ms);
            l.load.anchor.push_back(ParseMs(l.logOff.gameXml));
        });
    jobs.push_back([&] {
        update.ours.push_back(Play(updates.dir, save, kPasses + 1).ms);
        update.anchor.push_back(Play(updates.dir, save, 1).ms);
    });
    jobs.push_back([&] {
        draw.ours.push_back(Play(sprites.dir, save, kPasses + 1, {"--render-threads", "1"}).ms);
        draw.anchor.push_back(Play(sprites.dir, save, 1, {"--render-threads", "1"}).ms);
        // The same passes with nothing to draw, to take the game's own part off.
        startEmpty.ours.push_back(Play(empty.dir, save, kPasses + 1).ms);
        startEmpty.anchor.push_back(Play(empty.dir, save, 1).ms);
    });
    jobs.push_back([&] { start.ours.push_back(Play(demo, save, 1).ms); });
    XServer x;
    const char* const renderers[] = {"soft", "gl"};
    std::vector<double> windowed[2];
    bool windowedRan[2] = {true, true};
    if (!x.display.empty())
        jobs.push_back([&] {
            for (int r = 0; r < 2; ++r) {
                const Run run = Play(demo, save, 1, {"--renderer", renderers[r]}, x.display);
                windowed[r].push_back(run.ms);
                windowedRan[r] = windowedRan[r] && run.ok;
            }
        });
    for (int rep = 0; rep < repetitions; ++rep) {
        std::shuffle(jobs.begin(), jobs.end(), shuffle);
        for (auto& job : jobs) job();
    }

    const double base = Median(emptyMs), baseLogged = Median(emptyLoggedMs), baseBytes = Median(emptyBytes),
                 basePeak = Median(emptyPeak);
    std::printf("world_bench: %d repetitions interleaved, medians; the game run headless for each figure,\n"
                "less the start of a world of no items (%.1f ms)\n\n",
                repetitions, base);
    std::printf("%-22s %10s %11s %7s %8s %11s %10s %10s %11s %7s\n", "world", "load ms", "TinyXML ms", "ratio",
                "us/item", "bytes/item", "peak/item", "doc/item", "beyond doc", "log on");
    for (const Load& l : loads) {
        const double ms = Median(l.load.ours) - base, parse = Median(l.load.anchor);
        const double logged = Median(l.logged.ours) - baseLogged;
        const double bytes = Median(l.load.bytes) - baseBytes, peak = Median(l.load.peakBytes) - basePeak;
        char name[64];
        std::snprintf(name, sizeof name, "%d items, %s", l.n, l.spread ? "frames" : "one frame");
        const double document = static_cast<double>(l.documentBytes) / l.n;
        std::printf("%-22s %10.1f %11.2f %6.2fx %8.1f %11.0f %10.0f %10.0f %11.0f %6.2fx\n", name, ms, parse,
                    ms / std::max(parse, 1e-6), 1000.0 * ms / l.n, bytes / l.n, peak / l.n, document,
                    peak / l.n - document, logged / std::max(ms, 1e-6));
    }
    std::printf("(bytes/item: what the game holds once the world is read and has played, beyond a world of no\n"
                " items; peak/item: the most it held, loading included, beyond that world's own peak (%.1f MB, at\n"
                " its start), which hides part of a small world's; doc/item: what TinyXML's document of the file\n"
                " takes; beyond doc: the peak less the document; log on: loading with the log written against off)\n\n",
                basePeak / (1024.0 * 1024.0));
    const double passMs = (Median(update.ours) - Median(update.anchor)) / kPasses;
    const double emptyPass = (Median(startEmpty.ours) - Median(startEmpty.anchor)) / kPasses;
    const double drawMs = (Median(draw.ours) - Median(draw.anchor)) / kPasses - emptyPass;
    std::printf("%-52s %10.3f ms\n", "update pass, 10 000 items with 5 actions each", passMs - emptyPass);
    std::printf("%-52s %10.3f ms\n", "draw pass, 1 000 additive 64 x 64 sprites, one thread", drawMs);
    std::printf("%-52s %10.3f ms\n", "(a pass of a world of no items)", emptyPass);
    std::printf("%-52s %10.1f ms\n", "headless start of the demo to its first pass", Median(start.ours));
    for (int r = 0; r < 2; ++r) {
        char name[96];
        std::snprintf(name, sizeof name, "windowed start under Xvfb, %s, beyond its waits", renderers[r]);
        if (x.display.empty() || !windowedRan[r])
            std::printf("%-52s %13s\n", name, x.display.empty() ? "no Xvfb" : "did not run");
        else
            std::printf("%-52s %10.1f ms  (%.0f ms in all)\n", name, Median(windowed[r]) - kWindowedWaitsMs,
                        Median(windowed[r]));
    }

    std::system(("rm -rf '" + root + "'").c_str());
    return 0;
}
