#ifndef GLOAMERY_WORLDCHECK_H
#define GLOAMERY_WORLDCHECK_H

#include "Base/Diagnostics.h"
#include "World/WorldLoader.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace gloamery {

class XmlElement;

// Reads a world's files as the game would, without a window, and lists what
// is wrong, each problem as "file:line: message". The element names it knows
// come from the game's own tables (frames, items, actions, conditions,
// resource kinds), so a kind added there is checked from the day it exists.
class WorldCheck {
public:
    struct Problem {
        std::string file;
        int line = 0;
        bool warning = false;  // a feature left out; errors stop a clean result
        std::string message;
        std::string located;   // "line:column: message" of a parse error
        // A slip the game reads past without a word (an unknown element or
        // attribute, a name bound to nothing, a value read its own way).
        bool silent = false;
        // The file could not be read as part of the world (missing, not
        // well-formed, not a world file): the game would lose it.
        bool unreadable = false;
    };

    // Checks the world in the working directory, starting at `gameFile`.
    // The files the game's loader has parsed already (`parsed`) are walked
    // as it left them, the others read here.
    void run(const std::string& gameFile, const std::string& mainMenuScene,
             const WorldLoader::ParsedFiles* parsed = nullptr);
    // The configuration's first scene of a new game, which play enters.
    std::string firstScene;
    // Then reads it with the game's own loader, headless, and adds what the
    // loader finds: unknown attributes, values that are not numbers, names
    // that bind to nothing or to the wrong kind, pictures that cannot be
    // decoded, animations without their frames, fonts without their face.
    // Its traces go nowhere; nothing is written into the world.
    void readAsTheGameDoes();

    // Adds what the game's loader reported while it read the world (the
    // second half of a check, or a normal start-up's own load).
    void addLoaderReports(const std::vector<Diagnostics::Report>& reports);
    // One line for the terminal at start-up when the world holds slips the
    // game reads past: how many, the first with its file and line, and the
    // command (`checkCommand`) that lists them all; "" when there are none.
    std::string silentSummary(const std::string& checkCommand) const;

    const std::vector<Problem>& problems() const { return m_Problems; }
    int errors() const;
    int warnings() const;
    // Whether every file of the world read as a world file.
    bool readable() const;
    // Every problem a line ("file:line: message"), the summary ("N errors, M
    // warnings"), and both as the checker prints them.
    std::vector<std::string> reportLines() const;
    std::string summary() const;
    std::string report() const;
    // Units of work run() took: one per element read, name looked up and
    // scene change followed, so that it grows with the world's size alone.
    long long work() const { return m_Work; }

private:
    void readFile(const std::string& file, const std::string& from, int fromLine);
    void readGameChild(const std::string& file, XmlElement* e);
    void readResources(const std::string& file, XmlElement* list);
    void readFrame(const std::string& file, XmlElement* frame, bool top);
    void readItem(const std::string& file, XmlElement* item);
    void unknown(const std::string& file, XmlElement* e, const std::vector<std::string>& known,
                 const char* where);
    void add(const std::string& file, int line, bool warning, const std::string& message);
    void checkScenes(const std::string& mainMenuScene);
    using Names = std::unordered_set<std::string>;
    bool has(const Names& names, const std::string& name);
    // The element names of the game's tables, looked up without a copy.
    using Tags = std::unordered_set<std::string_view>;
    bool has(const Tags& tags, std::string_view tag);
    // Adds the name; false when it was there already.
    bool addName(Names& names, const std::string& name);

    std::vector<Problem> m_Problems;
    std::vector<std::string> m_Reading;   // the include chain
    Names m_Variables, m_ResourceNames, m_ResourceFiles;
    Names m_ResourceKinds;  // "kind name"
    std::vector<std::string> m_ActionTags, m_ConditionTags;
    Tags m_Actions, m_Conditions;  // views of the two above
    Names m_SceneNames, m_ItemNames;
    const WorldLoader::ParsedFiles* m_Parsed = nullptr;
    long long m_Work = 0;
    struct SceneUse {
        std::string scene;
        std::string from;   // the top-level frame holding the change, "" for none
        bool bound = false; // a name the loader binds, and reports itself when it names nothing
        std::string file;
        int line;
    };
    std::vector<std::string> m_Scenes;  // in reading order, for the report
    std::vector<SceneUse> m_SceneChanges;
    std::vector<SceneUse> m_Popups;   // the popup's name in `scene`
    std::vector<int> m_Chapters;
    std::string m_CurrentTop;
    std::string m_GameFile;
};

} // namespace gloamery

#endif
