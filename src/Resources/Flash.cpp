/*
 * Plays a movie as a resource: registration stores its name and path, reload() parses it into m,
 * and draw() steps, places and shows it. Until reload() has filled m, draw() and rewind() do
 * nothing and the size getters give 0. Movies share one render handler, kept in a static slot and
 * created by the first draw that needs it. releaseRenderHandler() and resetRenderHandler() go
 * around a device reset; a draw between them can still advance a movie but displays nothing.
 */
#include "Resources/Flash.h"

#include "Base/Logger.h"
#include "FlashPlayer/Player.h"
#include "Lumo/Engine.h"
#include "Lumo/FilePath.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Lumo/Math.h"
#include "Resources/LoadingMonitor.h"

#include <cmath>
#include <stdexcept>

namespace gloamery {

namespace {

// The one handler every movie draws through, made for the graphics device
// when the first movie is drawn.
std::unique_ptr<flash::RenderHandler>& handlerSlot()
{
    static std::unique_ptr<flash::RenderHandler> handler;
    return handler;
}

// True from releaseRenderHandler() until resetRenderHandler(). Meanwhile handlerFor() returns
// null, so a draw in between neither creates a handler nor uses the released one.
bool g_Released = false;

flash::RenderHandler* handlerFor(lumo::RenderDevice* device)
{
    auto& slot = handlerSlot();
    if (g_Released) return nullptr;
    if (!slot) slot = flash::createRenderHandler(device);
    else if (slot->device() != device) slot->reset(device);
    flash::setRenderHandler(slot.get());
    return slot.get();
}

// Scales a colour part to a byte, so 1.0 gives 255. Only the low byte is kept: 2.0 gives 510,
// which becomes 254.
uint8_t channel(float v)
{
    return static_cast<uint8_t>(lumo::SaturatedInt(v * 255.0f) & 0xFF);
}

} // namespace

Flash::Flash()
{
    type = ResFlash;
}

Flash::~Flash() = default;

bool Flash::load(const char* n, const char* path)
{
    setIdentity(n, path, ResFlash);
    player.reset();
    m.reset();
    loaded = false;
    return true;
}

void Flash::reload()
{
    try {
        loaded = true;
        player = std::make_unique<flash::Player>();
        player->setSeparateThread(false);
        m = player->loadFile(lumo::FilePath::Resolve(filePath));
        if (monitor) {
            // Counted before the result is checked, so a movie that could not be read still moves
            // the loading progress on.
            ++monitor->loadingProgress();
            if (lumo::Input* in = lumo::Engine::Instance()->InputDevice) in->Update();
            monitor->drawLoadingProgress();
        }
        if (!m) {
            logger.log(Logger::MessageError, "Flash::load() : ", filePath.c_str(), " couldn't be loaded! (",
                       player->error().c_str(), ")");
            return;
        }
        m->setBackgroundColor(flash::Rgba{0, 0, 0, 0});
        for (const std::string& w : m->movie().warnings)
            logger.log(Logger::MessageWarning, "Flash::load() : ", filePath.c_str(), ": ", w.c_str());
    } catch (const std::exception& e) {
        // loaded was set before anything could throw, so a failure leaves a resource that counts
        // as loaded but has no movie to draw.
        m.reset();
        logger.log(Logger::MessageError, "Flash::load() : ", filePath.c_str(), " couldn't be loaded! (", e.what(), ")");
    }
}

void Flash::draw(lumo::Point2d pos, float scale)
{
    if (!m) return;
    lumo::Engine* engine = lumo::Engine::Instance();
    lumo::Graphics* video = engine->VideoDevice;
    if (!video || !video->Device()) return;
    const uint32_t drawFrame = monitor ? monitor->drawFrame() : 0;
    // A movie drawn twice in the same game frame advances only the first time, because the counter
    // is remembered at the end of draw(). A frame length of 20 is passed on as 0.02.
    if (lastGameDrawFrame != drawFrame && monitor) m->advance(static_cast<float>(monitor->frameLength() / 1000.0));
    if (lumo::Input* in = engine->InputDevice) {
        const int buttons = in->IsMouseButtonHeld(lumo::MouseButton::Left) ? 1 : 0;
        // Relative to the movie's top-left; divided by its scale so that
        // a scaled movie's buttons answer where they are drawn.
        const float s = scale > 0 ? scale : 1.0f;
        // With the movie at X 100 and a scale of 2, a mouse at X 140 is reported as 20.
        m->notifyMouseState(lumo::SaturatedInt((in->MouseX() - pos.X) / s), lumo::SaturatedInt((in->MouseY() - pos.Y) / s),
                            buttons);
    }
    // The game scale applies on top of the movie's own: a movie 200 wide at scale 0.5 and game
    // scale 1.5 gets a viewport 150 wide.
    const float sw = video->gameScaleWidth, sh = video->gameScaleHeight;
    // Positions and sizes come from world data: saturated, never out of int's range.
    m->setDisplayViewport(lumo::SaturatedInt(pos.X * sw), lumo::SaturatedInt(pos.Y * sh),
                          lumo::SaturatedInt(sw * (m->width() * scale)), lumo::SaturatedInt(sh * (m->height() * scale)));
    if (flash::RenderHandler* handler = handlerFor(video->Device())) {
        const lumo::Color& c = video->activeColor;
        handler->changeColor(flash::Rgba{channel(c.R), channel(c.G), channel(c.B), channel(c.A)});
        m->display();
    }
    lastGameDrawFrame = drawFrame;
    // What the player cut while playing, each once.
    for (; loggedWarnings < m->warnings().size(); ++loggedWarnings)
        logger.log(Logger::MessageWarning, "Flash::draw() : ", filePath.c_str(), ": ",
                   m->warnings()[loggedWarnings].c_str());
}

void Flash::rewind()
{
    if (m) m->gotoFrame(0);
}

float Flash::getWidth() const { return m ? static_cast<float>(m->width()) : 0.0f; }
float Flash::getHeight() const { return m ? static_cast<float>(m->height()) : 0.0f; }

void Flash::releaseRenderHandler()
{
    g_Released = true;
    // The slot is still empty when no movie has been drawn yet.
    if (auto& slot = handlerSlot()) slot->release();
}

void Flash::resetRenderHandler(lumo::RenderDevice* device)
{
    g_Released = false;
    if (auto& slot = handlerSlot()) slot->reset(device);
}

} // namespace gloamery
