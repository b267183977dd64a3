#ifndef GLOAMERY_GAMECONTROL_H
#define GLOAMERY_GAMECONTROL_H

#include "Lumo/PrimitiveTypes.h"

#include <string>

namespace gloamery {

class Item;
class Scene;
class SelectableItem;

// What world objects and scripts ask of the running game above them: scene
// changes, the click penalty, the window and the end of the game. The game
// implements it and hands it over in the world's context.
class GameControl {
public:
    virtual ~GameControl() = default;

    // Starts the fade to another scene (null: a warning, nothing else).
    virtual void translateScene(Scene* newScene) = 0;
    // Punishes random clicking: for a while no click reaches anything.
    virtual void clickPenalty() = 0;
    // Centres every top-level frame horizontally on the screen.
    virtual void recenterPopups() = 0;
    // Draws the loading screen with the progress so far.
    virtual void drawLoadingProgress() = 0;
    // Effects tied to the scene die quickly.
    virtual void dumpParticleSystems() = 0;
    // Every effect ends at once, those that outlive scene changes too (a
    // chapter change).
    virtual void emptyParticleSystems() = 0;
    // Particle effects the game starts and owns (positions in screen
    // coordinates): the sparkle of an item entering the inventory, the
    // lasting highlights of scripts (type 1: dust), the hint glows flying
    // from the hint button, bursts, the magic of a guidebook page, the
    // trails of a flying item (type 1 and 2) and their end, the hint
    // becoming available again.
    virtual void highlight(lumo::Point2d position) = 0;
    virtual void constantHighlight(lumo::Point2d position, int type) = 0;
    // Whether a lasting highlight of this type still runs at the position.
    virtual bool constantHighlightRunning(lumo::Point2d position, int type) const = 0;
    virtual void highlightHint(lumo::Point2d position, lumo::Color minColor, lumo::Color maxColor) = 0;
    virtual void highlightExplode(lumo::Point2d position, float speed, float startRadius, int numberOfParticles,
                                  int particlesApart) = 0;
    virtual void highlightMagic(lumo::Point2d position) = 0;
    virtual void highlightFollow(Item* followingItem, int type) = 0;
    virtual void stopFollowingHighlight(Item* followingItem) = 0;
    virtual void highlightHintFull() = 0;
    // The piece carried by the mouse: hooking hides it, unhooking shows it.
    virtual void hookToMouse(SelectableItem* item) = 0;
    virtual void unhookMouse() = 0;
    virtual void toggleFullscreen() = 0;
    // Restores the saved game in the file (else its backup, else the
    // start-of-game snapshot); false, with the world untouched and the
    // player told, when none can be read.
    virtual bool loadGame(const std::string& fileName) = 0;
    // Writes the options file. A save that fails is told to the player (a
    // title on the active scene and a line on the terminal), once until a
    // save works again; the file keeps what it had.
    virtual void saveOptions() = 0;
    virtual void quit() = 0;
    // A volume of the player's options (0..1, the options popup's sliders),
    // applied when it changes.
    virtual void setSoundVolume(float level) = 0;
    virtual void setMusicVolume(float level) = 0;
};

} // namespace gloamery

#endif
