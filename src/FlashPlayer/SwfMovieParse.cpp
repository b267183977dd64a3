#include "FlashPlayer/FlashPlayer.h"
#include "FlashPlayer/SwfBitmaps.h"
#include "FlashPlayer/SwfMovie.h"

#include <cmath>
#include <cstring>
#include <zlib.h>

namespace flash {

// Null for an id that is not in the dictionary, which includes the id of a bitmap. The movie keeps
// ownership of what it returns.
const Character* Movie::character(uint16_t id) const
{
    auto it = characters.find(id);
    return it == characters.end() ? nullptr : it->second.get();
}

// Null when no bitmap was stored under the id, for instance because its data could not be decoded.
// The pointer refers into the map and lives no longer than the movie.
const Bitmap* Movie::bitmap(uint16_t id) const
{
    auto it = bitmaps.find(id);
    return it == bitmaps.end() ? nullptr : &it->second;
}

namespace {

// The tag kinds the parser acts on. Other kinds end in the default branch of Parser::tag, or in
// its sprite branch, and are skipped with one warning for each kind.
enum Tag {
    TagEnd = 0, TagShowFrame = 1, TagDefineShape = 2, TagPlaceObject = 4, TagRemoveObject = 5,
    TagDefineBits = 6, TagDefineButton = 7, TagJpegTables = 8, TagSetBackgroundColor = 9,
    TagDefineBitsLossless = 20, TagDefineBitsJpeg2 = 21, TagDefineShape2 = 22, TagPlaceObject2 = 26,
    TagRemoveObject2 = 28, TagDefineShape3 = 32, TagDefineButton2 = 34, TagDefineBitsJpeg3 = 35,
    TagDefineBitsLossless2 = 36, TagDefineSprite = 39, TagFrameLabel = 43, TagPlaceObject3 = 70,
    TagDefineShape4 = 83
};

// Changes just the wording of the warning for a skipped top-level tag; a tag listed here is
// skipped like other unsupported kinds.
bool isScriptTag(int kind)
{
    return kind == 12 || kind == 59 || kind == 72 || kind == 82 || kind == 76 || kind == 65;
}

class Parser {
public:
    Parser(Movie& movie, const std::string& name, const Limits& limits)
        : m_Movie(movie), m_Name(name), m_Limits(limits) {}

    // The tags of the main timeline or of a sprite; false when the data ran
    // out in the middle of a tag (what was read before is kept).
    bool walkTags(SwfReader& in, Timeline& timeline, bool inSprite);
    // Past the cap on warnings they are only counted, and finish() says how many.
    void warn(const std::string& text)
    {
        if (m_Movie.warnings.size() >= m_Limits.maxWarnings) {
            ++m_UnlistedWarnings;
            return;
        }
        m_Movie.warnings.push_back(text);
        log(false, m_Name + ": " + text);
    }
    void finish()
    {
        if (m_UnlistedWarnings == 0) return;
        const std::string text = std::to_string(m_UnlistedWarnings) + " more warnings are not listed";
        m_Movie.warnings.push_back(text);
        log(false, m_Name + ": " + text);
    }

private:
    void tag(int kind, SwfReader body, Timeline& timeline, TimelineFrame& frame, bool inSprite);
    void defineShape(int kind, SwfReader& in);
    void fillStyles(SwfReader& in, int shapeTag, std::vector<FillStyle>& out);
    FillStyle fillStyle(SwfReader& in, int shapeTag);
    void lineStyles(SwfReader& in, int shapeTag, std::vector<LineStyle>& out);
    void defineSprite(SwfReader& in);
    void defineButton(int kind, SwfReader& in);
    bool buttonRecords(SwfReader& in, bool withCxform, Button& button);
    void place(int kind, SwfReader& in, TimelineFrame& frame);
    void keep(const PlaceTag& p, TimelineFrame& frame);
    void defineBitmap(int kind, SwfReader& in);
    bool addCharacter(uint16_t id, std::unique_ptr<Character> c);
    bool known(uint16_t id) const { return m_Movie.characters.count(id) || m_Movie.bitmaps.count(id); }
    // Counts what the parser is about to build; false, said once, when the
    // movie already holds all it may (the rest of the file is not read).
    bool build(size_t bytes);

    Movie& m_Movie;
    std::string m_Name;
    const Limits& m_Limits;
    std::vector<uint8_t> m_JpegTables;
    size_t m_Segments = 0;
    size_t m_Pixels = 0;
    size_t m_PlaceTags = 0;
    size_t m_UnlistedWarnings = 0;
    bool m_Full = false;
};

// A map entry's own bytes beside its value.
constexpr size_t kNodeBytes = 48;

std::string bytesText(size_t bytes)
{
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

bool Parser::build(size_t bytes)
{
    if (m_Full) return false;
    if (bytes > m_Limits.maxParsedBytes - std::min(m_Movie.parsedBytes, m_Limits.maxParsedBytes)) {
        m_Full = true;
        warn("the movie's parts take more than " + bytesText(m_Limits.maxParsedBytes) + "; the rest is cut");
        return false;
    }
    m_Movie.parsedBytes += bytes;
    return true;
}

// The first definition of an id wins. The handlers call this last, after the character is fully
// read, so one that throws halfway never enters the dictionary.
bool Parser::addCharacter(uint16_t id, std::unique_ptr<Character> c)
{
    if (known(id)) {
        warn("character " + std::to_string(id) + " is defined twice; the second definition is ignored");
        return false;
    }
    m_Movie.characters[id] = std::move(c);
    return true;
}

bool Parser::walkTags(SwfReader& in, Timeline& timeline, bool inSprite)
{
    TimelineFrame frame;
    while (in.remaining() > 0 && !m_Full) {
        const size_t start = in.position();
        uint16_t code;
        uint32_t length;
        try {
            code = in.u16();
            length = code & 0x3F;
            if (length == 0x3F) length = in.u32();
        } catch (const SwfError&) {
            warn("the file ends inside a tag header at offset " + std::to_string(start) + "; the rest is cut");
            return false;
        }
        const int kind = code >> 6;
        if (length > in.remaining()) {
            warn("tag " + std::to_string(kind) + " at offset " + std::to_string(start) + " says " +
                 std::to_string(length) + " bytes but only " + std::to_string(in.remaining()) +
                 " remain; the rest is cut");
            return false;
        }
        SwfReader body = in.sub(length);
        if (!inSprite) {
            if (!build(sizeof(m_Movie.tagWalk[0]))) break;
            m_Movie.tagWalk.emplace_back(kind, length);
        }
        if (kind == TagEnd) break;
        if (kind == TagShowFrame) {
            if (static_cast<int>(timeline.frames.size()) >= m_Limits.maxFrames) {
                warn("more than " + std::to_string(m_Limits.maxFrames) + " frames; the rest is cut");
                return true;
            }
            if (!build(sizeof(TimelineFrame))) break;
            timeline.frames.push_back(std::move(frame));
            frame = TimelineFrame();
            continue;
        }
        try {
            tag(kind, body, timeline, frame, inSprite);
        } catch (const SwfError& e) {
            warn("tag " + std::to_string(kind) + " at offset " + std::to_string(start) + " is damaged (" +
                 e.what() + "); skipped");
        }
    }
    // Placements after the last shown frame still show, as a last frame.
    if (!frame.tags.empty() && static_cast<int>(timeline.frames.size()) < m_Limits.maxFrames &&
        build(sizeof(TimelineFrame)))
        timeline.frames.push_back(std::move(frame));
    return true;
}

void Parser::tag(int kind, SwfReader body, Timeline& timeline, TimelineFrame& frame, bool inSprite)
{
    switch (kind) {
    case TagPlaceObject:
    case TagPlaceObject2:
    case TagPlaceObject3:
    case TagRemoveObject:
    case TagRemoveObject2:
        place(kind, body, frame);
        return;
    case TagFrameLabel:
        frame.label = body.string();
        if (!build(frame.label.size())) frame.label.clear();
        return;
    default:
        break;
    }
    if (inSprite) {
        // Definitions belong to the main timeline only.
        if (m_Movie.skippedKinds.insert(kind + 0x10000).second)
            warn("tag " + std::to_string(kind) + " inside a sprite is skipped");
        return;
    }
    switch (kind) {
    case TagSetBackgroundColor:
        m_Movie.background = body.rgb();
        return;
    case TagDefineShape:
    case TagDefineShape2:
    case TagDefineShape3:
    case TagDefineShape4:
        defineShape(kind, body);
        return;
    case TagDefineSprite:
        defineSprite(body);
        return;
    case TagDefineButton:
    case TagDefineButton2:
        defineButton(kind, body);
        return;
    case TagJpegTables:
        m_JpegTables.assign(body.here(), body.here() + body.remaining());
        return;
    case TagDefineBits:
    case TagDefineBitsJpeg2:
    case TagDefineBitsJpeg3:
    case TagDefineBitsLossless:
    case TagDefineBitsLossless2:
        defineBitmap(kind, body);
        return;
    default:
        if (m_Movie.skippedKinds.insert(kind).second)
            warn(isScriptTag(kind) ? "script tag " + std::to_string(kind) + " skipped (scripts are not run)"
                                   : "tag " + std::to_string(kind) + " is not supported; skipped");
    }
}

// Reads one style, whose layout depends on its type byte and on the shape tag: colours carry an
// alpha byte from DefineShape3 on. In a gradient the stops must be read before the focal point,
// which follows them in the data.
FillStyle Parser::fillStyle(SwfReader& in, int shapeTag)
{
    FillStyle f;
    const int type = in.u8();
    const bool alpha = shapeTag == TagDefineShape3 || shapeTag == TagDefineShape4;
    switch (type) {
    case 0x00:
        f.kind = FillStyle::Solid;
        f.color = alpha ? in.rgba() : in.rgb();
        break;
    case 0x10:
    case 0x12:
    case 0x13: {
        f.kind = type == 0x10 ? FillStyle::Linear : FillStyle::Radial;
        f.matrix = in.matrix();
        f.spread = static_cast<int>(in.ubits(2));
        in.ubits(2);  // interpolation mode: drawn in sRGB
        const int count = static_cast<int>(in.ubits(4));
        for (int i = 0; i < count; ++i) {
            GradientStop s;
            s.ratio = in.u8();
            s.color = alpha ? in.rgba() : in.rgb();
            f.stops.push_back(s);
        }
        if (type == 0x13) f.focal = std::max(-1.0, std::min(1.0, in.fixed8()));
        // A gradient without stops has no colour to draw. It becomes a transparent solid instead
        // of being dropped, so the indexes of the styles after it stay right.
        if (f.stops.empty()) {
            f.kind = FillStyle::Solid;
            f.color = Rgba{0, 0, 0, 0};
        }
        break;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
        f.kind = FillStyle::Bitmap;
        // The id is stored unchecked. If no such bitmap exists, Movie::bitmap returns null for it.
        f.bitmapId = in.u16();
        f.matrix = in.matrix();
        // The type carries two choices: 0x40 repeats and smooths, 0x41 only smooths, 0x42 only
        // repeats and 0x43 does neither.
        f.repeat = type == 0x40 || type == 0x42;
        f.smooth = type == 0x40 || type == 0x41;
        break;
    default:
        // The length of an unknown style cannot be told, so nothing after it in the shape could be
        // read. The throw gives up the whole tag.
        throw SwfError("unknown fill style type " + std::to_string(type));
    }
    return f;
}

void Parser::fillStyles(SwfReader& in, int shapeTag, std::vector<FillStyle>& out)
{
    size_t count = in.u8();
    if (count == 0xFF && shapeTag != TagDefineShape) count = in.u16();
    // Each style takes at least one byte: a count beyond the bytes left lies.
    if (count > in.remaining()) throw SwfError("a shape claims " + std::to_string(count) + " fill styles");
    for (size_t i = 0; i < count; ++i) {
        FillStyle f = fillStyle(in, shapeTag);
        if (!build(sizeof(FillStyle) + f.stops.size() * sizeof(GradientStop))) return;
        out.push_back(std::move(f));
    }
}

void Parser::lineStyles(SwfReader& in, int shapeTag, std::vector<LineStyle>& out)
{
    size_t count = in.u8();
    if (count == 0xFF) count = in.u16();
    if (count > in.remaining()) throw SwfError("a shape claims " + std::to_string(count) + " line styles");
    const bool alpha = shapeTag == TagDefineShape3 || shapeTag == TagDefineShape4;
    for (size_t i = 0; i < count; ++i) {
        LineStyle l;
        l.width = in.u16();
        if (shapeTag == TagDefineShape4) {
            in.ubits(2);  // start cap: caps and joins are drawn round
            const int join = static_cast<int>(in.ubits(2));
            l.hasFill = in.ubits(1);
            in.ubits(11);
            if (join == 2) in.u16();
            if (l.hasFill) l.fill = fillStyle(in, shapeTag);
            else l.color = in.rgba();
        } else {
            l.color = alpha ? in.rgba() : in.rgb();
        }
        if (!build(sizeof(LineStyle) + l.fill.stops.size() * sizeof(GradientStop))) return;
        out.push_back(l);
    }
}

void Parser::defineShape(int kind, SwfReader& in)
{
    const uint16_t id = in.u16();
    if (!build(sizeof(Character) + kNodeBytes + sizeof(StyleGroup))) return;
    auto c = std::make_unique<Character>();
    c->kind = Character::ShapeKind;
    Shape& shape = c->shape;
    shape.bounds = in.rect();
    if (kind == TagDefineShape4) {
        in.rect();
        in.u8();
    }
    shape.groups.emplace_back();
    fillStyles(in, kind, shape.groups.back().fills);
    lineStyles(in, kind, shape.groups.back().lines);
    if (m_Full) return;
    int fillBits = static_cast<int>(in.ubits(4)), lineBits = static_cast<int>(in.ubits(4));

    int fill0 = 0, fill1 = 0, line = 0;
    double x = 0, y = 0;
    Path* path = nullptr;
    size_t segments = 0;
    bool badIndex = false;
    auto checked = [&](int index, size_t count) {
        if (index < 0 || static_cast<size_t>(index) > count) {
            badIndex = true;
            return 0;
        }
        return index;
    };
    // A path that has no edge yet takes the new styles itself: style changes
    // without edges between them build nothing.
    size_t paths = 0, records = 0;
    auto newPath = [&]() {
        StyleGroup& g = shape.groups.back();
        if (!path || path->segments.size() || g.paths.empty() || path != &g.paths.back()) {
            if (paths >= m_Limits.maxPathsPerShape) {
                warn("shape " + std::to_string(id) + " has more than " + std::to_string(m_Limits.maxPathsPerShape) +
                     " paths; the rest is cut");
                return false;
            }
            if (!build(sizeof(Path))) return false;
            ++paths;
            g.paths.emplace_back();
            path = &g.paths.back();
        }
        path->fill0 = fill0;
        path->fill1 = fill1;
        path->line = line;
        return true;
    };
    bool cut = false;
    for (;;) {
        if (++records > m_Limits.maxRecordsPerShape) {
            warn("shape " + std::to_string(id) + " has more than " + std::to_string(m_Limits.maxRecordsPerShape) +
                 " records; the rest is cut");
            break;
        }
        if (in.ubits(1) == 0) {
            const uint32_t flags = in.ubits(5);
            if (flags == 0) break;
            if (flags & 0x01) {
                const int n = static_cast<int>(in.ubits(5));
                x = in.sbits(n);
                y = in.sbits(n);
            }
            StyleGroup* g = &shape.groups.back();
            int newFill0 = fill0, newFill1 = fill1, newLine = line;
            if (flags & 0x10) newFill0 = newFill1 = newLine = 0;
            if (flags & 0x02) newFill0 = static_cast<int>(in.ubits(fillBits));
            if (flags & 0x04) newFill1 = static_cast<int>(in.ubits(fillBits));
            if (flags & 0x08) newLine = static_cast<int>(in.ubits(lineBits));
            if (flags & 0x10) {
                // A group counts as a path of its own.
                if (paths >= m_Limits.maxPathsPerShape || !build(sizeof(StyleGroup))) {
                    if (!m_Full) warn("shape " + std::to_string(id) + " has more than " +
                                      std::to_string(m_Limits.maxPathsPerShape) + " paths; the rest is cut");
                    break;
                }
                ++paths;
                shape.groups.emplace_back();
                g = &shape.groups.back();
                fillStyles(in, kind, g->fills);
                lineStyles(in, kind, g->lines);
                if (m_Full) break;
                fillBits = static_cast<int>(in.ubits(4));
                lineBits = static_cast<int>(in.ubits(4));
            }
            fill0 = checked(newFill0, g->fills.size());
            fill1 = checked(newFill1, g->fills.size());
            line = checked(newLine, g->lines.size());
            if (!newPath()) break;
            continue;
        }
        Segment s;
        s.x0 = static_cast<float>(x);
        s.y0 = static_cast<float>(y);
        if (in.ubits(1)) {
            const int n = static_cast<int>(in.ubits(4)) + 2;
            double dx = 0, dy = 0;
            if (in.ubits(1)) {
                dx = in.sbits(n);
                dy = in.sbits(n);
            } else if (in.ubits(1)) {
                dy = in.sbits(n);
            } else {
                dx = in.sbits(n);
            }
            x += dx;
            y += dy;
            s.curve = false;
            s.cx = static_cast<float>(x);
            s.cy = static_cast<float>(y);
        } else {
            const int n = static_cast<int>(in.ubits(4)) + 2;
            const double cx = x + in.sbits(n), cy = y + in.sbits(n);
            x = cx + in.sbits(n);
            y = cy + in.sbits(n);
            s.curve = true;
            s.cx = static_cast<float>(cx);
            s.cy = static_cast<float>(cy);
        }
        s.x1 = static_cast<float>(x);
        s.y1 = static_cast<float>(y);
        if (cut) continue;
        if (segments >= m_Limits.maxSegmentsPerShape || m_Segments >= m_Limits.maxSegmentsPerMovie) {
            warn("shape " + std::to_string(id) + " has more edges than a movie may draw; cut at " +
                 std::to_string(segments));
            cut = true;
            continue;
        }
        if ((!path && !newPath()) || !build(sizeof(Segment))) break;
        path->segments.push_back(s);
        ++segments;
        ++m_Segments;
    }
    shape.segmentCount = segments;
    if (badIndex) warn("shape " + std::to_string(id) + " names styles it does not have; those edges are not filled");
    addCharacter(id, std::move(c));
}

void Parser::place(int kind, SwfReader& in, TimelineFrame& frame)
{
    PlaceTag p;
    if (kind == TagRemoveObject || kind == TagRemoveObject2) {
        p.remove = true;
        if (kind == TagRemoveObject) in.u16();
        p.depth = in.u16();
        keep(p, frame);
        return;
    }
    if (kind == TagPlaceObject) {
        p.hasCharacter = true;
        p.character = in.u16();
        p.depth = in.u16();
        p.hasMatrix = true;
        p.matrix = in.matrix();
        if (in.remaining() > 0) {
            p.hasCxform = true;
            p.cxform = in.cxform(false);
        }
    } else {
        const uint8_t flags = in.u8();
        uint8_t flags3 = 0;
        if (kind == TagPlaceObject3) flags3 = in.u8();
        p.depth = in.u16();
        p.move = flags & 0x01;
        p.hasCharacter = flags & 0x02;
        p.hasMatrix = flags & 0x04;
        p.hasCxform = flags & 0x08;
        p.hasRatio = flags & 0x10;
        const bool hasName = flags & 0x20;
        p.hasClip = flags & 0x40;
        if (kind == TagPlaceObject3 && ((flags3 & 0x08) || ((flags3 & 0x10) && p.hasCharacter))) in.string();
        if (p.hasCharacter) p.character = in.u16();
        if (p.hasMatrix) p.matrix = in.matrix();
        if (p.hasCxform) p.cxform = in.cxform(true);
        if (p.hasRatio) p.ratio = in.u16();
        if (hasName) in.string();
        if (p.hasClip) p.clipDepth = in.u16();
        // Filters, blend modes and clip actions follow; they are not drawn.
    }
    if (p.hasCharacter && !m_Movie.characters.count(p.character)) {
        warn("a placement names character " + std::to_string(p.character) +
             ", which is not defined before it; ignored");
        if (!p.move) return;
        p.hasCharacter = false;
    }
    keep(p, frame);
}

void Parser::keep(const PlaceTag& p, TimelineFrame& frame)
{
    if (m_PlaceTags >= m_Limits.maxPlaceTagsPerMovie) {
        if (m_PlaceTags++ == m_Limits.maxPlaceTagsPerMovie)
            warn("more than " + std::to_string(m_Limits.maxPlaceTagsPerMovie) +
                 " placement and removal tags; the rest are ignored");
        return;
    }
    if (!build(sizeof(PlaceTag))) return;
    ++m_PlaceTags;
    frame.tags.push_back(p);
}

void Parser::defineSprite(SwfReader& in)
{
    const uint16_t id = in.u16();
    in.u16();  // the frame count is what its ShowFrame tags say
    if (!build(sizeof(Character) + kNodeBytes)) return;
    auto c = std::make_unique<Character>();
    c->kind = Character::SpriteKind;
    if (!walkTags(in, c->sprite, true)) warn("sprite " + std::to_string(id) + " is cut");
    // A sprite can only place characters defined before it, so it never
    // holds itself; the player still bounds nesting depth.
    addCharacter(id, std::move(c));
}

bool Parser::buttonRecords(SwfReader& in, bool withCxform, Button& button)
{
    for (;;) {
        const uint8_t flags = in.u8();
        if (flags == 0) return true;
        ButtonRecord r;
        r.states = flags & 0x0F;
        r.character = in.u16();
        r.depth = in.u16();
        r.matrix = in.matrix();
        if (withCxform) r.cxform = in.cxform(true);
        if (withCxform && (flags & 0x10)) {
            // A filter list: not drawn, but its length must be walked.
            const int filters = in.u8();
            for (int i = 0; i < filters; ++i) {
                const int type = in.u8();
                static const int sizes[] = {15, 23, 27, 0, 19, 0, 80, 15};
                if (type < 0 || type > 7 || sizes[type] == 0) throw SwfError("a button filter of an unknown kind");
                in.skip(static_cast<size_t>(sizes[type]));
            }
        }
        if (withCxform && (flags & 0x20)) in.u8();
        if (!m_Movie.characters.count(r.character)) {
            warn("a button names character " + std::to_string(r.character) + ", not defined before it; ignored");
            continue;
        }
        if (!build(sizeof(ButtonRecord))) return false;
        button.records.push_back(r);
    }
}

void Parser::defineButton(int kind, SwfReader& in)
{
    const uint16_t id = in.u16();
    if (!build(sizeof(Character) + kNodeBytes)) return;
    auto c = std::make_unique<Character>();
    c->kind = Character::ButtonKind;
    if (kind == TagDefineButton2) {
        in.u8();   // track as menu
        in.u16();  // offset of the actions, which are not run
    }
    buttonRecords(in, kind == TagDefineButton2, c->button);
    addCharacter(id, std::move(c));
}

void Parser::defineBitmap(int kind, SwfReader& in)
{
    const uint16_t id = in.u16();
    if (known(id)) {
        warn("bitmap " + std::to_string(id) + " is defined twice; the second definition is ignored");
        return;
    }
    Bitmap bitmap;
    std::string error;
    const size_t budget = m_Limits.maxMoviePixels - std::min(m_Pixels, m_Limits.maxMoviePixels);
    const size_t maxPixels = std::min(m_Limits.maxBitmapPixels, budget);
    bool ok = false;
    const uint8_t* data = in.here();
    const size_t size = in.remaining();
    switch (kind) {
    case TagDefineBits:
        ok = decodeJpegWithTables(m_JpegTables, data, size, maxPixels, bitmap, error);
        break;
    case TagDefineBitsJpeg2:
        ok = decodeEncodedImage(data, size, maxPixels, bitmap, error);
        break;
    case TagDefineBitsJpeg3: {
        const uint32_t alphaOffset = in.u32();
        if (alphaOffset > in.remaining()) {
            error = "its alpha plane offset lies past its end";
            break;
        }
        ok = decodeEncodedImage(in.here(), alphaOffset, maxPixels, bitmap, error) &&
             applyAlphaPlane(in.here() + alphaOffset, in.remaining() - alphaOffset, bitmap, error);
        break;
    }
    default:
        ok = decodeLossless(data, size, kind == TagDefineBitsLossless2, maxPixels, bitmap, error);
        break;
    }
    if (!ok) {
        warn("bitmap " + std::to_string(id) + " cannot be decoded: " + error);
        return;
    }
    if (!build(sizeof(Bitmap) + kNodeBytes)) return;
    m_Pixels += bitmap.pixels.size();
    m_Movie.bitmaps[id] = std::move(bitmap);
}

// Inflates at most cap bytes; false when the stream is broken before that.
bool inflateCapped(const uint8_t* src, size_t size, size_t cap, std::vector<uint8_t>& out, std::string& error)
{
    // Data that breaks off after some output still returns true, with the reason in error. As
    // error is not cleared here, a caller must pass it empty to tell a partial result from a full
    // one.
    out.clear();
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) {
        error = "zlib cannot start";
        return false;
    }
    z.next_in = const_cast<Bytef*>(src);
    z.avail_in = static_cast<uInt>(std::min<size_t>(size, 0xFFFFFFFFu));
    // Output goes through a 64 KiB chunk, so memory grows with what the stream yields and not with
    // cap. For a cap of 100000 the chunks hold at most 65536 and then 34464 bytes.
    std::vector<uint8_t> chunk(1 << 16);
    int status = Z_OK;
    while (out.size() < cap) {
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(std::min<size_t>(chunk.size(), cap - out.size()));
        status = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk.data(), chunk.data() + (z.next_out - chunk.data()));
        if (status == Z_STREAM_END) break;
        // This also catches input that ends too early: zlib then reports Z_BUF_ERROR, as it can
        // make no progress.
        if (status != Z_OK) break;
    }
    inflateEnd(&z);
    if (status != Z_OK && status != Z_STREAM_END) {
        error = "the compressed data is damaged";
        return !out.empty();
    }
    return true;
}

} // namespace

// Makes the helper available outside, with the same rule: true may come with a partial result and
// a text in error. Reaching cap is not reported as an error.
bool inflateLimited(const uint8_t* src, size_t size, size_t cap, std::vector<uint8_t>& out, std::string& error)
{
    return inflateCapped(src, size, cap, out, error);
}

std::unique_ptr<Movie> parseMovie(const std::vector<uint8_t>& file, const std::string& name, std::string& error,
                                  const Limits& limits)
{
    error.clear();
    if (file.empty()) {
        error = "the file is empty";
        return nullptr;
    }
    if (file.size() < 8) {
        error = "the file is too short for a movie header";
        return nullptr;
    }
    const std::string signature(reinterpret_cast<const char*>(file.data()), 3);
    if (signature == "ZWS") {
        error = "the movie is LZMA-compressed (ZWS), which this player does not read";
        return nullptr;
    }
    if (signature != "FWS" && signature != "CWS") {
        error = "the file is not a movie (no FWS or CWS signature)";
        return nullptr;
    }
    auto movie = std::make_unique<Movie>();
    movie->version = file[3];
    const uint32_t stated = file[4] | (file[5] << 8) | (file[6] << 16) | (static_cast<uint32_t>(file[7]) << 24);
    if (stated < 8) {
        error = "the header states a length of " + std::to_string(stated) + " bytes";
        return nullptr;
    }
    if (stated > limits.maxFileBytes) {
        error = "the header states " + std::to_string(stated) + " bytes, beyond the cap of " +
                std::to_string(limits.maxFileBytes);
        return nullptr;
    }
    std::vector<uint8_t> inflated;
    const uint8_t* body = file.data() + 8;
    size_t bodySize = file.size() - 8;
    Parser parser(*movie, name, limits);
    if (signature == "CWS") {
        std::string zerror;
        // Never more than the header states: a bomb is cut at its stated size.
        if (!inflateCapped(body, bodySize, stated - 8, inflated, zerror)) {
            error = zerror;
            return nullptr;
        }
        if (!zerror.empty()) parser.warn(zerror + "; the readable part is used");
        body = inflated.data();
        bodySize = inflated.size();
    }
    if (bodySize + 8 < stated)
        parser.warn("the file is shorter than its header says (" + std::to_string(bodySize + 8) + " of " +
                    std::to_string(stated) + " bytes)");
    else
        bodySize = stated - 8;

    try {
        SwfReader in(body, bodySize);
        movie->stage = in.rect();
        const uint16_t rate = in.u16();
        movie->frameRate = rate / 256.0;
        movie->headerFrameCount = in.u16();
        const int w = movie->widthPixels(), h = movie->heightPixels();
        if (w <= 0 || h <= 0) {
            error = "the stage is " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
            return nullptr;
        }
        if (w > limits.maxStagePixels || h > limits.maxStagePixels) {
            error = "the stage of " + std::to_string(w) + " x " + std::to_string(h) + " pixels exceeds " +
                    std::to_string(limits.maxStagePixels) + " on a side";
            return nullptr;
        }
        if (movie->frameRate <= 0) {
            parser.warn("the frame rate is 0; 12 frames a second are used");
            movie->frameRate = 12;
        }
        SwfReader tags = in.sub(in.remaining());
        parser.walkTags(tags, movie->root, false);
    } catch (const SwfError& e) {
        error = std::string("the header is damaged: ") + e.what();
        return nullptr;
    }
    if (movie->root.frames.empty()) {
        error = "the movie has no frame to show";
        return nullptr;
    }
    if (movie->headerFrameCount != static_cast<int>(movie->root.frames.size()))
        parser.warn("the header counts " + std::to_string(movie->headerFrameCount) + " frames, the file has " +
                    std::to_string(movie->root.frames.size()));
    parser.finish();
    return movie;
}

// Reads in blocks and stops at the first one that would pass maxBytes; a file of exactly that size
// is accepted. On failure bytes may hold the part already read.
bool readMovieFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, size_t maxBytes)
{
    bytes.clear();
    std::FILE* f = openFile(path);
    if (!f) {
        error = "the file cannot be opened";
        return false;
    }
    uint8_t buffer[1 << 16];
    size_t n;
    bool tooLarge = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (bytes.size() + n > maxBytes) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // fread returns 0 both at the end and on an error, so the stream must be asked, and before
    // fclose ends its life.
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (tooLarge) error = "the file is larger than " + std::to_string(maxBytes) + " bytes";
    else if (failed) error = "the file cannot be read";
    return !tooLarge && !failed;
}

} // namespace flash
