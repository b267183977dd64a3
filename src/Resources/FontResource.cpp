/*
 * Draws texts with a font held by the engine store, and splits them at the two-character line
 * break itself, since each line goes to the font as a separate call. load() must succeed before
 * anything is drawn; without a font, drawing does nothing and reload() and release() return false.
 * Around a device reset, release() comes first and reload() after it.
 */
#include "Resources/FontResource.h"

#include "Base/Logger.h"
#include "Lumo/Engine.h"
#include "Lumo/FilePath.h"
#include "Lumo/Font.h"
#include "Lumo/Graphics.h"
#include "Resources/StoreMedium.h"

namespace gloamery {

namespace {
// Texts in the world files mark line breaks with these two characters.
const char kLineBreak[] = "\\n";
const float kLineSpacing = 20.0f;
}

FontResource::FontResource() : font(nullptr)
{
    type = ResFont;
}

bool FontResource::load(const char* n, const char* path)
{
    setIdentity(n, path, ResFont);
    return loadMedium(font, "Font::load() : ");
}

std::string FontResource::problem()
{
    if (!font) return "the font '" + name + "' cannot read its description '" + filePath + "'";
    // A font can load and still draw with another face, so the resolved file name from the
    // description is compared with the file the face really came from.
    const std::string wanted = lumo::FilePath::Resolve(font->m_Filename.c_str());
    if (font->FaceFile() != wanted)
        return "the font '" + name + "' names the font file '" + font->m_Filename +
               "', which is missing or no font (a substitute face is drawn)";
    return "";
}

bool FontResource::reload()
{
    return font && font->Reload();
}

bool FontResource::release()
{
    if (!font || !font->IsCreated()) return false;
    font->Release();
    return true;
}

void FontResource::drawText(const std::string& text, lumo::Point2d pos, lumo::DrawingAlignment::Alignment alignment)
{
    if (!font) return;
    size_t start = 0;
    for (int line = 0;; ++line) {
        size_t end = text.find(kLineBreak, start);
        // For the characters a\nb the break is found at 1: the first piece is "a", start moves to
        // 3, and "b" is drawn 20 units lower. An empty piece draws nothing but still takes up its
        // line.
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty())
            font->DrawTextA(piece, lumo::Point2d(pos.X, pos.Y + kLineSpacing * line), alignment);
        if (end == std::string::npos) break;
        start = end + 2;
    }
}

void FontResource::drawTextWithShadow(const std::string& text, lumo::Point2d pos,
                              lumo::DrawingAlignment::Alignment alignment, lumo::Point2d offset, lumo::Color color)
{
    lumo::Graphics* video = lumo::Engine::Instance()->VideoDevice;
    // The shadow is drawn first so that the text covers it where they overlap.
    if (video) video->SetColor(0, 0, 0, 1);
    drawText(text, lumo::Point2d(pos.X + offset.X, pos.Y + offset.Y), alignment);
    if (video) video->SetColor(color.R, color.G, color.B, 1);
    drawText(text, pos, alignment);
}

int FontResource::numberOfLines(const std::string& text)
{
    // Text without a break, even empty text, counts as one line; each break adds one.
    int lines = 1;
    for (size_t p = text.find(kLineBreak); p != std::string::npos; p = text.find(kLineBreak, p + 2)) ++lines;
    return lines;
}

} // namespace gloamery
