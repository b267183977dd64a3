#ifndef GLOAMERY_FLASHPLAYER_PLAYER_H
#define GLOAMERY_FLASHPLAYER_PLAYER_H

#include "Lumo/NonCopyable.h"
#include "FlashPlayer/Raster.h"
#include "FlashPlayer/SwfMovie.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumo {
class RenderDevice;
class DeviceTexture;
}

namespace flash {

// Draws movies on an engine render device: each movie is scan-converted on
// the CPU into a picture of its viewport, which goes to the device as one
// textured quad modulated by the handler's colour. The same pixels reach
// every backend.
class RenderHandler {
public:
    explicit RenderHandler(lumo::RenderDevice* device);

    // Later drawing is modulated by this colour (alpha included).
    void changeColor(Rgba color) { m_Color = color; }
    Rgba color() const { return m_Color; }
    // Before a device reset: movies give up what they hold on the device and
    // nothing is drawn until reset().
    void release();
    void reset(lumo::RenderDevice* device);
    lumo::RenderDevice* device() const { return m_Device; }
    // Changes whenever what movies made on the device must be made again;
    // no two handlers ever share one.
    uint64_t generation() const { return m_Generation; }

private:
    lumo::RenderDevice* m_Device;
    Rgba m_Color{255, 255, 255, 255};
    uint64_t m_Generation;
};

std::unique_ptr<RenderHandler> createRenderHandler(lumo::RenderDevice* device);
// The handler every movie draws through; null draws nothing.
void setRenderHandler(RenderHandler* handler);
RenderHandler* renderHandler();

struct Instance;
struct TimelineState;

// One loaded movie: its timeline, display list, buttons and picture.
class Root : private lumo::NonCopyable {
public:
    explicit Root(std::unique_ptr<Movie> movie, const Limits& limits);
    ~Root();

    // The stage size in pixels.
    int width() const;
    int height() const;
    double frameRate() const;
    int frameCount() const;
    int currentFrame() const;

    void setBackgroundColor(Rgba color);
    // Moves the movie's time on; frames follow at the stage rate and loop.
    void advance(float seconds);
    // The mouse in stage pixels from the movie's top-left; buttons 1 = left down.
    void notifyMouseState(int x, int y, int buttons);
    // Window pixels; the stage is drawn scaled into this box.
    void setDisplayViewport(int x0, int y0, int width, int height);
    // Draws through the current render handler.
    void display();
    // 0 is the first frame; the movie plays on from there.
    void gotoFrame(int frame);

    // The current frame drawn at width x height (viewport at 0, 0) as
    // premultiplied A8R8G8B8, without a device.
    void render(std::vector<uint32_t>& pixels, int width, int height);
    // "up", "over" or "down" for each button on the stage, in drawing order.
    std::vector<std::string> buttonStates() const;
    const Movie& movie() const { return *m_Movie; }
    // What the player cut while playing (instances beyond the limits).
    const std::vector<std::string>& warnings() const { return m_Warnings; }
    // Work units the last frame spent: its timeline steps, button tests and
    // picture, from the end of one display() or render() to the end of the
    // next. Never more than limits.maxWorkPerFrame.
    size_t lastFrameWork() const { return m_LastWork; }
    // The most bytes of clip masks the last picture held at once: at most
    // limits.maxClipNesting pictures' worth of one byte a pixel.
    size_t lastMaskBytes() const { return m_LastMaskBytes; }

private:
    friend struct RootAccess;
    void drawInto(int originX, int originY, int width, int height);
    void updateButtons();
    void warnOnce(const std::string& text);
    void endFrame();

    std::unique_ptr<Movie> m_Movie;
    Limits m_Limits;
    std::unique_ptr<TimelineState> m_Main;
    int m_InstanceCount = 0;
    double m_Time = 0;
    Rgba m_Background;
    int m_VpX = 0, m_VpY = 0, m_VpW = 0, m_VpH = 0;
    int m_MouseX = -1000000, m_MouseY = -1000000, m_MouseButtons = 0;
    bool m_Dirty = true;
    std::vector<uint32_t> m_Pixels;
    int m_DrawnX = 0, m_DrawnY = 0, m_DrawnW = 0, m_DrawnH = 0;
    std::unique_ptr<lumo::DeviceTexture> m_Texture;
    uint64_t m_TextureGeneration = 0;
    std::vector<std::string> m_Warnings;
    WorkMeter m_Work;
    size_t m_LastWork = 0;
    size_t m_LastMaskBytes = 0;
};

// Loads movies; runs on the calling thread always.
class Player {
public:
    // The player never starts a thread; kept for the callers that ask.
    void setSeparateThread(bool) {}
    // Null when the file cannot be read or is refused; error() says why.
    std::shared_ptr<Root> loadFile(const std::string& path);
    std::shared_ptr<Root> loadMemory(const std::vector<uint8_t>& bytes, const std::string& name);
    const std::string& error() const { return m_Error; }

    Limits limits;

private:
    std::string m_Error;
};

} // namespace flash

#endif
