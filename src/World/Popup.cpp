#include "World/Popup.h"

#include "Base/Logger.h"
#include "Resources/DefaultResources.h"
#include "Resources/Image.h"
#include "Resources/ResourceManager.h"
#include "Resources/SoundEffect.h"
#include "Settings/Options.h"
#include "World/GameControl.h"
#include "World/Item.h"
#include "World/ProfileScreens.h"
#include "World/Progress.h"
#include "World/Scene.h"
#include "World/Session.h"
#include "World/World.h"
#include "World/WorldContext.h"

#include <stdexcept>

namespace {

void playOnce(SoundEffect* sound)
{
    if (sound) sound->play(0);
}

} // namespace

Popup::Popup(WorldContext* context) : Frame(context) { fader.fadeSpeed = ctx().popupFadeSpeed(); }

void Popup::open()
{
    try {
        const WorldContext& c = ctx();
        show();
        if (c.session) c.session->particleSystemBlockZ = 1;
        Scene* scene = c.activeScene();
        if (scene) scene->makeInactiveItemsExcept(this);
        if (c.defaults) {
            playOnce(c.defaults->sndPopupIn);
            playOnce(c.defaults->sndPopupClick);
        }
        ProfileScreens::opened(*this);
        if (minigameAttached >= 0 && c.progress) {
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
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Popup::open() : ", e.what());
    }
}

void Popup::close()
{
    try {
        const WorldContext& c = ctx();
        if (minigameAttached >= 0 && c.progress) c.progress->showMinigameTimeLeft = false;
        fader.reset();
        fader.alpha = 1.0f;
        fader.fadeOut();
        if (c.session) c.session->particleSystemBlockZ = 0;
        Scene* scene = c.activeScene();
        if (scene) scene->reactivateItems();
        if (c.defaults) {
            playOnce(c.defaults->sndPopupOut);
            playOnce(c.defaults->sndPopupClick);
        }
        if (scene) scene->hideTitle();
        // A piece picked up inside the popup does not stay on the mouse, unseen.
        if (c.game) c.game->unhookMouse();
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Popup::close() : ", e.what());
    }
}

bool Popup::outsideClickArmed() const
{
    if (!closeItem || isMouseOver() || fader.inProgress()) return false;
    const WorldContext& c = ctx();
    Scene* scene = c.activeScene();
    return !(scene && scene->hasInventory) || c.mouseY() <= 649;
}

std::string Popup::closeItemName(const std::string& popupName) { return popupName + "Close"; }

bool Popup::update(lumo::Point2d relativePosition)
{
    try {
        if (hidden) return true;
        const WorldContext& c = ctx();
        if (!closeItem && hasCloseItem) {
            std::string closeName = closeItemName(name);
            closeItem = c.world ? c.world->getItem(closeName.c_str()) : nullptr;
            if (!closeItem) hasCloseItem = false;
        }
        if (c.leftPressed()) pressedOnPopup = isMouseOver();
        const bool armed = outsideClickArmed() && !pressedOnPopup;
        if (armed && c.session && c.resources) c.session->setCurstor(c.resources->getResource(DefaultResources::CloseCursorName));

        if (!Frame::update(relativePosition)) return false;

        if (armed && c.leftReleased() && c.clickTokenFree()) {
            closeItem->clicked = true;
            closeItem->executeActions();
        }
        if (c.leftReleased()) pressedOnPopup = false;
        fader.update(c.animScale());
        if (fader.fadedOut()) hide();

        if (name == "menuOptionsPopup") updateOptionsSliders();
        ProfileScreens::update(*this);
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Popup::update() : ", e.what());
        return true;
    }
}

void Popup::updateOptionsSliders()
{
    const WorldContext& c = ctx();
    if (!c.options || !c.world) return;
    Options& options = *c.options;
    if (Item* sound = c.world->getItem("menuOptionsSound")) {
        float level = (sound->position.X - 95) / 310;
        if (level != options.soundVolume) {
            options.soundVolume = level;
            options.changeSoundVolume();
        }
    }
    if (Item* music = c.world->getItem("menuOptionsMusic")) {
        float level = (music->position.X - 95) / 310;
        if (level != options.musicVolume) {
            options.musicVolume = level;
            options.changeMusicVolume(1.0f);
        }
    }
}

void Popup::draw(lumo::Point2d relativePosition)
{
    try {
        if (hidden) return;
        const WorldContext& c = ctx();
        const bool fading = fader.inProgress();
        c.setColor(1, 1, 1, fading ? 0.5f * fader.alpha : 0.5f);
        Scene* scene = c.activeScene();
        if (c.defaults) {
            Image* dim = scene && scene->hasInventory ? c.defaults->blackBackgroundSmall
                                                      : c.defaults->blackBackgroundLarge;
            if (dim) dim->draw(lumo::Point2d(0, 0));
        }
        c.setColor(1, 1, 1, fading ? fader.alpha : 1.0f);
        Frame::draw(relativePosition);
        ProfileScreens::draw(*this, fading ? fader.alpha : 1.0f);
        c.setColor(1, 1, 1, 1);
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Popup::draw() : ", e.what());
    }
}
