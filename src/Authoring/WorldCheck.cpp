/*
 * Checks a world's files and gathers what is wrong with them in one list of problems. The run
 * function walks the XML through readFile and the readers below it, noting names, popups, chapters
 * and scene changes, and judges what needs the whole world once the walk is over. The
 * readAsTheGameDoes function then starts a real game without a window and adds what the loader and
 * the resources report. It falls back on the file name that run stores, so run comes first. The
 * report functions only read the list.
 */
#include "Authoring/WorldCheck.h"

#include "Authoring/QuietTraces.h"

#include "Base/Diagnostics.h"
#include "Base/Notice.h"
#include "Base/WorldFile.h"
#include "Base/XmlReader.h"
#include "Lumo/Clock.h"
#include "Lumo/Engine.h"
#include "Lumo/FilePath.h"
#include "Lumo/FileReader.h"
#include "Lumo/Graphics.h"
#include "Lumo/Texture.h"
#include "Game/Game.h"
#include "Resources/DefaultResources.h"
#include "World/Popup.h"
#include "Resources/Resource.h"
#include "Resources/ResourceRegistry.h"
#include "Scripting/Action.h"
#include "Scripting/Condition.h"
#include "World/WorldKinds.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <tinyxml.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <unordered_map>

namespace gloamery {

namespace {

// Frames the game itself keeps under these names: a world's frame of the same
// name would be found instead of them.
const char* const kReservedFrames[] = {"DEL", "MOTHER", "INV"};

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Two spellings of one file, through links or dots, resolve to the same real path and so compare
// equal. A path that cannot be resolved, such as that of a file that does not exist, is compared
// as written.
std::string identity(const std::string& path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? buffer : path;
}

// A resource file as the loader takes it: there, readable and a regular
// file (a folder, a device or a FIFO is refused, never opened).
bool loadable(const std::string& path)
{
    return ::access(path.c_str(), R_OK) == 0 && lumo::IsRegularFile(path);
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// Looks a name up and counts the step in m_Work. The insertions and the visits to elements count
// there too, so new lookups should go through these helpers if the total is to reflect the size of
// the check. Searches made with contains are not counted.
bool WorldCheck::has(const Names& names, const std::string& name)
{
    ++m_Work;
    return names.count(name) != 0;
}

bool WorldCheck::has(const Tags& tags, std::string_view tag)
{
    ++m_Work;
    return tags.count(tag) != 0;
}

// True only when the name was not there before, which lets callers record a name and detect a
// duplicate in one step.
bool WorldCheck::addName(Names& names, const std::string& name)
{
    ++m_Work;
    return names.insert(name).second;
}

// Appends at the end of the list. Callers set further flags through m_Problems.back() straight
// afterwards, so nothing may be added in between.
void WorldCheck::add(const std::string& file, int line, bool warning, const std::string& message)
{
    m_Problems.push_back(Problem{file, line, warning, message, std::string()});
}

int WorldCheck::errors() const
{
    return static_cast<int>(std::count_if(m_Problems.begin(), m_Problems.end(), [](const Problem& p) { return !p.warning; }));
}

int WorldCheck::warnings() const { return static_cast<int>(m_Problems.size()) - errors(); }

// False as soon as one problem is marked unreadable, which readFile does for a file that is
// absent, cannot be parsed or has the wrong root element. Other errors do not affect it.
bool WorldCheck::readable() const
{
    return std::none_of(m_Problems.begin(), m_Problems.end(), [](const Problem& p) { return p.unreadable; });
}

std::vector<std::string> WorldCheck::reportLines() const
{
    std::vector<std::string> lines;
    for (const Problem& p : m_Problems) {
        // A parse error carries its own position and text in located, which replaces line and
        // message. For the others the line number is printed only when above 0, as 0 stands for
        // the file as a whole.
        if (!p.located.empty()) lines.push_back(p.file + ":" + p.located);
        else
            lines.push_back(p.file + (p.line > 0 ? ":" + std::to_string(p.line) : std::string()) + ": " +
                            (p.warning ? "warning: " : "") + p.message);
    }
    return lines;
}

std::string WorldCheck::summary() const
{
    // Adds the plural s for any number but 1, giving for example "1 error, 0 warnings".
    auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    return count(errors(), "error") + ", " + count(warnings(), "warning");
}

std::string WorldCheck::report() const
{
    std::string out;
    for (const std::string& line : reportLines()) out += line + "\n";
    return out + summary() + "\n";
}

void WorldCheck::run(const std::string& gameFile, const std::string& mainMenuScene,
                     const WorldLoader::ParsedFiles* parsed)
{
    m_GameFile = gameFile;
    m_ActionTags = Action::tags();
    m_ConditionTags = Condition::tags();
    m_Actions.insert(m_ActionTags.begin(), m_ActionTags.end());
    m_Conditions.insert(m_ConditionTags.begin(), m_ConditionTags.end());
    // The loader's documents are only borrowed while the files are read. The pointer is cleared
    // right after, so it cannot outlive what the caller passed in.
    m_Parsed = parsed;
    // The empty second argument marks the top file, which no include leads to; readFile words its
    // message by it.
    readFile(gameFile, "", 0);
    m_Parsed = nullptr;
    // Without the world file there is nothing more to say about the world.
    if (::access(lumo::FilePath::Resolve(gameFile.c_str()).c_str(), R_OK) != 0) return;
    // The interface's media by their fixed names: a world may leave them out.
    // One line for all, since a small world leaves out most of them.
    std::string absent;
    // The key is the kind, a space and the name, exactly as readResources stores it. The two must
    // be built alike, or every fixed resource would be reported as left out.
    for (const DefaultResources::Name& fixed : DefaultResources::fixedNames())
        if (!has(m_ResourceKinds, std::string(fixed.kind) + " " + fixed.name))
            absent += (absent.empty() ? "" : ", ") + std::string(fixed.kind) + " '" + fixed.name + "'";
    if (!absent.empty())
        add(m_GameFile, 0, true, "the resource list leaves out the interface's " + absent);
    // Done after the walk because the closing item may stand in any file read, also after the
    // popup itself.
    for (const SceneUse& popup : m_Popups)
        if (!has(m_ItemNames, Popup::closeItemName(popup.scene)))
            add(popup.file, popup.line, true,
                "the popup '" + popup.scene + "' has no item '" + Popup::closeItemName(popup.scene) +
                    "' to close by");
    // Several frames can name the same chapter. As unique removes only equal neighbours, the list
    // is sorted first: 2, 1, 2 becomes 1, 2, and each chapter is reported at most once.
    std::sort(m_Chapters.begin(), m_Chapters.end());
    m_Chapters.erase(std::unique(m_Chapters.begin(), m_Chapters.end()), m_Chapters.end());
    for (int chapter : m_Chapters)
        if (!has(m_ResourceKinds, "music " + Game::songName(chapter)))
            add(m_GameFile, 0, true,
                "chapter " + std::to_string(chapter) + " has no song: no music '" + Game::songName(chapter) + "'");
    checkScenes(mainMenuScene);
}

void WorldCheck::readAsTheGameDoes()
{
    // Profiles the start-up may create go to a folder of their own, removed after.
    char folder[] = "/tmp/gloamery-check-XXXXXX";
    // The call writes the final name over the X characters, so folder has to be a writable array
    // and not a pointer to a literal.
    if (!::mkdtemp(folder)) {
        add(m_GameFile, 0, true, "the world could not be read as the game does (no temporary folder)");
        return;
    }
    LaunchOptions& launch = Game::launchOptions();
    // The launch options are shared by reference, so a copy is kept to put back at the end. The
    // headless drivers, the virtual clock and the renderer choice set below are not put back by
    // this function.
    const LaunchOptions kept = launch;
    launch.headless = true;
    launch.check = true;
    launch.saveDir = std::string(folder) + "/";
    // The drivers, clock and renderer are chosen before Game::instance() is called, so that the
    // game starts with them.
    lumo::Engine::UseHeadlessDrivers();
    lumo::Clock::UseVirtual(launch.stepMs);
    lumo::Graphics::rendererChoice = "soft";
    lumo::Graphics::headless = true;

    std::vector<Diagnostics::Report> heard;
    std::vector<Problem> found;
    // The handler holds a reference to heard, so it must be uninstalled before that vector goes
    // out of scope.
    Diagnostics::install([&heard](const Diagnostics::Report& r) { heard.push_back(r); });
    {
        QuietTraces quiet;
        // Pictures are checked from their headers: none is decoded whole.
        lumo::Texture::SetHeadersOnly(true);
        // The smart pointer takes ownership of the game and deletes it on reset.
        std::unique_ptr<Game> game(Game::instance());
        // If the window failed or there is no resource manager, the resources are passed over, but
        // the reports heard up to then are still added.
        if (game && !game->windowFailed && game->resourceManager) {
            for (const auto& resource : game->resourceManager->resources) {
                // A missing or refused file is said by the first pass already.
                if (!loadable(lumo::FilePath::Resolve(resource->filePath.c_str()))) continue;
                // An empty text means that the resource has no problem. The findings wait in a
                // list of their own, which places them after the loader's reports.
                const std::string problem = resource->problem();
                if (!problem.empty())
                    found.push_back(Problem{resource->sourceFile, resource->sourceLine, false, problem, ""});
            }
        }
        // The game is destroyed while the traces are still quiet and pictures are still read by
        // header, and before its save folder is removed.
        game.reset();
        lumo::Texture::SetHeadersOnly(false);
    }
    Diagnostics::install(nullptr);
    launch = kept;
    const std::string removal = std::string("rm -rf '") + folder + "'";
    // The result is read but not acted on: if the removal fails, the folder stays behind and the
    // check goes on.
    if (std::system(removal.c_str()) != 0) {}
    addLoaderReports(heard);
    for (Problem& p : found) add(p.file.empty() ? m_GameFile : p.file, p.line, p.warning, p.message);
}

void WorldCheck::addLoaderReports(const std::vector<Diagnostics::Report>& reports)
{
    for (const Diagnostics::Report& r : reports) {
        // A report that names no file is booked on the world file. The silent mark is copied
        // separately, as add does not take it.
        add(r.file.empty() ? m_GameFile : r.file, r.line, r.warning, r.message);
        m_Problems.back().silent = r.silent;
    }
}

// Gives one sentence on the problems marked silent, or an empty string when there are none. The
// first is the earliest in the list, so it depends on the order in which problems were added. With
// three of them the text says 3 problems, quotes the first and names the command for the rest.
std::string WorldCheck::silentSummary(const std::string& checkCommand) const
{
    const Problem* first = nullptr;
    int count = 0;
    for (const Problem& p : m_Problems) {
        if (!p.silent) continue;
        if (!first) first = &p;
        ++count;
    }
    if (!first) return "";
    const std::string where = first->file + (first->line > 0 ? ":" + std::to_string(first->line) : std::string());
    return "the world's files hold " + std::to_string(count) + (count == 1 ? " problem" : " problems") +
           " that the game reads past without a word; " + (count == 1 ? "it is " : "the first: ") + where + ": " +
           first->message + "; run '" + checkCommand + "' for " + (count == 1 ? "the whole check" : "the rest");
}

void WorldCheck::unknown(const std::string& file, XmlElement* e, const std::vector<std::string>& known,
                         const char* where)
{
    const std::string tag(e->ValueStr());
    // An empty result means that no known tag was offered as a near match, and the hint in
    // brackets is left off.
    const std::string best = Diagnostics::nearest(tag, known);
    add(file, e->Row(), false,
        "unknown element '" + tag + "' " + where + (best.empty() ? "" : " (did you mean " + best + "?)"));
    // The game skips it and keeps the rest: a misspelt condition leaves its
    // action running every pass.
    m_Problems.back().silent = true;
}

void WorldCheck::readFile(const std::string& file, const std::string& from, int fromLine)
{
    const std::string path = lumo::FilePath::Resolve(file.c_str());
    if (::access(path.c_str(), R_OK) != 0) {
        // An absent include is reported at the place that includes it, since that is the line to
        // be changed; the top file has no such place and is reported under its own name.
        add(from.empty() ? file : from, fromLine, false,
            from.empty() ? "the world file '" + file + "' is missing" : "the included file '" + file + "' is missing");
        m_Problems.back().unreadable = true;
        return;
    }
    const std::string id = identity(path);
    // Holds only the files now being read, from the top file down to this one. If A includes B and
    // B includes A, the second A is found here and reported at the line in B. A file included
    // twice side by side is no cycle and is read twice, so its declarations show up as duplicates.
    if (contains(m_Reading, id)) {
        add(from, fromLine, false, "'" + file + "' includes itself (an include cycle)");
        return;
    }
    // A file the loader parsed is the same document again; one it could
    // not parse is read here, to say why.
    const XmlReader* kept = m_Parsed ? m_Parsed->find(path) : nullptr;
    XmlReader document;
    std::string error;
    if (!kept && !WorldFile::parse(path, document, error)) {
        // "file:line:column: ..." or "file ...": the report puts the file first itself.
        std::string problem = Notice::fileProblem(file, document, error).substr(file.size());
        // With a position the text left over looks like ":3:5: reason", and dropping the first
        // character gives "3:5: reason" for located. The message stays empty, because reportLines
        // prints located in its place.
        if (document.Error()) {
            add(file, 0, false, "");
            m_Problems.back().located = problem.substr(1);
        } else {
            add(file, 0, false, problem.substr(1));
        }
        m_Problems.back().unreadable = true;
        return;
    }
    XmlElement* root = (kept ? *kept : document).RootElement();
    if (!root || root->ValueStr() != "game") {
        add(file, root ? root->Row() : 0, false, "the root element is not 'game'");
        m_Problems.back().unreadable = true;
        return;
    }
    // Pushed only after the last early return, so that each push is matched by the pop below the
    // loop.
    m_Reading.push_back(id);
    for (XmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        ++m_Work;
        readGameChild(file, e);
    }
    m_Reading.pop_back();
}

void WorldCheck::readGameChild(const std::string& file, XmlElement* e)
{
    const std::string_view tag = e->ValueStr();
    if (tag == "include") {
        // An include is followed on the spot, so what it declares is recorded before the elements
        // that come after it.
        const char* included = e->Attribute("filePath");
        if (!included) add(file, e->Row(), false, "an include without filePath");
        else readFile(included, file, e->Row());
    } else if (tag == "resources") {
        readResources(file, e);
    } else if (tag == "variable") {
        const char* name = e->Attribute("name");
        if (!name || !e->Attribute("value")) {
            add(file, e->Row(), false, "a variable needs both name and value");
        } else if (!addName(m_Variables, name)) {
            // The set of names is shared by all files, so a variable declared again in an included
            // file is found too.
            add(file, e->Row(), false, "the variable '" + std::string(name) + "' is declared twice");
        }
    } else if (WorldKinds::isFrameTag(tag)) {
        readFrame(file, e, true);
    } else {
        unknown(file, e, joined({"include", "resources", "variable"}, WorldKinds::frameTags()), "in 'game'");
    }
}

void WorldCheck::readResources(const std::string& file, XmlElement* list)
{
    for (XmlElement* r = list->FirstChildElement(); r; r = r->NextSiblingElement()) {
        ++m_Work;
        const std::string kind(r->ValueStr());
        if (!contains(ResourceRegistry::kinds(), kind)) {
            unknown(file, r, ResourceRegistry::kinds(), "in 'resources'");
            continue;
        }
        const char* name = r->Attribute("name");
        const char* filePath = r->Attribute("filePath");
        if (!name || !filePath) {
            add(file, r->Row(), false, "a resource needs both name and filePath");
            continue;
        }
        // Names must be unique across kinds: an image and a sound with the same name clash. Only
        // the first use is entered under its kind, for the check of the fixed names in run.
        if (!addName(m_ResourceNames, name))
            add(file, r->Row(), false, "the resource name '" + std::string(name) + "' is used twice");
        else
            addName(m_ResourceKinds, kind + " " + name);
        const std::string resolved = lumo::FilePath::Resolve(filePath);
        // Files are compared by identity, so listing one file under two spellings counts as
        // listing it twice.
        if (!addName(m_ResourceFiles, identity(resolved)))
            add(file, r->Row(), false, "the file '" + std::string(filePath) + "' is listed twice");
        // Existence is tested first so that an absent file and one that is there but refused get
        // different messages.
        if (::access(resolved.c_str(), F_OK) != 0)
            add(file, r->Row(), false, "the " + kind + " '" + name + "' has no file '" + filePath + "'");
        else if (!loadable(resolved))
            add(file, r->Row(), false,
                "the " + kind + " '" + name + "' names '" + filePath +
                    "', which is not a readable regular file (a folder, a device or a FIFO); the game refuses it");
    }
}

void WorldCheck::readFrame(const std::string& file, XmlElement* frame, bool top)
{
    const char* name = frame->Attribute("name");
    // Set by top frames alone, so scene changes inside nested frames are credited to the top frame
    // that holds them. It is empty for a top frame without a name.
    if (top) m_CurrentTop = name ? name : "";
    if (name) {
        for (const char* reserved : kReservedFrames)
            if (std::string(name) == reserved)
                add(file, frame->Row(), false,
                    "the frame name '" + std::string(name) + "' is the game's own; choose another");
        // Only top frames are recorded as scenes; a scene tag nested in another frame is read but
        // cannot be the target of a change.
        if (top && (frame->ValueStr() == "scene" || frame->ValueStr() == "hoscene")) {
            m_Scenes.push_back(name);
            addName(m_SceneNames, name);
        }
        if (frame->ValueStr() == "popup") m_Popups.push_back(SceneUse{name, "", false, file, frame->Row()});
        // A value that does not start with a number gives 0 and is ignored, as are 0 and negative
        // chapters.
        if (const char* chapter = frame->Attribute("chapter"))
            if (std::atoi(chapter) > 0) m_Chapters.push_back(std::atoi(chapter));
    }
    // True in a hoscene, the one kind of frame where the hoItemTag element is accepted as a direct
    // child.
    const bool hidden = frame->ValueStr() == "hoscene";
    for (XmlElement* e = frame->FirstChildElement(); e; e = e->NextSiblingElement()) {
        ++m_Work;
        const std::string_view tag = e->ValueStr();
        if (WorldKinds::isFrameTag(tag)) readFrame(file, e, false);
        else if (WorldKinds::isItemTag(tag) || (hidden && tag == WorldKinds::hoItemTag())) readItem(file, e);
        else
            unknown(file, e, joined(WorldKinds::frameTags(), joined(WorldKinds::itemTags(), {WorldKinds::hoItemTag()})),
                    ("in the " + std::string(frame->ValueStr()) + " '" + (name ? name : "") + "'").c_str());
    }
}

void WorldCheck::readItem(const std::string& file, XmlElement* item)
{
    // Item names go into one set for the whole world and repeats are not reported here. The set
    // serves the check for popup closing items in run.
    if (const char* name = item->Attribute("name")) addName(m_ItemNames, name);
    for (XmlElement* a = item->FirstChildElement(); a; a = a->NextSiblingElement()) {
        if (!has(m_Actions, a->ValueStr())) {
            // Skipping the rest matters: the children of an unknown action are not judged as
            // conditions, so one bad tag gives one error.
            unknown(file, a, Action::tags(), "among the actions of an item");
            continue;
        }
        // The scene changes: to a scene, or to a chapter's start scene.
        // Play enters the first scene of a new game (or the one a save names).
        const char* scene = a->ValueStr() == "actChangeScene"     ? a->Attribute("scene")
                            : a->ValueStr() == "actChangeChapter" ? a->Attribute("startSceneName")
                            : a->ValueStr() == "actPlayGame" && !firstScene.empty() ? firstScene.c_str()
                                                                  : nullptr;
        // The flag is true for actChangeScene alone. For those changes checkScenes leaves out its
        // error about a name that is no scene, but still follows them in its walk.
        if (scene) m_SceneChanges.push_back(SceneUse{scene, m_CurrentTop, a->ValueStr() == "actChangeScene", file, a->Row()});
        for (XmlElement* c = a->FirstChildElement(); c; c = c->NextSiblingElement())
            if (!has(m_Conditions, c->ValueStr()))
                unknown(file, c, Condition::tags(), "among the conditions of an action");
    }
}

// Scenes no scene change leads to from the main menu (through the scenes it
// reaches, and the popups and frames they hold) can never be visited.
void WorldCheck::checkScenes(const std::string& mainMenuScene)
{
    const std::string& file = m_GameFile;
    // Without a scene to start from the walk would call almost everything unreachable, so one
    // warning takes the place of all the checks below.
    if (!has(m_SceneNames, mainMenuScene)) {
        add("SETTINGS/config.xml", 0, true, "the world has no scene '" + mainMenuScene + "' to start in");
        return;
    }
    for (const SceneUse& use : m_SceneChanges)
        if (!use.bound && !has(m_SceneNames, use.scene))
            add(use.file, use.line, false, "the scene change names '" + use.scene + "', which is no scene");
    // A walk, breadth first, over the changes each scene holds. A change held
    // by a frame outside every scene may come from anywhere: reached at once.
    std::unordered_map<std::string, std::vector<const std::string*>> changesFrom;
    // The queue and the map hold pointers to strings inside m_SceneChanges and to the argument, so
    // m_SceneChanges must not change until the walk is done.
    std::vector<const std::string*> queue = {&mainMenuScene};
    Names reached = {mainMenuScene};
    for (const SceneUse& use : m_SceneChanges) {
        if (has(m_SceneNames, use.from)) changesFrom[use.from].push_back(&use.scene);
        else if (addName(reached, use.scene)) queue.push_back(&use.scene);
    }
    // An index is used because the queue grows inside the loop, which could invalidate iterators.
    for (size_t i = 0; i < queue.size(); ++i) {
        ++m_Work;
        auto next = changesFrom.find(*queue[i]);
        if (next == changesFrom.end()) continue;
        // A scene is queued only the first time it is reached, so scenes that lead back to each
        // other do not keep the walk going.
        for (const std::string* scene : next->second)
            if (addName(reached, *scene)) queue.push_back(scene);
    }
    // With changes from menu to A, from A to B and from C to C, the walk reaches menu, A and B. C
    // is reported, since its own change counts only once C has been reached.
    for (const std::string& scene : m_Scenes)
        if (!has(reached, scene))
            add(file, 0, true, "no scene change reaches the scene '" + scene + "' from '" + mainMenuScene + "'");
}

} // namespace gloamery
