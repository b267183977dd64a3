#ifndef GLOAMERY_USERMANAGER_H
#define GLOAMERY_USERMANAGER_H

#include "Lumo/NonCopyable.h"
#include "Base/Readable.h"

#include <list>
#include <memory>
#include <string>

class TiXmlElement;

namespace gloamery {

class XmlElement;

class User;
class WorldContext;

// The player profiles of this machine, in the order of the users file, with
// the current one; the menu's actions and screens list, choose, create and
// delete them, and write the list back after each change. Positions the
// menu uses count from 1.
class UserManager : public Readable, private lumo::NonCopyable {
public:
    // Reads `usersFile` (in `saveFolder`, which ends with '/') when it is
    // given; the profiles' saved games live in `saveFolder`.
    explicit UserManager(WorldContext* context = nullptr, const std::string& saveFolder = std::string(),
                         const std::string& usersFile = std::string());
    ~UserManager() override;
    // The store of a world without a game: it keeps no profile (adds and
    // choices are refused) and writes nothing.
    static UserManager& none();

    void init();
    // Destroys every profile (the current-profile pointer is not touched).
    void dump();
    bool checkIfNameAlreadyExist(const char* name) const;
    // A new profile of that name with the smallest number from 1 up that no
    // profile has, difficulty 0.
    bool addUser(const char* name);
    bool addUser(std::unique_ptr<User> user);
    // The first profile of that name, or null.
    User* getUser(const char* name) const;
    // The profile at the position (1 = first), or null.
    User* getUser(int position) const;
    // The position of the current profile; 0 without one.
    int getCurrentUserNumber() const;
    int getCount() const { return count; }
    // Removes the first profile of that name.
    bool removeUser(const char* name);
    // Removes the profile at the position (of several of one name, that one).
    bool removeUser(int position);
    void setCurrentUser(User* user);
    User* getCurrentUser() const { return currentUser; }
    void clearCurrentUser() { currentUser = nullptr; }
    bool read(XmlElement* element) override;
    bool loadXML(const char* fileName);
    bool write(TiXmlElement* element) const;
    // Writes the list through the atomic writer: the old file stays whole
    // until the new one has replaced it.
    bool saveXML(const char* fileName);
    // The main menu's profile slots, its selection marker and welcome.
    void showUsers();
    // The users file this registry reads and writes.
    const std::string& usersFile() const { return usersPath; }
    // Writes the list to the users file; false (logged) when it cannot.
    bool save() { return keepsProfiles && saveXML(usersPath.c_str()); }

    // More profiles than this in a users file are dropped with a warning.
    static constexpr int kMaxUsers = 1000;

    User* currentUser = nullptr;
    std::string newUsername = "Guest";
    std::list<std::unique_ptr<User>> users;
    int count = 0;
    // Why the users file could not be read at start (empty when it was),
    // and where an unreadable one was kept.
    std::string loadProblem;
    std::string keptAside;

private:
    // Keeps an unreadable users file's bytes beside it before anything can
    // overwrite it.
    void keepDamagedFile(const std::string& fileName);
    // A number no profile has, from 1 up.
    int freeId() const;

    WorldContext* context;
    bool keepsProfiles = true;
    std::string saveFolder;
    std::string usersPath;
};

} // namespace gloamery

#endif
