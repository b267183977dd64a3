/*
 * Steps an opacity towards 1 or 0 on each update. Starting one direction cancels the other and
 * keeps the current alpha, so a reversed fade continues from where it stood.
 */
#include "Base/Fader.h"

#include "Base/Logger.h"

namespace gloamery {

void Fader::reset()
{
    fadingIn = false;
    fadingOut = false;
    fadeInCompleted = false;
    fadeOutCompleted = false;
    fadeSpeed = 0.05f;
    alpha = 1.0f;
}

void Fader::fadeIn()
{
    fadingOut = false;
    fadingIn = true;
}

void Fader::fadeOut()
{
    fadingIn = false;
    fadingOut = true;
}

void Fader::update(double scale)
{
    fadeInCompleted = false;
    fadeOutCompleted = false;
    if (fadingIn) {
        // Reaching the end and reporting it take separate passes: from 0 at speed 0.5 and scale 1,
        // the second pass reaches 1 and the third sets fadeInCompleted.
        if (alpha < 1.0f) {
            alpha += static_cast<float>(fadeSpeed * scale);
            if (alpha > 1.0f) alpha = 1.0f;
        } else {
            alpha = 1.0f;
            fadeInCompleted = true;
            fadingIn = false;
        }
    } else if (fadingOut) {
        if (alpha > 0.0f) {
            alpha -= static_cast<float>(fadeSpeed * scale);
            if (alpha < 0.0f) alpha = 0.0f;
        } else {
            alpha = 0.0f;
            fadeOutCompleted = true;
            fadingOut = false;
        }
    }
}

} // namespace gloamery
