#ifndef GLOAMERY_SAVEREPORTS_H
#define GLOAMERY_SAVEREPORTS_H

#include <string>
#include <utility>
#include <vector>

namespace gloamery {

class Frame;
class Item;

// What the game's saving and restoring last did, for the state dump and
// for telling the player once, and where each item was read into (items
// without a record of their own go back there after a restore).
struct SaveOutcome {
    bool attempted = false;
    std::string file;
    bool ok = false;
    // Why it failed; for a restore, every file tried that could not be read.
    std::string why;
};

struct SaveReports {
    SaveOutcome lastSave;
    SaveOutcome lastRestore;
    // The file a restore was taken from (the save, its backup or the snapshot).
    std::string restoredFrom;
    // A failing save is told to the player once, until a save succeeds again.
    bool saveFailureTold = false;
    // Where the world put each item, by the item's address (sorted on it).
    std::vector<std::pair<const Item*, Frame*>> homeFrames;
};

} // namespace gloamery

#endif
