// Player profiles: the users file read and written, numbers, positions and
// names; the menu's profile actions and screens in the "profiles" fixture
// started by the real game; typing a name.
#include "World/WorldHarness.h"

#include "Game/Game.h"
#include "Lumo/Input.h"
#include "Lumo/Timer.h"
#include "Scripting/Action.h"
#include "World/Item.h"
#include "World/Popup.h"
#include "World/ProfileScreens.h"
#include "World/Scene.h"
#include "World/Session.h"
#include "World/User.h"
#include "World/UserManager.h"
#include "World/Variable.h"
#include "World/WorldContext.h"
#include "support/InventoryFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace gloamery;

namespace {

std::string names(const UserManager& m)
{
    std::string s;
    for (const auto& u : m.users) s += (s.empty() ? "" : ",") + u->name + "#" + std::to_string(u->ID);
    return s;
}

std::string current(const UserManager& m) { return m.getCurrentUser() ? m.getCurrentUser()->name : "(none)"; }

TEST(UserFile, ReadsProfilesAndTheCurrentOne)
{
    const struct {
        const char* text;
        const char* profiles;
        const char* current;
    } cases[] = {
        {"<users />", "", "(none)"},
        {"<users lastActive='b'><user name='a' id='1' difficulty='1'/><user name='b' id='2' difficulty='2'/>"
         "<user name='c' id='3' difficulty='0'/></users>",
         "a#1,b#2,c#3", "b"},
        // A name that is not in the file: no current profile although profiles exist.
        {"<users lastActive='zed'><user name='a' id='1' difficulty='1'/></users>", "a#1", "(none)"},
        {"<users><user name='a' id='4' difficulty='1'/><user name='b' id='2' difficulty='1'/></users>", "a#4,b#2", "a"},
        // Each of name, id and difficulty is needed; the others are kept.
        {"<users><user id='1' difficulty='1'/><user name='n' difficulty='1'/><user name='d' id='2'/>"
         "<user name='ok' id='3' difficulty='1'/></users>",
         "ok#3", "ok"},
        // Two of one name are both kept; look-ups find the first; case counts.
        {"<users lastActive='Ann'><user name='Ann' id='1' difficulty='1'/><user name='Ann' id='2' difficulty='2'/>"
         "<user name='ann' id='3' difficulty='2'/></users>",
         "Ann#1,Ann#2,ann#3", "Ann"},
        // Two of one number would share a saved game: the later one gets a free number.
        {"<users><user name='a' id='2' difficulty='1'/><user name='b' id='2' difficulty='1'/></users>", "a#2,b#1", "a"},
        // Absurd numbers are read as the attribute reader reads them, and kept.
        {"<users><user name='big' id='99999999999' difficulty='-7'/><user name='zero' id='0' difficulty='x'/></users>",
         "big#2147483647,zero#0", "big"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        dir.write("users.xml", c.text);
        UserManager m(nullptr, dir.path + "/", dir.file("users.xml"));
        EXPECT_EQ(names(m), c.profiles);
        EXPECT_EQ(current(m), c.current);
        EXPECT_EQ(m.getCount(), static_cast<int>(m.users.size()));
        EXPECT_TRUE(m.loadProblem.empty());
    }
}

TEST(UserFile, NumbersPositionsAndNames)
{
    TempDir dir;
    dir.write("users.xml", "<users><user name='a' id='1' difficulty='1'/><user name='b' id='2' difficulty='1'/>"
                           "<user name='c' id='4' difficulty='1'/></users>");
    UserManager m(nullptr, dir.path + "/", dir.file("users.xml"));
    ASSERT_TRUE(m.addUser("d"));
    EXPECT_EQ(m.getUser("d")->ID, 3);
    EXPECT_EQ(m.getUser("d")->getFileName(), dir.path + "/3.s");
    EXPECT_EQ(m.getUser(0), nullptr);
    EXPECT_EQ(m.getUser(-1), nullptr);
    EXPECT_EQ(m.getUser(m.getCount() + 1), nullptr);
    EXPECT_EQ(m.getUser(m.getCount())->name, "d");
    EXPECT_TRUE(m.checkIfNameAlreadyExist("b"));
    EXPECT_FALSE(m.checkIfNameAlreadyExist("B"));
    EXPECT_FALSE(m.removeUser("nobody"));
    for (const char* n : {"a", "b", "c", "d"}) EXPECT_TRUE(m.removeUser(n));
    EXPECT_EQ(m.getCount(), 0);
    ASSERT_TRUE(m.addUser("e"));
    EXPECT_EQ(m.getUser("e")->ID, 1);
}

TEST(UserFile, RemovingByPositionTakesThatProfileOfTwoWithOneName)
{
    TempDir dir;
    dir.write("users.xml", "<users lastActive='x'><user name='x' id='1' difficulty='1'/>"
                           "<user name='x' id='2' difficulty='2'/><user name='y' id='3' difficulty='1'/></users>");
    UserManager m(nullptr, dir.path + "/", dir.file("users.xml"));
    EXPECT_FALSE(m.removeUser(4));
    EXPECT_FALSE(m.removeUser(0));
    ASSERT_TRUE(m.removeUser(2));
    EXPECT_EQ(names(m), "x#1,y#3");
    EXPECT_EQ(current(m), "x");
    // Removing the current profile leaves none current, never a dangling one.
    ASSERT_TRUE(m.removeUser(1));
    EXPECT_EQ(current(m), "(none)");
    EXPECT_EQ(m.getCurrentUserNumber(), 0);
}

TEST(UserFile, WritesTheListInOrderWithTheCurrentProfile)
{
    TempDir dir;
    UserManager m(nullptr, dir.path + "/", dir.file("users.xml"));
    for (const char* n : {"Ann", "Bob", "Cy"}) m.addUser(n);
    m.getUser(2)->difficulty = 2;
    ASSERT_TRUE(m.save());
    EXPECT_EQ(dir.read("users.xml"), "<?xml version=\"1.0\" ?>\n<users>\n"
                                     "    <user name=\"Ann\" id=\"1\" difficulty=\"0\" />\n"
                                     "    <user name=\"Bob\" id=\"2\" difficulty=\"2\" />\n"
                                     "    <user name=\"Cy\" id=\"3\" difficulty=\"0\" />\n</users>\n");
    m.setCurrentUser(m.getUser(2));
    ASSERT_TRUE(m.save());
    EXPECT_NE(dir.read("users.xml").find("<users lastActive=\"Bob\">"), std::string::npos);
    UserManager back(nullptr, dir.path + "/", dir.file("users.xml"));
    EXPECT_EQ(names(back), "Ann#1,Bob#2,Cy#3");
    EXPECT_EQ(current(back), "Bob");
    EXPECT_EQ(back.getUser(2)->difficulty, 2);
}

TEST(UserFile, QueuedActionsAreWrittenBackInOrder)
{
    TempDir dir;
    dir.write("users.xml", "<users><user name='a' id='1' difficulty='1'><actSetVariable variable='v' value='3'/>"
                           "<actQuit/><actShowTitle title='Hello'/></user></users>");
    WorldContext context;
    context.readAction = [](XmlElement* e, WorldContext& c) -> std::unique_ptr<Reaction> {
        return Action::readAction(e, c);
    };
    UserManager m(&context, dir.path + "/", dir.file("users.xml"));
    ASSERT_EQ(m.getCount(), 1);
    EXPECT_EQ(m.getUser(1)->actionQueue.size(), 3u);
    ASSERT_TRUE(m.save());
    const std::string text = dir.read("users.xml");
    const size_t set = text.find("<actSetVariable"), quit = text.find("<actQuit"), title = text.find("<actShowTitle");
    ASSERT_NE(set, std::string::npos) << text;
    EXPECT_LT(set, quit);
    EXPECT_LT(quit, title);
    EXPECT_NE(text.find("title=\"Hello\""), std::string::npos) << text;
}

TEST(UserFile, AnUnreadableFileIsKeptAsideAndNeverOverwritten)
{
    const char* bad[] = {"", "<users><user name='a' id='1' difficulty='1'/>", "not xml at all", "<people />",
                         "<users><user name='a' id='1' difficulty='1'></usr></users>"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        TempDir dir;
        dir.write("users.xml", text);
        UserManager m(nullptr, dir.path + "/", dir.file("users.xml"));
        EXPECT_EQ(m.getCount(), 0);
        EXPECT_FALSE(m.loadProblem.empty());
        EXPECT_EQ(m.keptAside, dir.file("users.xml.damaged"));
        EXPECT_EQ(dir.read("users.xml.damaged"), text);
        // The next change writes a new list beside the kept one.
        m.addUser("new");
        ASSERT_TRUE(m.save());
        EXPECT_EQ(dir.read("users.xml.damaged"), text);
        UserManager again(nullptr, dir.path + "/", dir.file("users.xml"));
        EXPECT_EQ(names(again), "new#1");
    }
    // A second damaged file does not replace the first kept one.
    TempDir dir;
    dir.write("users.xml", "first");
    { UserManager m(nullptr, dir.path + "/", dir.file("users.xml")); }
    dir.write("users.xml", "second");
    UserManager m(nullptr, dir.path + "/", dir.file("users.xml"));
    EXPECT_EQ(dir.read("users.xml.damaged"), "first");
    EXPECT_EQ(dir.read("users.xml.damaged-2"), "second");
    // A missing file is no damage.
    TempDir empty;
    UserManager none(nullptr, empty.path + "/", empty.file("users.xml"));
    EXPECT_TRUE(none.loadProblem.empty());
    EXPECT_TRUE(none.keptAside.empty());
}

TEST(UserFile, AFailedWriteKeepsTheOldFile)
{
    TempDir dir;
    dir.write("users.xml", "<users><user name='a' id='1' difficulty='1'/></users>");
    UserManager m(nullptr, dir.path + "/", dir.file("users.xml"));
    const std::string before = dir.read("users.xml");
    m.addUser("b");
    // A folder that is a file: nothing can be written there.
    dir.write("file", "x");
    EXPECT_FALSE(m.saveXML(dir.file("file/users.xml").c_str()));
    EXPECT_EQ(dir.read("users.xml"), before);
}

TEST(TypingAName, LettersCapitalsSpaceBackspaceAndTheCut)
{
    lumo::Input input;
    auto release = [&](lumo::Keys::Key k) { input.m_Keystates[k] = lumo::KeyState::Released; };
    auto clear = [&] {
        for (auto& k : input.m_Keystates) k = lumo::KeyState::Up;
    };
    uint32_t last = 0;
    std::string name = "Guest";
    // Typing a and b over "Guest" gives ab; a space first keeps "Guest".
    release(lumo::Keys::A);
    ProfileScreens::typeName(name, input, 1000, last);
    clear();
    release(lumo::Keys::B);
    ProfileScreens::typeName(name, input, 1016, last);
    clear();
    EXPECT_EQ(name, "ab");
    std::string spaced = "Guest";
    release(lumo::Keys::Space);
    ProfileScreens::typeName(spaced, input, 1000, last);
    clear();
    EXPECT_EQ(spaced, "Guest ");
    // Shift gives capitals; Caps Lock with Shift gives small letters again.
    const struct {
        bool caps, left, right;
        char expected;
    } shifts[] = {{false, false, false, 'c'}, {true, false, false, 'C'}, {false, true, false, 'C'},
                  {false, false, true, 'C'},  {true, true, false, 'c'},  {true, true, true, 'C'}};
    for (const auto& s : shifts) {
        std::string n;
        if (s.caps) input.m_Keystates[lumo::Keys::CapsLock] = lumo::KeyState::Held;
        if (s.left) input.m_Keystates[lumo::Keys::LeftShift] = lumo::KeyState::Held;
        if (s.right) input.m_Keystates[lumo::Keys::RightShift] = lumo::KeyState::Pressed;
        release(lumo::Keys::C);
        ProfileScreens::typeName(n, input, 2000, last);
        clear();
        EXPECT_EQ(n, std::string(1, s.expected)) << s.caps << s.left << s.right;
    }
    // A Shift let go in the pass the letter comes up still makes a capital.
    {
        std::string n;
        input.m_Keystates[lumo::Keys::LeftShift] = lumo::KeyState::Released;
        release(lumo::Keys::D);
        ProfileScreens::typeName(n, input, 2100, last);
        clear();
        EXPECT_EQ(n, "D");
    }
    // The 11th letter is dropped at the end of the same pass.
    std::string ten = "abcdefghij";
    release(lumo::Keys::K);
    ProfileScreens::typeName(ten, input, 3000, last);
    clear();
    EXPECT_EQ(ten, "abcdefghij");
    // Backspace held deletes one letter a pass, never two within 50 ms, and
    // nothing on an empty name.
    std::string word = "abcd";
    last = 0;
    input.m_Keystates[lumo::Keys::Backspace] = lumo::KeyState::Held;
    for (uint32_t t : {4000u, 4016u, 4032u, 4051u, 4200u, 4300u, 4400u, 4500u, 4600u})
        ProfileScreens::typeName(word, input, t, last);
    clear();
    EXPECT_EQ(word, "");
    EXPECT_EQ(last, 4300u);
    // Return ends the entry.
    input.m_Keystates[lumo::Keys::Return] = lumo::KeyState::Released;
    EXPECT_TRUE(ProfileScreens::typeName(word, input, 5000, last));
    clear();
    input.m_Keystates[lumo::Keys::NumPad_Enter] = lumo::KeyState::Released;
    EXPECT_TRUE(ProfileScreens::typeName(word, input, 5000, last));
    clear();
    EXPECT_FALSE(ProfileScreens::typeName(word, input, 5000, last));
}

class Menu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(w.game, nullptr);
        ASSERT_NE(w.game->userManager, nullptr);
    }
    Game& g() { return *w.game; }
    UserManager& users() { return *g().userManager; }
    Popup* popup(const char* name) { return dynamic_cast<Popup*>(w.frame(name)); }
    bool open(const char* name) { return popup(name) && popup(name)->isOpen(); }
    void run(const char* item)
    {
        Item* i = w.item(item);
        ASSERT_NE(i, nullptr) << item;
        i->executeActionsWithoutConditions();
    }
    // Creates a profile as the name entry's keyboard Return does.
    void create(const std::string& name)
    {
        users().newUsername = name;
        run("menuCreateViaKeyboard");
    }
    void select(int position) { w.variable("menuPlayerSelected")->value = position; }
    void closeAll()
    {
        for (const char* p : {"menuPlayersPopup", "menuCreatePlayer", "menuChooseDifficultyPopup"}) popup(p)->hide();
    }

    LoadedWorld w{"profiles", [](const TempDir& dir) { completeInventoryWorld(dir.file("world")); }};
};

TEST_F(Menu, PlayAsksForAProfileThenADifficulty)
{
    EXPECT_FALSE(w.item("menuWelcomeClickable")->hidden);
    EXPECT_TRUE(w.item("menuNotYou")->hidden);
    run("play");
    EXPECT_TRUE(open("menuCreatePlayer"));
    EXPECT_EQ(users().newUsername, "Guest");
    EXPECT_EQ(g().session.nextScene, nullptr);
    closeAll();
    create("Ann");
    EXPECT_EQ(current(users()), "Ann");
    EXPECT_TRUE(g().session.loadNeeded);
    EXPECT_NE(w.dir.read("save/users.xml").find("name=\"Ann\""), std::string::npos);
    run("play");
    EXPECT_TRUE(open("menuChooseDifficultyPopup"));
    EXPECT_EQ(g().session.nextScene, nullptr);
    closeAll();
    // Difficulty 2: a 180 s recharge, no super glow; 1: 60 s and the glow.
    w.variable("menuDifficulty")->value = 2;
    run("hard");
    EXPECT_EQ(users().getCurrentUser()->difficulty, 2);
    EXPECT_FLOAT_EQ(g().session.hintLength, 180.0f);
    EXPECT_FALSE(g().session.showSuperGlow);
    run("easy");
    EXPECT_EQ(users().getCurrentUser()->difficulty, 1);
    EXPECT_FLOAT_EQ(g().session.hintLength, 60.0f);
    EXPECT_TRUE(g().session.showSuperGlow);
    EXPECT_NE(w.dir.read("save/users.xml").find("difficulty=\"1\""), std::string::npos);
    // Now play loads the new game (the snapshot) and goes to its first scene.
    run("play");
    EXPECT_FALSE(g().session.loadNeeded);
    ASSERT_NE(g().session.nextScene, nullptr);
    EXPECT_EQ(g().session.nextScene->name, "room");
    EXPECT_EQ(g().progress.activeChapter, 1);
    EXPECT_TRUE(g().saves.lastRestore.ok);
    EXPECT_EQ(g().saves.restoredFrom, w.dir.file("save") + "/restart.s");
}

TEST_F(Menu, CreateRefusesAnEmptyOrTakenNameAndABlockedEntry)
{
    create("Ann");
    create("Ann");
    create("");
    EXPECT_EQ(names(users()), "Ann#1");
    w.item("menuCreateNameBlocker")->show();
    create("Bob");
    EXPECT_EQ(names(users()), "Ann#1");
    w.item("menuCreateNameBlocker")->hide();
    // A new profile only ever deletes its own saved game (and its backup).
    w.dir.write("save/2.s", "old game");
    w.dir.write("save/2.s.bak", "older game");
    w.dir.write("save/1.s", "Ann's game");
    create("Bob");
    EXPECT_EQ(names(users()), "Ann#1,Bob#2");
    EXPECT_EQ(w.dir.read("save/1.s"), "Ann's game");
    EXPECT_EQ(w.dir.entries("save").count("2.s"), 0u);
    EXPECT_EQ(w.dir.entries("save").count("2.s.bak"), 0u);
    // The typed name: "Guest" clears on reset, other text stays.
    users().newUsername = "Guest";
    run("resetName");
    EXPECT_EQ(users().newUsername, "");
    users().newUsername = "guest";
    run("resetName");
    EXPECT_EQ(users().newUsername, "guest");
}

TEST_F(Menu, TheNameConditionAndReturnOnATakenName)
{
    create("Ann");
    Item* ok = w.item("createOk");
    users().newUsername = "Ann";
    ok->executeActions();
    EXPECT_EQ(users().getCount(), 1);
    // Return on a taken name runs the world's warning item instead.
    popup("menuCreatePlayer")->open();
    users().newUsername = "Ann";
    w.input->m_Keystates[lumo::Keys::Return] = lumo::KeyState::Released;
    w.pass();
    w.input->m_Keystates[lumo::Keys::Return] = lumo::KeyState::Up;
    EXPECT_EQ(w.value("nameTaken"), 1);
    EXPECT_EQ(users().getCount(), 1);
    // Return on a free name creates it.
    users().newUsername = "Bo";
    w.input->m_Keystates[lumo::Keys::Return] = lumo::KeyState::Released;
    w.pass();
    w.input->m_Keystates[lumo::Keys::Return] = lumo::KeyState::Up;
    EXPECT_EQ(names(users()), "Ann#1,Bo#2");
}

TEST_F(Menu, ChooseAndDeleteByPosition)
{
    for (const char* n : {"Ann", "Ann", "Cy"}) {
        users().addUser(n);
    }
    users().setCurrentUser(users().getUser(1));
    popup("menuPlayersPopup")->open();
    // The slots, the marker and the variable follow the list.
    EXPECT_FALSE(w.item("menuPlayer3")->hidden);
    EXPECT_TRUE(w.item("menuPlayer4")->hidden);
    EXPECT_FLOAT_EQ(w.item("menuPlayerSel")->position.Y, 155.0f);
    EXPECT_EQ(w.value("menuPlayerSelected"), 1);
    select(3);
    run("choose");
    EXPECT_EQ(current(users()), "Cy");
    EXPECT_EQ(users().getCurrentUserNumber(), 3);
    // Deleting the second "Ann" removes that one, not the first of the name.
    w.dir.write("save/2.s", "second Ann");
    w.dir.write("save/1.s", "first Ann");
    select(2);
    run("delete");
    EXPECT_EQ(names(users()), "Ann#1,Cy#3");
    EXPECT_EQ(current(users()), "Cy");
    EXPECT_EQ(w.dir.read("save/1.s"), "first Ann");
    EXPECT_EQ(w.dir.entries("save").count("2.s"), 0u);
    // A position outside the list does nothing.
    for (int p : {0, 3, -1, 99}) {
        select(p);
        run("delete");
    }
    EXPECT_EQ(names(users()), "Ann#1,Cy#3");
    // Deleting the current profile makes the first one current.
    select(2);
    run("delete");
    EXPECT_EQ(current(users()), "Ann");
    // Deleting the last closes the list and opens the name entry.
    select(1);
    run("delete");
    EXPECT_EQ(users().getCount(), 0);
    EXPECT_EQ(current(users()), "(none)");
    EXPECT_TRUE(open("menuCreatePlayer"));
    EXPECT_FALSE(w.item("menuWelcomeClickable")->hidden);
}

TEST_F(Menu, FiveProfilesHideTheNewPlayerButton)
{
    popup("menuPlayersPopup")->open();
    for (int n = 1; n <= 5; ++n) {
        w.pass();
        EXPECT_FALSE(w.item("menuNewPlayer")->hidden) << n;
        users().addUser(("p" + std::to_string(n)).c_str());
    }
    w.pass();
    EXPECT_TRUE(w.item("menuNewPlayer")->hidden);
    users().removeUser(5);
    w.pass();
    EXPECT_FALSE(w.item("menuNewPlayer")->hidden);
}

TEST_F(Menu, PlayWithProfilesButNoneCurrentOpensTheList)
{
    users().addUser("Ann");
    users().clearCurrentUser();
    run("play");
    EXPECT_TRUE(open("menuPlayersPopup"));
    EXPECT_EQ(g().session.nextScene, nullptr);
}

TEST_F(Menu, ASavedSceneThatIsGoneStartsAtTheFirstScene)
{
    create("Ann");
    users().getCurrentUser()->difficulty = 2;
    g().session.loadNeeded = false;
    g().progress.activeSceneName = "demolished";
    run("play");
    ASSERT_NE(g().session.nextScene, nullptr);
    EXPECT_EQ(g().session.nextScene->name, "room");
    EXPECT_EQ(g().progress.activeSceneName, "room");
}

} // namespace
