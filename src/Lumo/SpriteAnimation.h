#ifndef LUMO_SPRITEANIMATION_H
#define LUMO_SPRITEANIMATION_H

#include "Lumo/NonCopyable.h"
#include "Lumo/PrimitiveTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class ResourceManager;
class Sprite;
class Texture;

// A looping (or play-once) flip-book of sprites at a fixed frame delay, read
// from an animation description:
//   delay ms
//   number of frames N
//   N times: texture path, x, y, width, height (pixels, one value a line)
// Textures come from the engine store and are shared by every frame and
// animation naming them. Times are game-clock milliseconds.
class SpriteAnimation : private lumo::NonCopyable {
public:
    SpriteAnimation();
    ~SpriteAnimation();

    bool Load(std::string filename, ResourceManager* store);
    // Frame index for a time; 0 when there are no frames.
    int FrameForTime(uint32_t time);
    // Null when there are no frames.
    Sprite* SpriteAtTime(uint32_t time);
    void Draw(Point2d pos, uint32_t time, DrawingAlignment::Alignment alignment);
    float Width(uint32_t time);
    float Height(uint32_t time);
    void Restart();
    void SetDelay(uint32_t delay) { m_Delay = delay; }
    // Appends a sprite the animation does not own.
    void AddFrame(Sprite* sprite);
    void DeleteTextures();
    void ReloadTextures();
    int FrameCount() const { return static_cast<int>(m_Sprites.size()); }
    // Entries of the last description read whose picture did not load.
    int SkippedFrames() const { return m_SkippedFrames; }

    bool playOnce;
    bool playOnceFinished;
    std::vector<Sprite*> m_Sprites;
    std::vector<bool> m_IsGeneratedSprite;
    uint32_t m_Delay;
    uint32_t startTime;

private:
    void DestroyFrames();
    std::vector<Texture*> Textures() const;

    int m_SkippedFrames = 0;
};

} // namespace lumo

#endif
