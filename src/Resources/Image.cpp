/*
 * Draws pictures through a sprite over a texture, and answers size and opacity questions about
 * them. load() takes one of two paths: a default image gets its texture from the engine store at
 * once, while a chapter image gets an empty texture that loadTexture() fills later and
 * deleteTexture() empties. Later calls reach the texture through getTexture(), which is null when
 * load() made no sprite, so a failed image draws nothing and measures 0. defaultRes and blendType
 * must be set before load(), which reads both.
 */
#include "Resources/Image.h"

#include "Base/Guarded.h"
#include "Resources/LoadingMonitor.h"
#include "Base/Logger.h"
#include "Lumo/Engine.h"
#include "Lumo/Input.h"
#include "Lumo/Math.h"
#include "Lumo/ResourceManager.h"
#include "Lumo/Sprite.h"
#include "Lumo/Texture.h"

#include <memory>
#include <algorithm>

namespace gloamery {

Image::Image()
{
    type = ResImage;
}

Image::~Image() = default;

bool Image::load(const char* n, const char* path)
{
    setIdentity(n, path, ResImage);
    sprite.reset();
    loaded = false;
    // Applies to chapter images too: a path the store already holds is refused, and the image is
    // left without a sprite.
    if (pathTaken("Image::load() : ")) return false;
    if (defaultRes) {
        if (lumo::Texture* texture = engineStore().Load<lumo::Texture>(filePath)) {
            sprite = std::make_unique<lumo::Sprite>(texture, lumo::Rect(0, 0, 1, 1));
            sprite->resizeTexture();
            loaded = true;
        }
    } else {
        // Filled when one of its chapters becomes active.
        sprite = std::make_unique<lumo::Sprite>(std::make_unique<lumo::Texture>(), lumo::Rect(0, 0, 1, 1));
    }
    if (sprite) sprite->blendType = blendType;
    // Success here means that a sprite exists. A chapter image therefore reports success before
    // its file has been read, with loaded still false, and a bad file shows up only in
    // loadTexture() or problem().
    return reportLoad("Image::load() : ", sprite != nullptr);
}

std::string Image::problem()
{
    // A chapter image may not have been read yet, so it is filled here, with no monitor so that
    // loading progress is not counted.
    if (!loaded) loadTexture(nullptr);
    lumo::Texture* texture = getTexture();
    if (texture && texture->IsReadable()) return "";
    return "the picture '" + filePath + "' of the image '" + name + "' cannot be decoded";
}

void Image::loadTexture(LoadingMonitor* monitor)
{
    guarded("Image::loadTexture", [&] {
        if (monitor) {
            // The display is redrawn and input updated at every tenth resource only, when the
            // count reaches 10, 20 and so on.
            if (++monitor->loadingProgress() % 10 == 0) {
                monitor->drawLoadingProgress();
                if (lumo::Input* in = lumo::Engine::Instance()->InputDevice) in->Update();
            }
        }
        lumo::Texture* texture = getTexture();
        if (!texture) return;
        // A chapter image's texture was created empty and has no path of its own, so it is given
        // one before Reload() reads the file.
        texture->m_Filename = filePath;
        texture->Reload();
        // The image still counts as loaded (and draws nothing) so that it is
        // not retried on every chapter change; the author sees why here.
        if (!texture->IsLoaded())
            logger.log(Logger::MessageError, "Image::loadTexture() : Failed loading ", filePath.c_str(), "!");
        // Must follow Reload(), since the sprite takes its size from the texture that was just
        // read.
        sprite->resizeTexture();
        loaded = true;
    });
}

void Image::reloadTexture()
{
    lumo::Texture* texture = getTexture();
    if (!texture) return;
    texture->m_Filename = filePath;
    texture->Reload();
    loaded = true;
}

void Image::deleteTexture()
{
    lumo::Texture* texture = getTexture();
    if (!texture) return;
    texture->m_Filename = filePath;
    texture->Delete();
    // Cleared so that problem() reads the file again instead of judging the emptied texture.
    loaded = false;
}

void Image::draw(lumo::Point2d pos)
{
    if (sprite) sprite->Draw(pos, lumo::DrawingAlignment::TopLeft);
}

void Image::draw(lumo::Point2d pos, float scale)
{
    if (!sprite) return;
    // A scale of exactly 1 takes the plain draw call.
    if (scale == 1.0f) sprite->Draw(pos, lumo::DrawingAlignment::TopLeft);
    else sprite->DrawScaled(pos, lumo::DrawingAlignment::TopLeft, scale);
}

void Image::draw(lumo::Point2d pos, float scale, float angle)
{
    draw(pos, lumo::DrawingAlignment::TopLeft, scale, angle);
}

void Image::draw(lumo::Point2d pos, lumo::DrawingAlignment::Alignment alignment, float scale, float angle)
{
    if (sprite) sprite->DrawScaledAndRotated(pos, alignment, scale, angle);
}

void Image::drawBatch(const std::vector<lumo::SpriteInstance>& instances, lumo::DrawingAlignment::Alignment alignment)
{
    if (sprite) sprite->DrawBatch(instances.data(), instances.size(), alignment);
}

bool Image::opaqueAt(float x, float y) const
{
    // A picture without an alpha channel, or whose texture is not loaded, counts as solid at every
    // point.
    if (!hasTransparency()) return true;
    const lumo::Texture* texture = getTexture();
    int tw = texture ? texture->Width() : 0;
    int th = texture ? texture->Height() : 0;
    // A picture without pixels has nothing opaque to hit.
    if (tw <= 0 || th <= 0) return false;
    // The bottom edge (inclusive y) and scaled items reach past the picture:
    // such points read the nearest cell of the map.
    int px = std::min(std::max(lumo::SaturatedInt(x), 0), tw - 1);
    // In a picture 64 high, y 64 reads row 63 and y -3 reads row 0.
    int py = std::min(std::max(lumo::SaturatedInt(y), 0), th - 1);
    // Exactly half opaque still counts as a hit.
    return readAlpha(px, py) >= 0.5f;
}

float Image::getWidth() const { return sprite ? sprite->Width() : 0.0f; }
float Image::getHeight() const { return sprite ? sprite->Height() : 0.0f; }
float Image::realWidth() const { return sprite ? sprite->realWidth() : 0.0f; }
float Image::realHeight() const { return sprite ? sprite->realHeight() : 0.0f; }

bool Image::hasTransparency() const
{
    lumo::Texture* texture = getTexture();
    return texture && texture->IsLoaded() && texture->m_Transparent;
}

float Image::readAlpha(int x, int y) const
{
    lumo::Texture* texture = getTexture();
    if (!texture || !texture->IsLoaded()) return 0.0f;
    return texture->ReadAlpha(x, y);
}

// Borrowed from the sprite, so it must not be kept after load() runs again, which replaces the
// sprite.
lumo::Texture* Image::getTexture() const
{
    return sprite ? sprite->getTexture() : nullptr;
}

} // namespace gloamery
