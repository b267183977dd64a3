/*
 * Connects an animation resource to the engine's sprite animation and reports missing frames. Load
 * must succeed before anything is drawn; until then the sprite animation is null, drawing does
 * nothing and the size is 0. Drawing and measuring both read the game clock, so they follow the
 * same frame.
 */
#include "Resources/Animation.h"

#include "Base/Logger.h"
#include "Lumo/Engine.h"
#include "Lumo/SpriteAnimation.h"
#include "Lumo/Timer.h"
#include "Resources/StoreMedium.h"

#include <string>

namespace gloamery {

Animation::Animation() : spriteAnimation(nullptr)
{
    type = ResAnimation;
}

bool Animation::load(const char* n, const char* path)
{
    setIdentity(n, path, ResAnimation);
    if (!loadMedium(spriteAnimation, "Animation::load() : ")) return false;
    // Set only after loading, because the sprite animation does not exist before.
    spriteAnimation->playOnce = playOnce;
    // Frames whose picture is missing are left out; the author learns
    // which animation lost them here rather than on the console only.
    if (const int skipped = spriteAnimation->SkippedFrames()) {
        // SkippedFrames and FrameCount do not overlap: 2 skipped and 6 kept give "2 of its 8
        // frames have no picture!".
        const int listed = skipped + spriteAnimation->FrameCount();
        const std::string text = filePath + ": " + std::to_string(skipped) + " of its " +
                                 std::to_string(listed) + (skipped == 1 ? " frames has" : " frames have") +
                                 " no picture!";
        logger.log(Logger::MessageWarning, "Animation::load() : ", text.c_str());
    }
    return true;
}

// Tests from worst to mildest, and an empty string means nothing is wrong. The null test must come
// first, as the counts are read through the pointer.
std::string Animation::problem()
{
    if (!spriteAnimation) return "the animation '" + name + "' cannot read its description '" + filePath + "'";
    const int skipped = spriteAnimation->SkippedFrames();
    const int listed = skipped + spriteAnimation->FrameCount();
    // Means the description lists nothing at all; if every listed frame lost its picture, listed
    // is above 0 and the next message applies.
    if (listed == 0) return "the animation '" + name + "' lists no frames in '" + filePath + "'";
    if (skipped)
        return "the animation '" + name + "' misses the pictures of " + std::to_string(skipped) + " of its " +
               std::to_string(listed) + " frames";
    return "";
}

void Animation::draw(lumo::Point2d pos)
{
    draw(pos, lumo::DrawingAlignment::TopLeft);
}

void Animation::draw(lumo::Point2d pos, lumo::DrawingAlignment::Alignment alignment)
{
    if (spriteAnimation) spriteAnimation->Draw(pos, lumo::Timer::GetGameClock(), alignment);
}

void Animation::deleteTextures()
{
    if (spriteAnimation) spriteAnimation->DeleteTextures();
}

void Animation::reloadTextures()
{
    if (spriteAnimation) spriteAnimation->ReloadTextures();
}

float Animation::getWidth() const
{
    // Can change from one call to the next as the clock moves on to a frame of another size.
    return spriteAnimation ? spriteAnimation->Width(lumo::Timer::GetGameClock()) : 0.0f;
}

float Animation::getHeight() const
{
    return spriteAnimation ? spriteAnimation->Height(lumo::Timer::GetGameClock()) : 0.0f;
}

} // namespace gloamery
