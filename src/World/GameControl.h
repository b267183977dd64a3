#ifndef GLOAMERY_GAMECONTROL_H
#define GLOAMERY_GAMECONTROL_H

class Scene;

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
    virtual void toggleFullscreen() = 0;
    virtual void quit() = 0;
};

#endif
