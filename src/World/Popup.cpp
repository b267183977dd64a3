#include "World/Popup.h"

#include "World/WorldContext.h"

Popup::Popup(WorldContext* context) : Frame(context) { fader.fadeSpeed = ctx().popupFadeSpeed(); }
