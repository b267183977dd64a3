#ifndef GLOAMERY_SWFMOVIE_H
#define GLOAMERY_SWFMOVIE_H

#include "FlashPlayer/SwfReader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace flash {

// What a movie file may cost at most; beyond these a file is refused or its
// excess is cut, with a log line.
struct Limits {
    size_t maxFileBytes = 64u << 20;          // after decompression
    int maxStagePixels = 8192;                 // each side
    size_t maxSegmentsPerShape = 100000;
    size_t maxSegmentsPerMovie = 2000000;
    size_t maxPathsPerShape = 100000;          // runs of edges with their own styles
    size_t maxRecordsPerShape = 400000;        // edge and style-change records read
    size_t maxPlaceTagsPerMovie = 250000;      // placements and removals, sprites included
    size_t maxParsedBytes = 128u << 20;        // what the parser builds, bitmaps aside
    size_t maxWarnings = 100;                  // lines kept and logged; the rest are counted
    size_t maxBitmapPixels = 4096u * 4096u;    // one bitmap
    size_t maxMoviePixels = 64u << 20;         // all bitmaps together
    int maxFrames = 16000;                     // one timeline
    int maxInstances = 20000;                  // live display objects of a movie
    int maxNesting = 32;                       // sprites and buttons inside each other
    int maxClipNesting = 8;                    // clip layers open at once (a mask a picture's size each)
    size_t maxWorkPerFrame = 12000000;         // units (about half a ns each) of a frame's steps, hit tests, picture
};

struct GradientStop {
    uint8_t ratio = 0;
    Rgba color;
};

struct FillStyle {
    enum Kind { Solid, Linear, Radial, Bitmap };
    Kind kind = Solid;
    Rgba color;
    Matrix matrix;                 // gradient square or bitmap pixels to shape twips
    std::vector<GradientStop> stops;
    int spread = 0;                // 0 pad, 1 reflect, 2 repeat
    double focal = 0;              // focal radial gradients: -1..1 along x
    uint16_t bitmapId = 0;
    bool repeat = false;
    bool smooth = true;
};

struct LineStyle {
    double width = 20;             // twips
    Rgba color;
    bool hasFill = false;
    FillStyle fill;
};

// One edge, straight or a quadratic curve, in twips.
struct Segment {
    float x0, y0, cx, cy, x1, y1;
    bool curve;
};

// A run of edges drawn with the same styles (indexes from 1; 0 = none).
struct Path {
    int fill0 = 0, fill1 = 0, line = 0;
    std::vector<Segment> segments;
};

// Styles and the paths that use them; a new-styles record starts a group
// drawn above the earlier ones.
struct StyleGroup {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    std::vector<Path> paths;
};

struct Shape {
    Rect bounds;
    std::vector<StyleGroup> groups;
    size_t segmentCount = 0;
};

// Premultiplied A8R8G8B8, top row first.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

struct PlaceTag {
    bool remove = false;
    bool move = false;
    bool hasCharacter = false, hasMatrix = false, hasCxform = false, hasRatio = false, hasClip = false;
    int depth = 0;
    uint16_t character = 0;
    Matrix matrix;
    ColorTransform cxform;
    int ratio = 0;
    int clipDepth = 0;
};

struct TimelineFrame {
    std::vector<PlaceTag> tags;
    std::string label;
};

struct Timeline {
    std::vector<TimelineFrame> frames;
};

struct ButtonRecord {
    enum State { Up = 1, Over = 2, Down = 4, Hit = 8 };
    uint8_t states = 0;
    uint16_t character = 0;
    int depth = 0;
    Matrix matrix;
    ColorTransform cxform;
};

struct Button {
    std::vector<ButtonRecord> records;
};

struct Character {
    enum Kind { ShapeKind, SpriteKind, ButtonKind };
    Kind kind = ShapeKind;
    Shape shape;
    Timeline sprite;
    Button button;
};

// A parsed movie: its header, its dictionary and its main timeline. Every
// reference in it points at a character that was defined before it.
struct Movie {
    int version = 0;
    Rect stage;                    // twips
    double frameRate = 12;
    int headerFrameCount = 0;
    Rgba background{255, 255, 255, 255};
    std::map<uint16_t, std::unique_ptr<Character>> characters;
    std::map<uint16_t, Bitmap> bitmaps;
    Timeline root;
    // Tag kinds met and skipped (one log line each).
    std::set<int> skippedKinds;
    // Every tag walked at the top level: kind and body length.
    std::vector<std::pair<int, uint32_t>> tagWalk;
    // What was cut or skipped while reading, one line each.
    std::vector<std::string> warnings;
    // Bytes of what the parser built (shapes, styles, timelines, buttons),
    // bitmap pixels aside: an estimate from the sizes of the parts.
    size_t parsedBytes = 0;

    int widthPixels() const { return (stage.xmax - stage.xmin) / 20; }
    int heightPixels() const { return (stage.ymax - stage.ymin) / 20; }
    const Character* character(uint16_t id) const;
    const Bitmap* bitmap(uint16_t id) const;
};

// Parses a whole file. Null, with the reason in error, when the file is
// refused; warnings (cut parts, skipped tags) go to the log handler under
// the given name.
std::unique_ptr<Movie> parseMovie(const std::vector<uint8_t>& file, const std::string& name, std::string& error,
                                  const Limits& limits = Limits());

// Reads a file through the registered opener; false with the reason when it
// cannot be read or exceeds maxBytes.
bool readMovieFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
                   size_t maxBytes);

} // namespace flash

#endif
