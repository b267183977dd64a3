#ifndef GLOAMERY_FLASH_H
#define GLOAMERY_FLASH_H

#include "Resources/Resource.h"

#include <cstdint>
#include <memory>

namespace flash {
class Player;
class Root;
}
namespace lumo { class RenderDevice; }

namespace gloamery {

class LoadingMonitor;

// A movie used as an item's picture. Registering it touches no file; the
// movie is read on demand (reload), then advanced once per drawn game frame
// while it is drawn, told of the mouse, placed on the screen and tinted
// with the engine's current colour. A movie that cannot be read counts as
// loaded, draws nothing and measures 0 x 0.
class Flash : public Resource {
public:
    static constexpr const char* Tag = "flash";
    static constexpr ResourceType Type = ResFlash;

    Flash();
    ~Flash() override;

    // Registration only: no file is touched.
    bool load(const char* name, const char* path) override;
    // Reads the movie (once; a failure is not tried again).
    void reload();
    void loadForChapter(LoadingMonitor*) override { reload(); }
    using Resource::draw;
    void draw(lumo::Point2d pos) override { draw(pos, 1.0f); }
    // Top-left at pos in logical units, at the movie's size times scale.
    void draw(lumo::Point2d pos, float scale) override;
    // Back to the first frame, playing on from there.
    void rewind();

    // Items measure a movie by its stage size, unscaled; it is hit as a rectangle.
    float getWidth() const override;
    float getHeight() const override;

    // Around a device reset: the movies' device pictures are dropped and
    // made again on the reset device.
    static void releaseRenderHandler();
    static void resetRenderHandler(lumo::RenderDevice* device);

    std::unique_ptr<flash::Player> player;
    std::shared_ptr<flash::Root> m;
    uint32_t lastGameDrawFrame = 0;
    // Progress, the draw-pass counter and the frame length come from here.
    LoadingMonitor* monitor = nullptr;

private:
    size_t loggedWarnings = 0;
};

} // namespace gloamery

#endif
