#ifndef GLOAMERY_GAMEOVERLAY_H
#define GLOAMERY_GAMEOVERLAY_H

namespace gloamery {

// What a layer above the game adds to each pass (the authoring tools): it
// sees the pass's input before the scene does, acts once the pass is over,
// where the world may be replaced, and draws over the picture. The game
// calls it and knows nothing else of it.
class GameOverlay {
public:
    virtual ~GameOverlay() = default;
    // After the pass's input is read, before the scene is updated; it may
    // take the clicks and keys it uses, so that the game does not see them.
    virtual void input() = 0;
    // At the end of the pass's update.
    virtual void afterUpdate() = 0;
    // Over everything the game draws, under the pointer.
    virtual void draw() = 0;
};

} // namespace gloamery

#endif
