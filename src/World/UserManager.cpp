/*
 * Owns the player profiles and moves them to and from the users file. Loading runs from loadXML
 * through read to User::read, and each profile read enters the list through addUser; saving runs
 * from saveXML through write to User::write, and the finished text goes to the atomic writer. The
 * add and remove methods change users and count together, since position look-ups and the menu
 * rely on count. currentUser only borrows a profile from the list, so removing that profile has to
 * clear it.
 */
#include "World/UserManager.h"

#include "Base/AttributeReader.h"

#include "Base/Guarded.h"
#include "Base/KeptAside.h"
#include "Base/Logger.h"
#include "Base/WorldFile.h"
#include "Base/XmlReader.h"
#include "Lumo/FileWriter.h"
#include "World/Frame.h"
#include "World/Item.h"
#include "World/Scene.h"
#include "World/Session.h"
#include "World/User.h"
#include "World/Variable.h"
#include "World/World.h"
#include "World/WorldContext.h"

#include <cerrno>
#include <set>
#include <sys/stat.h>

#include <tinyxml.h>

namespace gloamery {

UserManager::UserManager(WorldContext* context, const std::string& saveFolder, const std::string& usersFile)
    : context(context), saveFolder(saveFolder), usersPath(usersFile)
{
    init();
}

UserManager& UserManager::none()
{
    // Never destroyed: it holds nothing, and has nothing to say at the end.
    static UserManager* store = [] {
        auto* m = new UserManager(nullptr);
        // With this off, addUser, setCurrentUser and save refuse before they touch anything; the
        // constructor was given no path, so it loaded nothing.
        m->keepsProfiles = false;
        return m;
    }();
    return *store;
}

UserManager::~UserManager()
{
    logger.log(Logger::MessageInfo, "UserManager::~UserManager() : Deleting the user manager...");
    dump();
}

void UserManager::init()
{
    // These defaults have to be in place before the file is loaded: read raises count through
    // addUser and then sets currentUser.
    currentUser = nullptr;
    count = 0;
    newUsername = "Guest";
    if (!usersPath.empty()) loadXML(usersPath.c_str());
}

void UserManager::dump()
{
    users.clear();
    count = 0;
}

bool UserManager::checkIfNameAlreadyExist(const char* name) const { return name && getUser(name) != nullptr; }

int UserManager::freeId() const
{
    // Collects the numbers in use and takes the first gap: with 1, 2 and 4 taken it returns 3,
    // with 1, 2 and 3 it returns 4. Zero and negative numbers do not matter, as the search starts
    // at 1.
    std::set<int> taken;
    for (const auto& u : users) taken.insert(u->ID);
    int id = 1;
    while (taken.count(id)) ++id;
    return id;
}

bool UserManager::addUser(const char* name)
{
    if (!name) {
        logger.log(Logger::MessageError, "UserManager::addUser() : Invalid user name!");
        return false;
    }
    auto user = std::make_unique<User>(context);
    user->name = name;
    user->ID = freeId();
    return addUser(std::move(user));
}

bool UserManager::addUser(std::unique_ptr<User> user)
{
    if (!keepsProfiles) return false;
    if (!user) {
        logger.log(Logger::MessageError, "UserManager::addUser() : Invalid user!");
        return false;
    }
    user->saveFolder = saveFolder;
    users.push_back(std::move(user));
    ++count;
    return true;
}

User* UserManager::getUser(const char* name) const
{
    if (!name) return nullptr;
    for (const auto& u : users)
        if (u->name == name) return u.get();
    return nullptr;
}

User* UserManager::getUser(int position) const
{
    // Valid positions are 1 to count; this check keeps std::advance within the list. Position 3
    // moves two steps from the first profile.
    if (position < 1 || position > count) return nullptr;
    auto it = users.begin();
    std::advance(it, position - 1);
    return it->get();
}

int UserManager::getCurrentUserNumber() const
{
    int position = 1;
    for (const auto& u : users) {
        if (u.get() == currentUser) return position;
        ++position;
    }
    return 0;
}

bool UserManager::removeUser(const char* name)
{
    for (auto it = users.begin(); it != users.end(); ++it) {
        // A null name matches nobody, and testing it first keeps it out of the string comparison.
        if (!name || (*it)->name != name) continue;
        // The profile is destroyed by erase, so a currentUser that points at it has to be reset.
        if (it->get() == currentUser) currentUser = nullptr;
        users.erase(it);
        --count;
        logger.log(Logger::MessageInfo, "UserManager::removeUser() : User '", name, "' removed.");
        return true;
    }
    logger.log(Logger::MessageError, "UserManager::removeUser() : User '", name ? name : "", "' doesn't exist.");
    return false;
}

bool UserManager::removeUser(int position)
{
    User* user = getUser(position);
    if (!user) {
        logger.log(Logger::MessageError, "UserManager::removeUser() : There is no user at position ", position, ".");
        return false;
    }
    // Copied because the log line below needs the name after the profile is destroyed.
    const std::string name = user->name;
    if (user == currentUser) currentUser = nullptr;
    // Matching by address removes this one profile even when others share its name.
    users.remove_if([user](const std::unique_ptr<User>& u) { return u.get() == user; });
    --count;
    logger.log(Logger::MessageInfo, "UserManager::removeUser() : User '", name, "' removed.");
    return true;
}

void UserManager::setCurrentUser(User* user)
{
    if (!keepsProfiles) return;
    if (!user) {
        logger.log(Logger::MessageError, "UserManager::setCurrentUser() : Invalid user!");
        return;
    }
    logger.log(Logger::MessageInfo, "UserManager::setCurrentUser() : User '", user->name, "' activated.");
    currentUser = user;
}

bool UserManager::read(XmlElement* element)
{
    logger.log(Logger::MessageInfo, "UserManager::read() : Reading users.");
    if (!element) {
        logger.log(Logger::MessageError, "UserManager::read() : Invalid XML element");
        return false;
    }
    std::set<int> ids;
    for (XmlElement* child = element->FirstChildElement("user"); child;
         child = child->NextSiblingElement("user")) {
        if (count >= kMaxUsers) {
            logger.log(Logger::MessageWarning, "UserManager::read() : More than ", kMaxUsers,
                       " users; the rest are dropped.");
            break;
        }
        auto user = std::make_unique<User>(context);
        if (!user->read(child)) continue;
        // Two profiles of one number would write over each other's saved game.
        if (ids.count(user->ID)) {
            // freeId looks at the profiles accepted so far, so the numbers 1, 1, 2 become 1, 2, 3:
            // the second profile takes 2, and the third then finds 2 used.
            const int fresh = freeId();
            logger.log(Logger::MessageWarning, "UserManager::read() : User '", user->name, "' has the number ",
                       user->ID, " of an earlier user; it gets ", fresh, " (saved game ", fresh, ".s).");
            user->ID = fresh;
        } else if (user->ID < 1) {
            logger.log(Logger::MessageWarning, "UserManager::read() : User '", user->name, "' has the number ",
                       user->ID, ", not a positive one.");
        }
        ids.insert(user->ID);
        addUser(std::move(user));
    }
    // The first profile becomes current only when lastActive is absent; a name that matches nobody
    // is logged by setCurrentUser and leaves currentUser unchanged.
    if (const char* last = AttributeReader(element, "UserManager::read()", AttributeReader::Quiet).text("lastActive"))
        setCurrentUser(getUser(last));
    else if (count > 0)
        currentUser = users.front().get();
    return true;
}

void UserManager::keepDamagedFile(const std::string& fileName)
{
    // Only a file is moved: whatever else stands at the name is left alone.
    struct stat st;
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    std::string why;
    keptAside = KeptAside::keep(fileName, &why);
    if (keptAside.empty())
        logger.log(Logger::MessageError, "UserManager::loadXML() : ", why);
    else
        logger.log(Logger::MessageWarning, "UserManager::loadXML() : The unreadable ", fileName, " is kept as ",
                   keptAside, ".");
}

bool UserManager::loadXML(const char* fileName)
{
    return guarded("UserManager::loadXML", false, [&] {
        if (!fileName) return false;
        logger.log(Logger::MessageInfo, "UserManager::loadXML : Loading ", fileName);
        XmlReader document;
        std::string error;
        bool ok = WorldFile::parse(fileName, document, error);
        // A file that parses but has another root is handled like a damaged one. The text is
        // worded to follow the file name in loadProblem.
        if (ok && (!document.RootElement() || document.RootElement()->ValueStr() != "users")) {
            ok = false;
            error = "has no 'users' element at its root";
        }
        if (!ok) {
            logger.log(Logger::MessageError, "UserManager::loadXML() : Failed to load ", fileName, "! (", error, ")");
            struct stat st;
            // errno is read only after stat has failed. A file that does not exist leaves
            // loadProblem empty and has nothing to keep; any other failure is recorded and passed
            // to keepDamagedFile.
            const bool missing = ::stat(fileName, &st) != 0 && errno == ENOENT;
            if (!missing) {
                loadProblem = std::string(fileName) + " " + error;
                keepDamagedFile(fileName);
            }
            return false;
        }
        logger.log(Logger::MessageInfo, "UserManager::loadXML() : ", fileName, " loaded.");
        return read(document.RootElement());
    });
}

bool UserManager::write(TiXmlElement* element) const
{
    if (!element) {
        logger.log(Logger::MessageError, "UserManager::write() : Invalid XML element");
        return false;
    }
    // Without a current profile the attribute is left out, and a later read then picks the first
    // profile.
    if (currentUser) element->SetAttribute("lastActive", currentUser->name);
    for (const auto& u : users) {
        TiXmlElement child("user");
        if (!u->write(&child)) return false;
        element->InsertEndChild(child);
    }
    return true;
}

bool UserManager::saveXML(const char* fileName)
{
    return guarded("UserManager::saveXML", false, [&] {
        if (!fileName) return false;
        logger.log(Logger::MessageInfo, "UserManager::saveXML : Saving ", fileName);
        TiXmlDocument document;
        // LinkEndChild hands ownership to the document, which deletes both nodes; root is usable
        // here only as long as document lives.
        document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
        auto* root = new TiXmlElement("users");
        document.LinkEndChild(root);
        TiXmlPrinter printer;
        std::string why;
        // The order matters: the tree is built and printed in memory before the writer is called,
        // so a failure in the first two steps leaves the existing file alone. Only the writer is
        // given why to fill.
        if (!write(root) || !document.Accept(&printer) ||
            !lumo::writeFileAtomically(fileName, printer.Str(), &why)) {
            logger.log(Logger::MessageError, "UserManager::saveXML() : Failed to save ", fileName, "!",
                       why.empty() ? std::string() : " (" + why + ")");
            return false;
        }
        logger.log(Logger::MessageInfo, "UserManager::saveXML() : ", fileName, " saved.");
        return true;
    });
}

void UserManager::showUsers()
{
    const WorldContext& c = context ? *context : WorldContext::none();
    World* world = c.world;
    // The slots are numbered from 1 to 5; with two profiles the first two show and the other three
    // are hidden. Slots the world does not have are passed over.
    for (int i = 1; i <= 5; ++i) {
        Item* slot = world->getItem(("menuPlayer" + std::to_string(i)).c_str());
        if (!slot) continue;
        if (count >= i)
            slot->show();
        else
            slot->hide();
    }
    const int n = getCurrentUserNumber();
    // Rows are 60 apart: position 1 puts the marker at y 155, position 2 at 215, and 0, no current
    // profile, at 95, one row above the first.
    if (Item* marker = world->getItem("menuPlayerSel")) marker->position = lumo::Point2d(94, 60.0f * n + 95);
    if (Variable* selected = world->getVariable("menuPlayerSelected")) selected->value = n;
    Scene* menu = c.session->mainMenu;
    if (!menu) return;
    auto own = [menu](const char* name) -> Item* {
        for (Item* item : menu->items)
            if (item->name == name) return item;
        return nullptr;
    };
    Item* welcome = own("menuWelcomeClickable");
    Item* notYou = own("menuNotYou");
    // With both items present exactly one is shown: the welcome without profiles, the other with
    // at least one.
    if (welcome) count == 0 ? welcome->show() : welcome->hide();
    if (notYou) count == 0 ? notYou->hide() : notYou->show();
}

} // namespace gloamery
