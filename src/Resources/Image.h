#ifndef GLOAMERY_IMAGE_H
#define GLOAMERY_IMAGE_H

#include "Resources/Resource.h"

#include <memory>
#include <vector>

namespace lumo {
class Sprite;
class Texture;
struct SpriteInstance;
}

namespace gloamery {

class LoadingMonitor;

// A picture. A default image has its texture from start-up on; a chapter
// image starts with an empty texture that is filled while its chapters are
// active and emptied when they are left.
class Image : public Resource {
public:
    static constexpr const char* Tag = "image";
    static constexpr ResourceType Type = ResImage;

    Image();
    ~Image() override;

    bool load(const char* name, const char* path) override;
    std::string problem() override;

    // Chapter streaming: fill (counting loading progress), refill, empty.
    void loadTexture(LoadingMonitor* monitor = nullptr);
    void loadForChapter(LoadingMonitor* monitor) override { loadTexture(monitor); }
    void reloadTexture();
    void deleteTexture();

    // Top-left at pos unless an alignment is given; angle in degrees, clockwise.
    void draw(lumo::Point2d pos) override;
    void draw(lumo::Point2d pos, float scale) override;
    void draw(lumo::Point2d pos, float scale, float angle);
    void draw(lumo::Point2d pos, lumo::DrawingAlignment::Alignment alignment, float scale, float angle);
    // Many copies in one texture and state change (particles).
    void drawBatch(const std::vector<lumo::SpriteInstance>& instances, lumo::DrawingAlignment::Alignment alignment);
    void drawScaled(lumo::Point2d pos, float scale) { draw(pos, scale); }
    void drawScaledAndRotated(lumo::Point2d pos, lumo::DrawingAlignment::Alignment alignment, float scale,
                              float angle)
    {
        draw(pos, alignment, scale, angle);
    }

    // Drawn size at scale 1 (the sprite's Width/Height), and the picture's
    // pixel size (realWidth/realHeight); 0 without a sprite or sizes.
    float getWidth() const override;
    float getHeight() const override;
    float realWidth() const;
    float realHeight() const;

    // Whether the picture has an alpha channel, so that hit tests read its
    // opacity map; and that map at pixel (x, y), y from the top (1 opaque,
    // 0 transparent; 0 without a texture).
    bool hasTransparency() const;
    float readAlpha(int x, int y) const;

    lumo::Texture* getTexture() const;

    // Items measure a picture by its pixel size; where it has an alpha
    // channel, a hit is where the map is at least half opaque.
    bool opaqueAt(float x, float y) const override;
    float itemWidth() const override { return realWidth(); }
    float itemHeight() const override { return realHeight(); }
    bool scalesWithItem() const override { return true; }

    // Owned. Over a texture of the engine store for a default image; owning
    // its own texture for a chapter image.
    std::unique_ptr<lumo::Sprite> sprite;
};

} // namespace gloamery

#endif
