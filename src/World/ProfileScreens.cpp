/*
 * Runs the menu's player list and name entry, choosing between them by comparing the popup's name.
 * The name being typed is the state they share: opened() presets it to "Guest", update() edits it
 * through typeName() pass by pass, and draw() shows it. When typeName() reports Return, update()
 * checks the name and hands over to one of two items of the world, whose actions decide what
 * follows. For a popup of another name, no text is drawn and no user data changes.
 */
#include "World/ProfileScreens.h"

#include "Base/Guarded.h"
#include "Lumo/Input.h"
#include "Lumo/Timer.h"
#include "Resources/DefaultResources.h"
#include "Resources/FontResource.h"
#include "World/Frame.h"
#include "World/Item.h"
#include "World/Scene.h"
#include "World/Popup.h"
#include "World/Session.h"
#include "World/User.h"
#include "World/UserManager.h"
#include "World/World.h"
#include "World/WorldContext.h"

#include <cctype>

namespace gloamery {

namespace ProfileScreens {

namespace {

bool down(const lumo::Input& input, lumo::Keys::Key key) { return input.WasKeyPressed(key) || input.IsKeyHeld(key); }

// A Shift let go in the same pass as the letter was still down while the
// letter was typed (a quick Shift+letter lets both up between two passes).
bool shifting(const lumo::Input& input, lumo::Keys::Key key) { return down(input, key) || input.WasKeyReleased(key); }

void runActionsOf(const WorldContext& c, const char* name)
{
    if (Item* item = c.world->getItem(name)) item->executeActionsWithoutConditions();
}

} // namespace

bool typeName(std::string& name, const lumo::Input& input, uint32_t now, uint32_t& lastBackspace)
{
    bool capitals = false;
    // Each of the three keys flips the case, so Caps Lock together with one Shift gives small
    // letters again, and two Shifts cancel out.
    for (lumo::Keys::Key k : {lumo::Keys::CapsLock, lumo::Keys::LeftShift, lumo::Keys::RightShift})
        if (shifting(input, k)) capitals = !capitals;
    for (int k = lumo::Keys::A; k <= lumo::Keys::Z; ++k) {
        // Letters count on release and are taken in alphabetical order: B and A let go in the same
        // pass give "ab".
        if (!input.WasKeyReleased(static_cast<lumo::Keys::Key>(k))) continue;
        // Only a letter replaces the preset name. Space makes it "Guest " and Backspace "Gues",
        // and later letters are then appended.
        if (name == "Guest") name.clear();
        const char letter = static_cast<char>(k);
        name += capitals ? static_cast<char>(std::toupper(letter)) : letter;
    }
    if (input.WasKeyReleased(lumo::Keys::Space)) name += ' ';
    // The unsigned difference stays right when the clock wraps round. It must exceed the 50 ms:
    // after a deletion at 1000 the next comes at 1051 at the earliest.
    if (down(input, lumo::Keys::Backspace) && !name.empty() && now - lastBackspace > kBackspaceRepeat) {
        name.pop_back();
        lastBackspace = now;
    }
    const bool entered = input.WasKeyReleased(lumo::Keys::Return) || input.WasKeyReleased(lumo::Keys::NumPad_Enter);
    // Cutting last keeps the limit even when several keys come up in one pass.
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    return entered;
}

void opened(Popup& popup)
{
    UserManager* users = popup.ctx().users;
    if (popup.name == kPlayersPopup) users->showUsers();
    if (popup.name == kCreatePopup) users->newUsername = "Guest";
}

void update(Popup& popup)
{
    const WorldContext& c = popup.ctx();
    UserManager* users = c.users;
    if (popup.name == kPlayersPopup) {
        // Set again in each pass, so the button follows the number of players while the list is
        // open.
        if (Item* add = c.world->getItem("menuNewPlayer"))
            users->getCount() == 5 ? add->hide() : add->show();
    } else if (popup.name == kCreatePopup) {
        if (!typeName(users->newUsername, *c.input, lumo::Timer::GetGameClock(), c.session->lastBackspaceUsed))
            return;
        // The name is checked on Return; what follows is the world's to say.
        runActionsOf(c, users->checkIfNameAlreadyExist(users->newUsername.c_str())
                            ? "usernameExistPopupPopupShowViaKeyboard"
                            : "menuCreateViaKeyboard");
    }
}

void draw(Popup& popup, float alpha)
{
    const WorldContext& c = popup.ctx();
    UserManager* users = c.users;
    FontResource* font = c.defaults->defaultFont;
    if (!font) return;
    c.setColor(0, 0, 0, alpha);
    if (popup.name == kPlayersPopup) {
        // Slots count from 1, with rows from y 263 for the first to 503 for the fifth; a slot
        // without a user leaves its row blank.
        for (int i = 1; i <= 5; ++i)
            if (User* user = users->getUser(i))
                font->drawText(user->name, lumo::Point2d(512, 203.0f + 60.0f * i), lumo::DrawingAlignment::Center);
    } else if (popup.name == kCreatePopup) {
        font->drawText(users->newUsername, lumo::Point2d(512, 263), lumo::DrawingAlignment::Center);
    }
    c.setColor(1, 1, 1, 1);
}

void drawMenuName(const Frame& frame)
{
    const WorldContext& c = frame.ctx();
    const UserManager* users = c.users;
    FontResource* font = c.defaults->defaultFont;
    if (!font || c.session->mainMenu != &frame) return;
    const User* user = users->getCurrentUser();
    c.setColor(0.78f, 0.71f, 0.44f, 1);
    font->drawText(user ? user->name : "Create user", lumo::Point2d(197, 293), lumo::DrawingAlignment::Center);
    c.setColor(1, 1, 1, 1);
}

} // namespace ProfileScreens

} // namespace gloamery
