#ifndef GLOAMERY_POPUP_H
#define GLOAMERY_POPUP_H

#include "Base/Fader.h"
#include "World/Frame.h"

namespace gloamery {

// A frame opened over a scene: it fades in and out with its own fader
// (separate from Frame::fader), dims what lies under it, freezes the scene's
// items while open, and closes when the player clicks outside it (through
// its close item, the item named after it with "Close").
class Popup : public Frame {
public:
    // The item a popup closes by (its click, and a click outside): the popup's
    // name followed by "Close".
    static std::string closeItemName(const std::string& popupName);
    static constexpr const char* Tag = "popup";
    static constexpr BindKind Slot = BindKind::Popup;

    explicit Popup(WorldContext* context = nullptr);

    using Frame::draw;
    using Frame::update;
    void draw(lumo::Point2d relativePosition) override;
    bool update(lumo::Point2d relativePosition) override;
    const char* kindName() const override { return "popup"; }
    BindKind boundAs() const override { return Slot; }

    void open();
    void close();
    // Open from open() until the fade-out after close() completes.
    bool isOpen() const { return !hidden; }
    // Whether a click let go now would close the popup through its close
    // item: the pointer off it, and the press not begun on it.
    bool closesOnClickHere() const { return outsideClickArmed() && !pressedOnPopup; }

    Fader fader;
    Item* closeItem = nullptr;
    bool hasCloseItem = true;

private:
    // A click outside closes the popup: armed when the mouse is off it, it
    // is not fading and it has a close item (over a scene with an
    // inventory, only above the bar).
    bool outsideClickArmed() const;
    // Where the left button last went down: a drag that began on the popup
    // (a slider pulled past its edge) is no click outside it.
    bool pressedOnPopup = false;
    // The options screen's two sliders set the volumes.
    void updateOptionsSliders();
};

} // namespace gloamery

#endif
