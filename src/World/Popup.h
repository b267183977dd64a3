#ifndef GLOAMERY_POPUP_H
#define GLOAMERY_POPUP_H

#include "Base/Fader.h"
#include "World/Frame.h"

// A frame opened over a scene. It reads with the frame's reader; its own
// fader drives the opening and closing fade (separate from Frame::fader).
class Popup : public Frame {
public:
    static constexpr const char* Tag = "popup";

    explicit Popup(WorldContext* context = nullptr);

    const char* kindName() const override { return "popup"; }

    Fader fader;
    Item* closeItem = nullptr;
    bool hasCloseItem = true;
};

#endif
