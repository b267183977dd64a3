#include "Base/Guarded.h"
#include "Base/Logger.h"
#include "World/Reaction.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace gloamery;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(Guarded, AFailureIsLoggedUnderTheBoundarysNameAndAnswersTheNeutralValue)
{
    int answer = -1;
    std::string log = logged([&] {
        answer = guarded("Frame::read", 7, []() -> int { throw std::runtime_error("no frame here"); });
    });
    EXPECT_EQ(answer, 7);
    EXPECT_TRUE(contains(log, "] Frame::read() : no frame here [ERROR]\n")) << log;

    log = logged([] {
        guarded(Logger::MessageInfo, "Game::draw", [] { throw std::out_of_range("past the end"); });
    });
    EXPECT_TRUE(contains(log, "] Game::draw() : past the end [INFO]\n")) << log;

    // A kind family's boundary is named by the kind and the operation.
    log = logged([] {
        EXPECT_FALSE(guarded(Operation("Hide", "execute"), false, []() -> bool { throw std::runtime_error("x"); }));
    });
    EXPECT_TRUE(contains(log, "] Hide::execute() : x [ERROR]\n")) << log;

    // Without a failure nothing is logged and the body's answer stands.
    log = logged([&] { answer = guarded("Frame::read", 7, [] { return 3; }); });
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(log, "");
}

namespace {

// A reaction that throws, or counts its runs.
struct Probe : Reaction {
    Probe(const char* kind, bool fails, int* runs) : fails(fails), runs(runs) { className = kind; }
    bool conditionsFulfilled() override { return true; }
    void execute() override
    {
        if (fails) throw std::runtime_error("the target is gone");
        ++*runs;
    }
    bool fails;
    int* runs;
};

} // namespace

TEST(Guarded, OneActionsFailureCostsThatActionOnly)
{
    int runs = 0;
    std::vector<std::unique_ptr<Reaction>> actions;
    actions.push_back(std::make_unique<Probe>("ShowPopup", true, &runs));
    actions.push_back(std::make_unique<Probe>("Hide", false, &runs));
    bool ran = false;
    std::string log = logged([&] { ran = Reaction::runActions(nullptr, actions, true); });
    EXPECT_TRUE(ran);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(contains(log, "] ShowPopup::execute() : the target is gone [ERROR]\n")) << log;
}

namespace {

std::vector<std::string> sourceFiles(const std::string& folder)
{
    std::vector<std::string> files;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            std::string path = folder + "/" + name;
            if (e->d_type == DT_DIR) {
                for (const std::string& f : sourceFiles(path)) files.push_back(f);
            } else if (name.size() > 4 && (name.substr(name.size() - 4) == ".cpp" || name.substr(name.size() - 2) == ".h")) {
                files.push_back(path);
            }
        }
        ::closedir(d);
    }
    return files;
}

std::vector<std::string> lines(const std::string& path)
{
    std::ifstream in(path.c_str());
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

const std::string kSource = std::string(TEST_DATA_DIR) + "/../src";

// The log names a class as the world's author knows it: the game's resource
// registry and resource kinds by the names they had before they were told
// apart from the engine's, and the world's loader by the game that reads it.
std::string logName(const std::string& function)
{
    const struct {
        const char* cls;
        const char* logged;
    } known[] = {{"ResourceRegistry::", "ResourceManager::"}, {"FontResource::", "Font::"}, {"MusicResource::", "Music::"},
                 {"WorldLoader::", "Game::"}};
    for (const auto& k : known)
        if (function.rfind(k.cls, 0) == 0) return k.logged + function.substr(std::string(k.cls).size());
    return function;
}

// The game layers; the engine and the movie player report their own way.
const char* const kGameLayers[] = {"Base", "Resources", "Settings", "World", "Scripting", "Game", "Authoring"};

} // namespace

// Every boundary names the function it stands in, so a failure's line says
// where it was caught; and nothing else catches.
TEST(Guarded, EachBoundaryNamesItsOwnFunctionAndNoOtherCodeCatches)
{
    // A function definition starts at the line's beginning: "bool Frame::read(".
    const std::regex definition(R"(^[A-Za-z_][\w:<>\*&, ]*?\b([A-Za-z_][\w:~]*)\s*\([^;]*$)");
    const std::regex literalLabel(R"re(guarded\((?:Logger::Message\w+, )?"([^"]*)")re");
    // The handlers that do more than log, each with a message of its own:
    // how many each file has.
    const std::map<std::string, int> handlers = {
        {"Resources/Flash.cpp", 1},   // names the movie that could not be read
        {"Authoring/StateDump.cpp", 1},   // tells the script's author why there is no dump
        {"World/SaveArchive.cpp", 2}, // the reason a saved game cannot be read
    };
    std::map<std::string, int> catches;
    // Boundaries that run one object of a family, named by its kind.
    const std::set<std::string> byKind = {"Reaction::runActions", "Action::conditionsFulfilled", "loadSettingsFile"};

    int boundaries = 0;
    for (const char* layer : kGameLayers) {
        for (const std::string& file : sourceFiles(kSource + "/" + layer)) {
            if (file.find("/Base/Guarded.h") != std::string::npos) continue;
            std::string function = "(file scope)";
            const std::vector<std::string> text = lines(file);
            const std::string relative = file.substr(kSource.size() + 1);
            for (size_t i = 0; i < text.size(); ++i) {
                const std::string& line = text[i];
                std::smatch m;
                if (std::regex_search(line, m, definition)) function = m[1];
                const std::string where = relative + ":" + std::to_string(i + 1);
                if (std::regex_search(line, m, literalLabel)) {
                    ++boundaries;
                    EXPECT_EQ(m[1].str(), logName(function)) << where << " labels its failures after another function";
                } else if (contains(line, "guarded(Operation(")) {
                    EXPECT_TRUE(byKind.count(function)) << where << ": a boundary named by kind in " << function;
                } else if (contains(line, "guarded(")) {
                    ADD_FAILURE() << where << ": a boundary whose name is not written out: " << line;
                }
                if (contains(line, "catch (")) ++catches[relative];
            }
        }
    }
    EXPECT_EQ(catches, handlers) << "code that catches by hand";
    // The pass, start-up, shut-down and the files' reads at least.
    EXPECT_GE(boundaries, 8);
}
