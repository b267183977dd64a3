#ifndef LUMO_SPRITE_H
#define LUMO_SPRITE_H

#include "Lumo/NonCopyable.h"
#include "Lumo/PrimitiveTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace lumo {

class Graphics;
class Texture;

// One copy of a sprite in a batch: where (as DrawScaledAndRotated takes it),
// how large, how turned (degrees) and in which colour.
struct SpriteInstance {
    Point2d pos;
    float scale = 1.0f;
    float angle = 0.0f;
    Color color{1, 1, 1, 1};
};

// Draws a rectangular part of a texture as one quad at a logical position
// with an alignment, optionally scaled and rotated, tinted by the graphics
// colour and blended by blendType (0..9, see Texture::Bind).
//
// A sprite over a texture of the engine store releases that texture's key
// when it is destroyed (the last sprite over it does); a sprite given its own
// texture destroys it. A sprite whose texture was destroyed meanwhile, or is
// empty, draws nothing.
class Sprite : private lumo::NonCopyable {
public:
    Sprite();
    // texture: not owned (normally from the engine store); may be null.
    Sprite(Texture* texture, Rect subSection);
    // A sprite that owns its texture (e.g. one filled later by Reload).
    Sprite(std::unique_ptr<Texture> texture, Rect subSection);
    ~Sprite();

    // Drawn size in logical units at scale 1.
    float Width() const;
    float Height() const;
    float realWidth() const { return realWidthF; }
    float realHeight() const { return realHeightF; }
    float fullWidth() const { return fullWidthF; }
    float fullHeight() const { return fullHeightF; }
    void setSubsection(Rect subSection);
    void resizeTexture();
    // Null once the texture was destroyed.
    Texture* getTexture() const;

    void Draw(Point2d pos, DrawingAlignment::Alignment alignment);
    void DrawScaled(Point2d pos, DrawingAlignment::Alignment alignment, float scale);
    // angle in degrees, clockwise on screen.
    void DrawScaledAndRotated(Point2d pos, DrawingAlignment::Alignment alignment, float scale, float angle);
    // Many copies with one texture and state change: each is placed as
    // DrawScaledAndRotated places it and tinted by its own colour (the
    // graphics colour is left alone).
    void DrawBatch(const SpriteInstance* instances, size_t count, DrawingAlignment::Alignment alignment);

    int blendType;
    Texture* m_Texture;
    Graphics* VideoDevice;
    float subWidthF, subHeightF;
    float realWidthF, realHeightF;
    float fullWidthF, fullHeightF;
    Rect m_SubSection;

private:
    void Attach(Texture* texture);
    // The texture when it still exists and has device pixels, else null.
    Texture* DrawableTexture();
    void Submit(const float x[4], const float y[4]);
    void Submit(const float x[4], const float y[4], uint32_t color);
    // The corners of a scaled and turned copy, in window pixels.
    void TurnedCorners(Point2d pos, DrawingAlignment::Alignment alignment, float scale, float angle, float xs[4],
                       float ys[4]) const;

    std::weak_ptr<const Texture*> m_TextureAlive;
    std::string m_TextureKey;            // the store key the texture had
    std::unique_ptr<Texture> m_OwnTexture;
};

} // namespace lumo

#endif
