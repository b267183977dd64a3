/*
 * Draws flat rectangles and text over the game, turning logical positions into window pixels.
 * begin() has to come first: it fetches the device, keeps its states and sets up plain blending,
 * and end() puts the states back. fill() and outline() scale and round their edges and pass whole
 * pixels to pixels(), which draws the quad; label() joins fill() and text(). Without a device the
 * drawing calls do nothing.
 */
#include "Authoring/OverlayPen.h"

#include "Lumo/Engine.h"
#include "Lumo/Font.h"
#include "Lumo/Graphics.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace gloamery {

namespace {

const char* const kFace = "DejaVu Sans";
const int kFaceSize = 13;   // logical pixels

} // namespace

OverlayPen::OverlayPen() = default;
OverlayPen::~OverlayPen() = default;

bool OverlayPen::begin()
{
    lumo::Engine* engine = lumo::Engine::Instance();
    m_Video = engine ? engine->VideoDevice : nullptr;
    if (!m_Video || !m_Video->Device()) return false;
    lumo::RenderDevice& device = *m_Video->Device();
    m_Saved = device.States();
    // Starts as a copy, so states not named below keep the values the game gave them.
    lumo::RenderStates flat = m_Saved;
    flat.alphaBlend = true;
    flat.srcBlend = lumo::BlendFactor::SrcAlpha;
    flat.destBlend = lumo::BlendFactor::InvSrcAlpha;
    flat.alphaTest = false;
    // Colour and alpha both come from the vertices alone, so the quads need no texture.
    flat.colorOp = lumo::StageOp::SelectDiffuse;
    flat.alphaOp = lumo::StageOp::SelectDiffuse;
    device.SetStates(flat);
    device.SetTexture(nullptr);
    // The face follows the window's size, as the game's fonts do.
    if (!m_Font || m_FontScale != m_Video->gameScaleHeight) {
        // Made anew only on the first begin() or after the height scale changed, not on every
        // pass.
        m_Font = std::make_unique<lumo::Font>();
        m_Font->LoadFace(kFace, kFaceSize);
        m_FontScale = m_Video->gameScaleHeight;
    }
    return true;
}

void OverlayPen::end()
{
    if (!m_Video || !m_Video->Device()) return;
    m_Video->Device()->SetTexture(nullptr);
    m_Video->Device()->SetStates(m_Saved);
    m_Video->SetColor(1, 1, 1, 1);
}

void OverlayPen::pixels(int x0, int y0, int x1, int y1, uint32_t argb)
{
    // An empty or reversed rectangle draws nothing. outline() relies on this: a thick one 3 pixels
    // high has no room left for its sides, from y0 + 2 to y0 + 1.
    if (!m_Video || !m_Video->Device() || x1 <= x0 || y1 <= y0) return;
    // Pixel centres lie on whole coordinates: the quad's edges half a pixel off.
    const float l = x0 - 0.5f, t = y0 - 0.5f, r = x1 - 0.5f, b = y1 - 0.5f;
    const lumo::Vertex quad[4] = {
        {l, t, 0.5f, 1.0f, argb, 0, 0},
        {r, t, 0.5f, 1.0f, argb, 0, 0},
        {r, b, 0.5f, 1.0f, argb, 0, 0},
        {l, b, 0.5f, 1.0f, argb, 0, 0},
    };
    m_Video->Device()->SetTexture(nullptr);
    m_Video->Device()->DrawQuad(quad);
}

void OverlayPen::fill(float x, float y, float width, float height, uint32_t argb)
{
    if (!m_Video) return;
    const float sx = m_Video->gameScaleWidth, sy = m_Video->gameScaleHeight;
    // Both edges are rounded, not the width, so rectangles that touch still touch in pixels. At
    // scale 1.5, x 1 with width 1 covers pixel 2 up to 3, and its neighbour at x 2 starts at 3.
    pixels(static_cast<int>(std::lround(x * sx)), static_cast<int>(std::lround(y * sy)),
           static_cast<int>(std::lround((x + width) * sx)), static_cast<int>(std::lround((y + height) * sy)), argb);
}

void OverlayPen::outline(float x, float y, float width, float height, uint32_t argb, bool dashed, bool thick)
{
    if (!m_Video) return;
    const float sx = m_Video->gameScaleWidth, sy = m_Video->gameScaleHeight;
    const int x0 = static_cast<int>(std::lround(x * sx)), y0 = static_cast<int>(std::lround(y * sy));
    // Something without a size still shows where it stands.
    const int x1 = std::max(x0 + 3, static_cast<int>(std::lround((x + width) * sx)));
    const int y1 = std::max(y0 + 3, static_cast<int>(std::lround((y + height) * sy)));
    const int t = thick ? 2 : 1;
    // Dashes are 6 pixels on and 4 off, and the last is cut at the edge: from 10 to 33 they cover
    // 10-16, 20-26 and 30-33. The period of 0 is never stepped by, since solid lines return before
    // the loops.
    const int on = 6, period = dashed ? 10 : 0;
    auto horizontal = [&](int row) {
        if (!dashed) return pixels(x0, row, x1, row + t, argb);
        for (int at = x0; at < x1; at += period) pixels(at, row, std::min(at + on, x1), row + t, argb);
    };
    auto vertical = [&](int column) {
        // The sides leave out the corners the horizontal lines cover, or a translucent colour
        // would be blended there twice.
        if (!dashed) return pixels(column, y0 + t, column + t, y1 - t, argb);
        for (int at = y0 + t; at < y1 - t; at += period) pixels(column, at, column + t, std::min(at + on, y1 - t), argb);
    };
    horizontal(y0);
    horizontal(y1 - t);
    vertical(x0);
    vertical(x1 - t);
}

void OverlayPen::text(const std::string& text, float x, float y, uint32_t argb)
{
    if (!m_Video || !m_Font || !m_Font->IsCreated()) return;
    // Splits A8R8G8B8 into the four fractions SetColor takes, alpha last: 0xFF gives 1.0 and 0x30
    // gives 48 / 255, about 0.19.
    m_Video->SetColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                      (argb >> 24) / 255.0f);
    m_Font->DrawTextA(text, lumo::Point2d(x, y), lumo::DrawingAlignment::TopLeft);
    m_Video->SetColor(1, 1, 1, 1);
    // The font leaves its glyph picture set; flat quads want none.
    if (m_Video->Device()) m_Video->Device()->SetTexture(nullptr);
}

float OverlayPen::textWidth(const std::string& text)
{
    // Without a usable font, 7 units a character stand in for the width, so a plate still gets a
    // size.
    return m_Font && m_Font->IsCreated() ? m_Font->GetTextWidth(text) : 7.0f * static_cast<float>(text.size());
}

float OverlayPen::label(const std::string& text, float x, float y, uint32_t argb)
{
    int lines = 1;
    // Each line feed adds a line: two lines make a plate 2 * 16 + 4 = 36 units high.
    for (char c : text) lines += c == '\n';
    const float w = textWidth(text) + 8.0f, h = lines * lineHeight() + 4.0f;
    // Pushes the plate back from the edge: 100 wide at x 1000, it moves to 924.
    x = std::min(std::max(x, 0.0f), 1024.0f - w);
    y = std::min(std::max(y, 0.0f), 768.0f - h);
    fill(x, y, w, h, 0xB0000000u);
    // The parameter hides the method of the same name, hence this->.
    this->text(text, x + 4.0f, y + 2.0f, argb);
    return h;
}

} // namespace gloamery
