/*
 * Runs a window that opens over the scene and takes over its input. open() shows it, makes the
 * scene's other items inactive and starts the fade-in; close() undoes this but only starts the
 * fade-out. update() hides the popup once that fade has ended, so it must go on being called after
 * close(). draw() darkens the scene first and then paints the frame with the same fade.
 */
#include "World/Popup.h"

#include "Base/Logger.h"
#include "Resources/DefaultResources.h"
#include "Resources/Image.h"
#include "Resources/ResourceRegistry.h"
#include "Resources/SoundEffect.h"
#include "World/GameControl.h"
#include "World/Item.h"
#include "World/ProfileScreens.h"
#include "World/Progress.h"
#include "World/Scene.h"
#include "World/Session.h"
#include "World/World.h"
#include "World/WorldContext.h"

namespace gloamery {

namespace {

void playOnce(SoundEffect* sound)
{
    if (sound) sound->play(0);
}

} // namespace

Popup::Popup(WorldContext* context) : Frame(context) { fader.fadeSpeed = ctx().popupFadeSpeed(); }

void Popup::open()
{
    const WorldContext& c = ctx();
    show();
    c.session->particleSystemBlockZ = 1;
    Scene* scene = c.activeScene();
    if (scene) scene->makeInactiveItemsExcept(this);
    playOnce(c.defaults->sndPopupIn);
    playOnce(c.defaults->sndPopupClick);
    ProfileScreens::opened(*this);
    // A negative value means no minigame belongs to this popup.
    if (minigameAttached >= 0) {
        c.progress->showMinigameTimeLeft = true;
        c.progress->trackingMinigame = minigameAttached;
    }
    if (scene) {
        if (!attachedTitle.empty())
            scene->showTitle(attachedTitle.c_str(), true);
        else
            scene->hideTitle();
    }
    if (!items.empty()) fader.alpha = 0.0f;
    fader.fadeIn();
}

void Popup::close()
{
    const WorldContext& c = ctx();
    if (minigameAttached >= 0) c.progress->showMinigameTimeLeft = false;
    // Setting full alpha after the reset makes the fade-out start from opaque, even if the popup
    // is closed while still fading in.
    fader.reset();
    fader.alpha = 1.0f;
    fader.fadeOut();
    c.session->particleSystemBlockZ = 0;
    Scene* scene = c.activeScene();
    if (scene) scene->reactivateItems();
    playOnce(c.defaults->sndPopupOut);
    playOnce(c.defaults->sndPopupClick);
    if (scene) scene->hideTitle();
    // A piece picked up inside the popup does not stay on the mouse, unseen.
    c.game->unhookMouse();
}

bool Popup::outsideClickArmed() const
{
    if (!closeItem || isMouseOver() || fader.inProgress()) return false;
    const WorldContext& c = ctx();
    Scene* scene = c.activeScene();
    // In scenes with an inventory, the strip below y 649 is left out, so a click there does not
    // close the popup.
    return !(scene && scene->hasInventory) || c.mouseY() <= 649;
}

std::string Popup::closeItemName(const std::string& popupName) { return popupName + "Close"; }

bool Popup::update(lumo::Point2d relativePosition)
{
    if (hidden) return true;
    const WorldContext& c = ctx();
    if (!closeItem && hasCloseItem) {
        std::string closeName = closeItemName(name);
        closeItem = c.world->getItem(closeName.c_str());
        // Remembers a failed search, so that the world is not searched again on every pass.
        if (!closeItem) hasCloseItem = false;
    }
    // Notes where the press began: dragging from the popup and releasing outside must not close
    // it.
    if (c.leftPressed()) pressedOnPopup = isMouseOver();
    const bool armed = outsideClickArmed() && !pressedOnPopup;
    if (armed) c.session->setCurstor(c.findResource(DefaultResources::CloseCursorName));

    if (!Frame::update(relativePosition)) return false;

    if (armed && c.leftReleased() && c.clickTokenFree()) {
        // Closing goes through the close item, so an outside click runs the same actions as that
        // item holds.
        closeItem->clicked = true;
        closeItem->executeActions();
    }
    if (c.leftReleased()) pressedOnPopup = false;
    fader.update(c.animScale());
    if (fader.fadedOut()) hide();

    if (name == "menuOptionsPopup") updateOptionsSliders();
    ProfileScreens::update(*this);
    return true;
}

void Popup::updateOptionsSliders()
{
    const WorldContext& c = ctx();
    // Maps slider positions 95 to 405 onto 0 to 1: at 250 the volume is 0.5.
    if (Item* sound = c.world->getItem("menuOptionsSound")) c.game->setSoundVolume((sound->position.X - 95) / 310);
    if (Item* music = c.world->getItem("menuOptionsMusic")) c.game->setMusicVolume((music->position.X - 95) / 310);
}

void Popup::draw(lumo::Point2d relativePosition)
{
    if (hidden) return;
    const WorldContext& c = ctx();
    const bool fading = fader.inProgress();
    // The dark layer reaches half opacity at most and fades along with the frame.
    c.setColor(1, 1, 1, fading ? 0.5f * fader.alpha : 0.5f);
    Scene* scene = c.activeScene();
    Image* dim = scene && scene->hasInventory ? c.defaults->blackBackgroundSmall : c.defaults->blackBackgroundLarge;
    if (dim) dim->draw(lumo::Point2d(0, 0));
    c.setColor(1, 1, 1, fading ? fader.alpha : 1.0f);
    Frame::draw(relativePosition);
    ProfileScreens::draw(*this, fading ? fader.alpha : 1.0f);
    // Restores plain white so that later drawing is not tinted or faded.
    c.setColor(1, 1, 1, 1);
}

} // namespace gloamery
