#ifndef GLOAMERY_USER_H
#define GLOAMERY_USER_H

#include "Lumo/NonCopyable.h"
#include "Base/Readable.h"

#include <list>
#include <memory>
#include <string>

class TiXmlElement;

namespace gloamery {

class XmlElement;

class Reaction;
class WorldContext;

// One player profile: the name the menu shows, the number that names its
// saved game, the chosen difficulty (0: not chosen yet) and the actions the
// profile keeps with it (read and written with it, never run).
class User : public Readable, private lumo::NonCopyable {
public:
    explicit User(WorldContext* context = nullptr);
    ~User() override;

    // A `user` element: name, id and difficulty (all three needed), then one
    // child element per queued action.
    bool read(XmlElement* element) override;
    bool write(TiXmlElement* element);
    bool addAction(std::unique_ptr<Reaction> action);
    // The saved game: the save folder, the number in decimal and ".s".
    std::string getFileName() const;

    // More queued actions than this are dropped with a warning.
    static constexpr int kMaxActions = 100;

    std::string name;
    int ID = 0;
    int difficulty = 0;
    std::list<std::unique_ptr<Reaction>> actionQueue;
    // Where the saved games live (ends with '/'); the manager sets it.
    std::string saveFolder;

private:
    WorldContext* context;
};

} // namespace gloamery

#endif
