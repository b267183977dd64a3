// users.xml on any text: read, shown in the menu's slots and written back.
#include "FuzzSupport.h"

#include "Game/Game.h"
#include "World/UserManager.h"

#include <cstdio>

using namespace gloamery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game& game = fuzz::game();
    fuzz::writeWorldFile("save/users.xml", data, size);
    const std::string folder = fuzz::worldFolder() + "/save/";
    {
        // Kept in a block of its own, so that it is destroyed before the clean-up below.
        UserManager users(&game.context, folder, folder + "users.xml");
        users.showUsers();
        users.checkIfNameAlreadyExist(users.newUsername.c_str());
        if (users.getCount() < 5) users.addUser("fuzz");
        users.removeUser(2);
        users.save();
    }
    // users.xml itself can stay, since the next input's write truncates it; a .damaged copy would
    // be carried over to that input.
    std::remove((folder + "users.xml.damaged").c_str());
    return 0;
}
