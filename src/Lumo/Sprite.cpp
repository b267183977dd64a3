/*
 * Turns a texture section, a logical position and an alignment into four window-pixel corners and
 * sends them to the device as a quad. Each draw call first gets the texture from DrawableTexture,
 * which also refreshes VideoDevice, then binds it, computes corners and calls Submit. A weak
 * reference tells whether a texture the sprite doesn't own still exists, and a user count on the
 * texture lets the last sprite release it from the store.
 */
#include "Lumo/Sprite.h"

#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Math.h"
#include "Lumo/ResourceManager.h"
#include "Lumo/Texture.h"

#include <cmath>

namespace lumo {

Sprite::Sprite()
    : blendType(1), m_Texture(nullptr), VideoDevice(nullptr), subWidthF(0), subHeightF(0), realWidthF(0),
      realHeightF(0), fullWidthF(0), fullHeightF(0)
{
}

Sprite::Sprite(Texture* texture, Rect subSection) : Sprite()
{
    m_SubSection = subSection;
    Attach(texture);
}

Sprite::Sprite(std::unique_ptr<Texture> texture, Rect subSection) : Sprite()
{
    m_SubSection = subSection;
    m_OwnTexture = std::move(texture);
    Attach(m_OwnTexture.get());
}

void Sprite::Attach(Texture* texture)
{
    m_Texture = texture;
    if (!texture) return;
    // This reference expires with the texture, which is how a dangling m_Texture is noticed before
    // it is used.
    m_TextureAlive = texture->Liveness();
    m_TextureKey = texture->m_Filename;
    // Paired with RemoveUser in the destructor; without it the first sprite destroyed would
    // release a texture that others still draw.
    texture->AddUser();
}

Sprite::~Sprite()
{
    if (m_OwnTexture) return;  // destroyed with the sprite
    Texture* texture = getTexture();
    if (!texture || texture->RemoveUser() > 0) return;
    // The last sprite over a stored texture releases it from the store; a
    // texture that is not (or no longer) stored under its key is not ours
    // to destroy.
    ResourceManager* store = Engine::Instance()->Resources;
    if (!store) return;
    // Tries the key noted at attach time, then the texture's present file name in case that has
    // changed. The list holds copies of both strings, so key stays valid while DeleteResource
    // destroys the texture.
    for (const std::string& key : {m_TextureKey, texture->m_Filename}) {
        // Comparing pointers protects a different texture that has since been stored under the
        // same key.
        if (store->GetResource<Texture>(key) == texture) {
            store->DeleteResource<Texture>(key);
            return;
        }
    }
}

Texture* Sprite::getTexture() const
{
    return m_Texture && !m_TextureAlive.expired() ? m_Texture : nullptr;
}

float Sprite::Width() const
{
    Texture* texture = getTexture();
    return texture ? texture->Width() * m_SubSection.Width : 0.0f;
}

float Sprite::Height() const
{
    Texture* texture = getTexture();
    return texture ? texture->Height() * m_SubSection.Height : 0.0f;
}

void Sprite::setSubsection(Rect subSection)
{
    m_SubSection = subSection;
    resizeTexture();
}

void Sprite::resizeTexture()
{
    Texture* texture = getTexture();
    // The constructors leave these sizes at 0 until this method or setSubsection runs. A
    // 100-pixel-wide texture gives realWidthF 100 and fullWidthF 128; with a section width of 0.5,
    // subWidthF is 64 while Width() is 50. A missing texture gives zeros.
    const int w = texture ? texture->Width() : 0, h = texture ? texture->Height() : 0;
    realWidthF = static_cast<float>(w);
    realHeightF = static_cast<float>(h);
    fullWidthF = static_cast<float>(nextPowerOfTwo(w));
    fullHeightF = static_cast<float>(nextPowerOfTwo(h));
    subWidthF = fullWidthF * m_SubSection.Width;
    subHeightF = fullHeightF * m_SubSection.Height;
}

Texture* Sprite::DrawableTexture()
{
    if (m_Texture && m_TextureAlive.expired()) m_Texture = nullptr;
    // Fetched again on each draw; Submit and the scale factors read it without a null check, so
    // this method has to succeed before they are used.
    VideoDevice = Engine::Instance()->VideoDevice;
    if (!m_Texture || !m_Texture->IsLoaded() || !VideoDevice || !VideoDevice->Device()) return nullptr;
    return m_Texture;
}

void Sprite::Submit(const float x[4], const float y[4]) { Submit(x, y, VideoDevice->activeColor.ToARGB()); }

void Sprite::Submit(const float x[4], const float y[4], uint32_t color)
{
    const float uL = m_SubSection.X, uR = m_SubSection.X + m_SubSection.Width;
    const float vT = m_SubSection.Y, vB = m_SubSection.Y + m_SubSection.Height;
    // Corners run top left, top right, bottom right, bottom left. The x and y arrays must use the
    // same order or the picture comes out twisted.
    const float u[4] = {uL, uR, uR, uL};
    const float v[4] = {vT, vT, vB, vB};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = Vertex{x[i], y[i], 0.5f, 1.0f, color, u[i], v[i]};
    VideoDevice->Device()->DrawQuad(quad);
}

// Pictures keep their place on the logical screen in any window: x scales
// by the window's width ratio and y by its height ratio (the two agree in
// every 4:3 window).
void Sprite::Draw(Point2d pos, DrawingAlignment::Alignment alignment)
{
    Texture* texture = DrawableTexture();
    if (!texture) return;
    const float w = Width(), h = Height();
    const float sw = VideoDevice->gameScaleWidth, sh = VideoDevice->gameScaleHeight;
    const Point2d offset = DrawingAlignment::Offset(alignment, w, h);
    // The half unit comes off before window scaling. With TopLeft, pos.X 100, width 64 and a width
    // ratio of 2, x is 99.5 and the quad spans 199 to 327.
    const float x = pos.X - 0.5f - offset.X, y = pos.Y - 0.5f - offset.Y;
    texture->Bind(blendType);
    const float x0 = x * sw, x1 = x0 + w * sw, y0 = y * sh, y1 = y0 + h * sh;
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    Submit(xs, ys);
}

void Sprite::DrawScaled(Point2d pos, DrawingAlignment::Alignment alignment, float scale)
{
    Texture* texture = DrawableTexture();
    if (!texture) return;
    const float w = Width(), h = Height();
    const float sw = VideoDevice->gameScaleWidth, sh = VideoDevice->gameScaleHeight;
    // The unscaled picture's centre stays put.
    float x = pos.X - texture->Width() * m_SubSection.Width * (scale - 1) / 2;
    // With TopLeft, position 100, size 40 and scale 2, the start moves to 80 and the picture
    // covers 80 to 160, centred on 120 just as the unscaled 100 to 140 is.
    float y = pos.Y - texture->Height() * m_SubSection.Height * (scale - 1) / 2;
    const Point2d offset = DrawingAlignment::Offset(alignment, w * scale, h * scale);
    x -= offset.X;
    y -= offset.Y;
    texture->Bind(blendType);
    // Here the half comes off after window scaling, so the shift is half a window pixel at any
    // window size.
    const float x0 = x * sw - 0.5f, x1 = x0 + w * sw * scale;
    const float y0 = y * sh - 0.5f, y1 = y0 + h * sh * scale;
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    Submit(xs, ys);
}

void Sprite::TurnedCorners(Point2d pos, DrawingAlignment::Alignment alignment, float scale, float angle,
                           float xs[4], float ys[4]) const
{
    const float w = Width(), h = Height();
    const float sw = VideoDevice->gameScaleWidth, sh = VideoDevice->gameScaleHeight;
    // The centre of the scaled picture is the pivot. Growth runs from pos, unlike in DrawScaled:
    // position 100, width 40 and scale 2 put the centre at 140 before the alignment offset.
    float cx = pos.X + w * scale / 2, cy = pos.Y + h * scale / 2;
    // BotRight anchors on the whole texture, not on the drawn part of it.
    const Point2d offset = alignment == DrawingAlignment::BotRight
                               ? Point2d(realWidthF * scale, realHeightF * scale)
                               : DrawingAlignment::Offset(alignment, w * scale, h * scale);
    cx -= offset.X;
    cy -= offset.Y;
    const float theta = angle * 3.14159265358979323846f / 180.0f;
    cx *= sw;
    cy *= sh;
    // Half extents are taken in window pixels before turning, so the picture stays a rectangle
    // even when the two window ratios differ.
    const float a = w * scale * sw / 2, b = h * scale * sh / 2;
    // (ax, ay) is the turned half width and (bx, by) the turned half height; each corner is the
    // centre plus or minus both. At 90 degrees they are (0, a) and (-b, 0), which moves the top
    // left corner to (cx + b, cy - a), a clockwise turn since y grows downward.
    const float ax = a * std::cos(theta), ay = a * std::sin(theta);
    const float bx = -b * std::sin(theta), by = b * std::cos(theta);
    xs[0] = cx - ax - bx; xs[1] = cx + ax - bx; xs[2] = cx + ax + bx; xs[3] = cx - ax + bx;
    ys[0] = cy - ay - by; ys[1] = cy + ay - by; ys[2] = cy + ay + by; ys[3] = cy - ay + by;
}

void Sprite::DrawScaledAndRotated(Point2d pos, DrawingAlignment::Alignment alignment, float scale, float angle)
{
    Texture* texture = DrawableTexture();
    if (!texture) return;
    texture->Bind(blendType);
    float xs[4], ys[4];
    TurnedCorners(pos, alignment, scale, angle, xs, ys);
    Submit(xs, ys);
}

void Sprite::DrawBatch(const SpriteInstance* instances, size_t count, DrawingAlignment::Alignment alignment)
{
    if (!instances || count == 0) return;
    Texture* texture = DrawableTexture();
    if (!texture) return;
    // One bind serves the whole batch, though each copy is still its own DrawQuad call, in array
    // order, so later copies are submitted after earlier ones.
    texture->Bind(blendType);
    float xs[4], ys[4];
    for (size_t i = 0; i < count; ++i) {
        const SpriteInstance& s = instances[i];
        TurnedCorners(s.pos, alignment, s.scale, s.angle, xs, ys);
        Submit(xs, ys, s.color.ToARGB());
    }
}

} // namespace lumo
