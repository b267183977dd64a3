#include "Lumo/Font.h"

#include "Lumo/Trace.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Engine.h"
#include "Lumo/FilePath.h"
#include "Lumo/FileReader.h"
#include "Lumo/Graphics.h"
#include "Lumo/Math.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <set>
#include <unordered_map>
#include <vector>

namespace lumo {

namespace {

// The box every text is clipped to, in window pixels: it does not scale with
// the window.
constexpr int kClipWidth = 1024;
constexpr int kClipHeight = 200;
// Side of a glyph atlas page; a glyph larger than that gets a page of its own.
constexpr int kPageSize = 512;
// Size used when a description gives none.
constexpr int kDefaultLogicalSize = 16;
// Text taller than the logical screen is of no use, and each glyph of a huge
// face costs its square in memory.
constexpr int kMaxLogicalSize = 768;

// One FreeType library serves every face and lives while any face does.
FT_Library g_Library = nullptr;
int g_LibraryUsers = 0;

FT_Library AcquireLibrary() {
    if (!g_Library && FT_Init_FreeType(&g_Library) != 0) {
        lumo::Trace::out("FreeType could not be initialised\n");
        g_Library = nullptr;
        return nullptr;
    }
    ++g_LibraryUsers;
    return g_Library;
}

void ReleaseLibrary() {
    if (g_LibraryUsers > 0 && --g_LibraryUsers == 0) {
        FT_Done_FreeType(g_Library);
        g_Library = nullptr;
    }
}

bool SameName(const std::string& a, const char* b) {
    if (!b) return false;
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    if (e >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
        static_cast<unsigned char>(s[2]) == 0xBF)
        b = 3;  // a byte-order mark left by a text editor
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

int LeadingNumber(const std::string& s) {
    long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > 100000) break;  // no font is that tall; keeps the product finite
    }
    return static_cast<int>(value);
}

// Fonts made known to fontconfig, as the system registration of a font file
// makes its face available by name to every later font. They are handed to
// fontconfig, in their order, only when a match is asked for: starting
// fontconfig reads its whole configuration, which a world whose fonts are
// all found by file never needs.
std::vector<std::string> g_Unregistered;

void RegisterWithFontconfig(const std::string& file) {
    static std::set<std::string> registered;
    if (file.empty() || registered.count(file)) return;
    registered.insert(file);
    g_Unregistered.push_back(file);
}

void HandRegisteredToFontconfig() {
    for (const std::string& file : g_Unregistered)
        FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(file.c_str()));
    g_Unregistered.clear();
}

struct FaceLocation {
    std::string file;
    int index = 0;
    std::string family;
    bool exact = false;  // one of the face's family names is the one asked for
};

// The scalable face fontconfig picks for a family name (its substitute when
// no face of that name exists).
bool MatchWithFontconfig(const std::string& family, FaceLocation& out) {
    HandRegisteredToFontconfig();
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool found = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        found = true;
        out.file = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            if (n == 0) out.family = reinterpret_cast<const char*>(name);
            if (SameName(family, reinterpret_cast<const char*>(name))) out.exact = true;
        }
    }
    FcPatternDestroy(match);
    return found;
}

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

Graphics* VideoDevice() {
    return Engine::Instance()->VideoDevice;
}

} // namespace

// A rasterised face at one pixel size and its glyphs, placed on atlas pages
// of the device they were last drawn on.
struct Font::Face {
    struct Glyph {
        FT_UInt index = 0;
        int advance = 0;           // pixels
        int left = 0, top = 0;     // bitmap offset from the pen, top above the baseline
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;  // white, coverage in alpha
        int page = -1;             // atlas page, -1 until placed
        int tx = 0, ty = 0;
    };
    struct Page {
        std::unique_ptr<DeviceTexture> texture;
        int size = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };

    FT_Face face = nullptr;
    std::string file;
    int ascent = 0;
    int cellHeight = 0;
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::vector<Page> pages;
    uint64_t deviceId = 0;  // of the device the pages live on; 0 for none

    Face() : holdsLibrary(AcquireLibrary() != nullptr) {}
    ~Face() {
        pages.clear();
        if (face) FT_Done_Face(face);
        if (holdsLibrary) ReleaseLibrary();
    }
    const bool holdsLibrary;

    bool Open(const std::string& path, int index) {
        if (!g_Library || path.empty()) return false;
        FT_Face opened = nullptr;
        if (!IsRegularFile(path) || FT_New_Face(g_Library, path.c_str(), index, &opened) != 0) return false;
        if (face) FT_Done_Face(face);
        face = opened;
        file = path;
        return true;
    }

    // Sizes the face so that its cell (ascent plus descent, as the font's
    // own line metrics give them) is cell pixels tall.
    void SetCellHeight(int cell) {
        cellHeight = cell;
        if (!FT_IS_SCALABLE(face)) {
            int best = 0;
            for (int i = 1; i < face->num_fixed_sizes; ++i)
                if (std::abs(face->available_sizes[i].height - cell) < std::abs(face->available_sizes[best].height - cell))
                    best = i;
            if (face->num_fixed_sizes > 0) FT_Select_Size(face, best);
            ascent = static_cast<int>(face->size->metrics.ascender >> 6);
            return;
        }
        long asc = face->ascender, desc = -face->descender;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            asc = os2->usWinAscent;
            desc = os2->usWinDescent;
        }
        if (asc + desc <= 0) {
            asc = face->units_per_EM * 4 / 5;
            desc = face->units_per_EM - asc;
        }
        const double ppem = static_cast<double>(cell) * face->units_per_EM / static_cast<double>(asc + desc);
        FT_Size_RequestRec request;
        request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
        request.width = 0;
        request.height = static_cast<FT_Long>(std::lround(ppem * 64.0));
        request.horiResolution = 0;
        request.vertResolution = 0;
        FT_Request_Size(face, &request);
        ascent = static_cast<int>(std::lround(static_cast<double>(cell) * asc / static_cast<double>(asc + desc)));
    }

    Glyph& GetGlyph(uint32_t codePoint) {
        auto found = glyphs.find(codePoint);
        if (found != glyphs.end()) return found->second;
        Glyph& g = glyphs[codePoint];
        // Control characters take no room, as in a device font's line.
        if (codePoint < 0x20 || codePoint == 0x7F) return g;
        g.index = FT_Get_Char_Index(face, codePoint);
        if (FT_Load_Glyph(face, g.index, FT_LOAD_DEFAULT) != 0) return g;
        FT_GlyphSlot slot = face->glyph;
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
        const FT_Bitmap& bitmap = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bitmap.width);
        g.height = static_cast<int>(bitmap.rows);
        g.pixels.assign(static_cast<size_t>(g.width) * g.height, 0x00FFFFFFu);
        for (int y = 0; y < g.height; ++y) {
            const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            for (int x = 0; x < g.width; ++x) {
                unsigned alpha;
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    alpha = (row[x >> 3] & (0x80 >> (x & 7))) ? 255u : 0u;
                else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays > 1)
                    alpha = row[x] * 255u / (bitmap.num_grays - 1u);
                else
                    alpha = row[x];
                g.pixels[static_cast<size_t>(y) * g.width + x] = (alpha << 24) | 0x00FFFFFFu;
            }
        }
        return g;
    }

    int Kerning(FT_UInt previous, FT_UInt current) const {
        if (!previous || !current || !FT_HAS_KERNING(face)) return 0;
        FT_Vector delta;
        if (FT_Get_Kerning(face, previous, current, FT_KERNING_DEFAULT, &delta) != 0) return 0;
        return static_cast<int>(delta.x >> 6);
    }

    // Width in pixels of code points [begin, end).
    int Measure(const uint32_t* begin, const uint32_t* end) {
        int width = 0;
        FT_UInt previous = 0;
        for (const uint32_t* c = begin; c != end; ++c) {
            Glyph& g = GetGlyph(*c);
            width += Kerning(previous, g.index) + g.advance;
            previous = g.index;
        }
        return width;
    }

    // Makes sure the glyph sits on a page of this device.
    bool Place(RenderDevice* device, Glyph& g) {
        if (device->Id() != deviceId) {
            // Another device (perhaps at the address of a destroyed one): the
            // pages of the old one mean nothing here.
            pages.clear();
            for (auto& entry : glyphs) entry.second.page = -1;
            deviceId = device->Id();
        }
        if (g.page >= 0) return true;
        if (g.width <= 0 || g.height <= 0) return false;
        Page* page = pages.empty() ? nullptr : &pages.back();
        if (page) {
            if (page->shelfX + g.width > page->size) {
                page->shelfY += page->shelfHeight + 1;
                page->shelfX = 0;
                page->shelfHeight = 0;
            }
            if (page->shelfX + g.width > page->size || page->shelfY + g.height > page->size) page = nullptr;
        }
        if (page && !device->UpdateTexture(page->texture.get(), page->shelfX, page->shelfY, g.width, g.height,
                                           g.pixels.data(), g.width)) {
            // The page no longer takes updates on this device: start over.
            pages.clear();
            for (auto& entry : glyphs) entry.second.page = -1;
            page = nullptr;
        }
        if (!page) {
            Page fresh;
            fresh.size = std::max(kPageSize, NextPowerOfTwo(std::max(g.width, g.height)));
            std::vector<uint32_t> clear(static_cast<size_t>(fresh.size) * fresh.size, 0x00FFFFFFu);
            fresh.texture = device->CreateTexture(fresh.size, fresh.size, clear.data());
            if (!fresh.texture) return false;
            pages.push_back(std::move(fresh));
            page = &pages.back();
            if (!device->UpdateTexture(page->texture.get(), 0, 0, g.width, g.height, g.pixels.data(), g.width))
                return false;
        }
        g.page = static_cast<int>(pages.size()) - 1;
        g.tx = page->shelfX;
        g.ty = page->shelfY;
        page->shelfX += g.width + 1;
        page->shelfHeight = std::max(page->shelfHeight, g.height);
        return true;
    }
};

namespace {

struct ClipBox {
    int left, top, right, bottom;  // right and bottom exclusive
};

// Draws one run of glyphs with its cell top at (x, top) in window pixels, as
// one quad per glyph cut to the clip box, handed to the device together for
// each page; returns the pen position after it.
int DrawRun(Font::Face& f, RenderDevice* device, const uint32_t* begin, const uint32_t* end, int x, int top,
            const ClipBox& clip, uint32_t color) {
    struct Cut {
        Font::Face::Glyph* glyph;
        int gx0, gy0, x0, x1, y0, y1;
    };
    std::vector<Cut> cuts;
    const int baseline = top + f.ascent;
    FT_UInt previous = 0;
    for (const uint32_t* c = begin; c != end; ++c) {
        Font::Face::Glyph& g = f.GetGlyph(*c);
        x += f.Kerning(previous, g.index);
        previous = g.index;
        const int gx0 = x + g.left, gy0 = baseline - g.top;
        const int x0 = std::max(gx0, clip.left), x1 = std::min(gx0 + g.width, clip.right);
        const int y0 = std::max(gy0, clip.top), y1 = std::min(gy0 + g.height, clip.bottom);
        if (x0 < x1 && y0 < y1)
            cuts.push_back(Cut{&g, gx0, gy0, x0, x1, y0, y1});
        x += g.advance;
    }
    // Every glyph goes on its page before any is drawn, so that the pages do
    // not change under quads handed over already. Starting the pages afresh
    // on the way unplaces the glyphs placed before: those go again.
    for (int pass = 0; pass < 2; ++pass)
        for (Cut& cut : cuts)
            if (cut.glyph && (pass == 0 || cut.glyph->page < 0) && !f.Place(device, *cut.glyph))
                cut.glyph = nullptr;
    std::vector<Vertex> quads;
    int page = -1;
    auto flush = [&] {
        if (quads.empty()) return;
        device->SetTexture(f.pages[page].texture.get());
        device->DrawQuads(quads.data(), static_cast<int>(quads.size() / 4));
        quads.clear();
    };
    for (const Cut& cut : cuts) {
        const Font::Face::Glyph* g = cut.glyph;
        if (!g || g->page < 0) continue;
        if (g->page != page) {
            flush();
            page = g->page;
        }
        const float size = static_cast<float>(f.pages[page].size);
        const float u0 = (g->tx + cut.x0 - cut.gx0) / size, u1 = (g->tx + cut.x1 - cut.gx0) / size;
        const float v0 = (g->ty + cut.y0 - cut.gy0) / size, v1 = (g->ty + cut.y1 - cut.gy0) / size;
        // Pixel centres lie on integers: edges half a pixel before them.
        const float l = cut.x0 - 0.5f, r = cut.x1 - 0.5f, t = cut.y0 - 0.5f, b = cut.y1 - 0.5f;
        const Vertex quad[4] = {
            {l, t, 0.5f, 1.0f, color, u0, v0},
            {r, t, 0.5f, 1.0f, color, u1, v0},
            {r, b, 0.5f, 1.0f, color, u1, v1},
            {l, b, 0.5f, 1.0f, color, u0, v1},
        };
        quads.insert(quads.end(), quad, quad + 4);
    }
    flush();
    return x;
}

// Sets the states text needs (alpha-blended, tinted, texel-exact) and puts
// the caller's back afterwards, so a text draw leaves the device as it was.
class TextStates : private lumo::NonCopyable {
public:
    explicit TextStates(RenderDevice* device) : m_Device(device), m_Saved(device->States()) {
        RenderStates s = m_Saved;
        s.alphaBlend = true;
        s.srcBlend = BlendFactor::SrcAlpha;
        s.destBlend = BlendFactor::InvSrcAlpha;
        s.alphaTest = false;
        s.textureWrap = false;
        s.colorOp = StageOp::Modulate;
        s.alphaOp = StageOp::Modulate;
        s.magFilter = Filter::Point;
        s.minFilter = Filter::Point;
        s.addressU = AddressMode::Clamp;
        s.addressV = AddressMode::Clamp;
        m_Device->SetStates(s);
    }
    ~TextStates() {
        m_Device->SetTexture(nullptr);
        m_Device->SetStates(m_Saved);
    }

private:
    RenderDevice* m_Device;
    RenderStates m_Saved;
};

std::vector<uint32_t> Decode(const std::string& text) {
    std::vector<uint32_t> out(std::strlen(text.c_str()) + 1);
    const int n = Utf8ToUnicodeStr(text.c_str(), out.data(), out.size());
    out.resize(static_cast<size_t>(n));
    return out;
}

// Lines of a decoded text: line feed, carriage return and the pair of both
// each end a line.
template <class Visit>
void ForEachLine(const std::vector<uint32_t>& text, Visit visit) {
    const uint32_t* p = text.data();
    const uint32_t* end = p + text.size();
    const uint32_t* start = p;
    int line = 0;
    while (p != end) {
        if (*p == '\n' || *p == '\r') {
            visit(line++, start, p);
            if (*p == '\r' && p + 1 != end && p[1] == '\n') ++p;
            start = ++p;
        } else {
            ++p;
        }
    }
    visit(line, start, end);
}

} // namespace

Font::Font() = default;

Font::~Font() = default;

bool Font::Load(std::string filename, ResourceManager* resMan) {
    if (!resMan) return false;
    std::string description, why;
    if (!ReadWholeFile(FilePath::Resolve(filename), description, &why)) {
        lumo::Trace::out("Failed to open file: '%s'\n\t%s\n", filename.c_str(), why.c_str());
        return false;
    }
    std::istringstream in(description);
    std::string lines[3];
    for (auto& line : lines)
        if (!std::getline(in, line)) break;
    m_Filename = Trim(lines[0]);
    m_Fontname = Trim(lines[1]);
    int logicalSize = LeadingNumber(Trim(lines[2]));
    if (logicalSize <= 0) {
        lumo::Trace::out("Font size missing in '%s'; using %d\n", filename.c_str(), kDefaultLogicalSize);
        logicalSize = kDefaultLogicalSize;
    }
    if (logicalSize > kMaxLogicalSize) {
        lumo::Trace::out("Font size in '%s' is larger than %d; using %d\n", filename.c_str(), kMaxLogicalSize,
                    kMaxLogicalSize);
        logicalSize = kMaxLogicalSize;
    }
    Graphics* video = VideoDevice();
    const float scale = video ? video->gameScaleHeight : 1.0f;
    // A tiny window still gets a font of one pixel rather than none.
    m_FontSize = std::max(1, static_cast<int>(logicalSize * scale));
    lumo::Trace::out("Font added: %s\n", m_Filename.c_str());
    lumo::Trace::out("Font name: %s\n", m_Fontname.c_str());
    lumo::Trace::out("Font size: %d\n", m_FontSize);
    Reload();
    return true;
}

bool Font::LoadFace(const std::string& face, int logicalSize) {
    Graphics* video = VideoDevice();
    m_Filename.clear();
    m_Fontname = face;
    m_FontSize = std::max(1, static_cast<int>(std::min(logicalSize, kMaxLogicalSize) * (video ? video->gameScaleHeight : 1.0f)));
    return Reload();
}

bool Font::Reload() {
    m_Font.reset();
    if (m_FontSize <= 0) return false;
    auto created = std::make_unique<Face>();
    const std::string file = m_Filename.empty() ? std::string() : FilePath::Resolve(m_Filename);

    // The file's own face when it is a font; its family names it for
    // fontconfig as well, so that later descriptions find it by name.
    bool fileIsFont = created->Open(file, 0);
    bool chosen = false;
    if (fileIsFont) {
        RegisterWithFontconfig(file);
        for (long i = 0; i < created->face->num_faces && !chosen; ++i) {
            if (i > 0 && !created->Open(file, static_cast<int>(i))) break;
            chosen = m_Fontname.empty() || SameName(m_Fontname, created->face->family_name);
        }
        if (!chosen && created->face->face_index != 0) created->Open(file, 0);
    } else if (!m_Filename.empty()) {
        lumo::Trace::out("Font file '%s' is missing or not a font; using a substitute face\n", m_Filename.c_str());
    }

    if (!chosen) {
        FaceLocation location;
        const bool matched = MatchWithFontconfig(m_Fontname, location);
        if (matched && (location.exact || !fileIsFont) && created->Open(location.file, location.index)) {
            chosen = true;
            if (!location.exact)
                lumo::Trace::out("Font face '%s' not found; substituting '%s' (%s)\n", m_Fontname.c_str(),
                            location.family.c_str(), location.file.c_str());
        } else if (fileIsFont) {
            // No face of that name anywhere: the world's own file is the
            // closest to what its author meant.
            chosen = true;
            lumo::Trace::out("Font face '%s' not found; using '%s' from %s\n", m_Fontname.c_str(),
                        created->face->family_name ? created->face->family_name : "", file.c_str());
        }
    }
    if (!chosen || !created->face) {
        lumo::Trace::out("No font face available for '%s'; text will not be drawn\n", m_Fontname.c_str());
        return false;
    }
    created->SetCellHeight(m_FontSize);
    m_Font = std::move(created);
    return true;
}

void Font::Release() {
    m_Font.reset();
}

std::string Font::FaceFile() const {
    return m_Font ? m_Font->file : std::string();
}

int Font::Ascent() const {
    return m_Font ? m_Font->ascent : 0;
}

void Font::DrawTextA(std::string text, Point2d position, DrawingAlignment::Alignment alignment) {
    Graphics* video = VideoDevice();
    if (!m_Font || !video || !video->Device()) return;
    DrawTextOn(*video->Device(), video->gameScaleWidth, video->gameScaleHeight, video->activeColor.ToARGB(), text,
               position, alignment);
}

void Font::DrawTextOn(RenderDevice& device, float scaleX, float scaleY, uint32_t color, const std::string& text,
                      Point2d position, DrawingAlignment::Alignment alignment) {
    if (!m_Font) return;
    const bool centred = alignment == DrawingAlignment::Center;
    const float x = position.X * scaleX;
    const float y = position.Y * scaleY;
    ClipBox clip;
    clip.left = SaturatedInt(centred ? x - 512.0f : x);
    clip.top = SaturatedInt(y);
    clip.right = clip.left + kClipWidth;
    clip.bottom = clip.top + kClipHeight;

    const std::vector<uint32_t> codes = Decode(text);
    Face& f = *m_Font;
    TextStates states(&device);
    ForEachLine(codes, [&](int line, const uint32_t* begin, const uint32_t* end) {
        const int top = clip.top + line * f.cellHeight;
        if (top >= clip.bottom || begin == end) return;
        int left = clip.left;
        if (centred) left += (kClipWidth - f.Measure(begin, end)) / 2;
        DrawRun(f, &device, begin, end, left, top, clip, color);
    });
}

float Font::GetTextWidth(std::string text) {
    std::vector<uint32_t> codes = Decode(text);
    codes.push_back(0);
    return GetUnicodeTextWidth(codes.data());
}

float Font::GetUnicodeTextWidth(uint32_t* text) {
    Graphics* video = VideoDevice();
    if (!m_Font || !text || !video || video->gameScaleWidth <= 0.0f) return 0.0f;
    std::vector<uint32_t> codes;
    for (const uint32_t* c = text; *c; ++c) codes.push_back(*c);
    int widest = 0;
    ForEachLine(codes, [&](int, const uint32_t* begin, const uint32_t* end) {
        widest = std::max(widest, m_Font->Measure(begin, end));
    });
    return widest / video->gameScaleWidth;
}

float Font::GetGlyphWidth(uint32_t codePoint) {
    Graphics* video = VideoDevice();
    if (!m_Font || !video || video->gameScaleWidth <= 0.0f) return 0.0f;
    return m_Font->GetGlyph(codePoint).advance / video->gameScaleWidth;
}

void Font::DrawChar(uint32_t codePoint, Point2d position, DrawingAlignment::Alignment alignment) {
    Graphics* video = VideoDevice();
    if (!m_Font || !video || !video->Device()) return;
    RenderDevice* device = video->Device();
    Face& f = *m_Font;
    const Face::Glyph& g = f.GetGlyph(codePoint);
    const Point2d offset = DrawingAlignment::Offset(alignment, static_cast<float>(g.advance),
                                                    static_cast<float>(f.cellHeight));
    const int x = SaturatedInt(static_cast<double>(position.X) * video->gameScaleWidth - offset.X);
    const int y = SaturatedInt(static_cast<double>(position.Y) * video->gameScaleHeight - offset.Y);
    const ClipBox screen{0, 0, device->Width(), device->Height()};
    TextStates states(device);
    DrawRun(f, device, &codePoint, &codePoint + 1, x, y, screen, video->activeColor.ToARGB());
}

uint32_t* Font::StringToUnicode(std::string text) {
    return Utf8ToUnicodeStrArray(text.c_str());
}

} // namespace lumo
