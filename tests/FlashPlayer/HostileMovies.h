#ifndef GLOAMERY_TESTS_HOSTILEMOVIES_H
#define GLOAMERY_TESTS_HOSTILEMOVIES_H

// Movies of a few kilobytes that ask the player for much work or memory,
// one for each way a file can multiply it. Used by the budget tests and the
// movie benchmark. Stages are 320 x 240 pixels.

#include "SwfWriter.h"

#include <cstdint>
#include <vector>

namespace hostile {

using swfw::Bytes;

constexpr int W = 320, H = 240;
constexpr int T = 20;

// Character 1 placed at depths 1..count, one frame.
inline Bytes placedMany(swfw::Tags& t, int count, bool compressed = false)
{
    for (int d = 1; d <= count; ++d) {
        swfw::Place p;
        p.character = 1;
        p.depth = d;
        t.place(p);
    }
    t.showFrame();
    return swfw::movie(t, W, H, 12, 1, compressed);
}

// A shape of `fills` solid fills and `paths` one-edge paths, each path on
// its own fill: every fill walks every path.
inline swfw::Shape manyFillsManyPaths(int fills, int paths)
{
    swfw::Shape s(3);
    for (int i = 0; i < fills; ++i)
        s.fills.push_back(swfw::Fill::solid({static_cast<uint8_t>(i), 0, 255, 255}));
    for (int i = 0; i < paths; ++i) {
        s.style(0, 1 + i % fills, 0);
        const int32_t x = (i % 300) * T, y = (i / 300 % 200) * T;
        s.moveTo(x, y);
        s.lineTo(x + T, y + 2 * T);
    }
    return s;
}

inline Bytes fillsTimesPaths(int fills = 2000, int paths = 4000, int placements = 50)
{
    swfw::Tags t;
    t.shape(1, manyFillsManyPaths(fills, paths));
    return placedMany(t, placements);
}

// `fills` radial gradients, each over the whole stage.
inline Bytes gradientLayers(int fills = 200, int placements = 50)
{
    swfw::Shape s(3);
    const double g = W * T / 32768.0;
    for (int i = 0; i < fills; ++i) {
        s.fills.push_back(swfw::Fill::gradient(0x12, swfw::Matrix::scale(g, g, W * T / 2, H * T / 2),
                                               {{0, {255, 255, 255, 255}}, {128, {255, 0, 0, 255}}, {255, {0, 0, 255, 128}}}));
        s.style(0, 1 + i, 0);
        s.rectangle(0, 0, W * T, H * T);
    }
    swfw::Tags t;
    t.shape(1, s);
    return placedMany(t, placements);
}

// A 40-pixel line along `curves` curves bent far out: 64 pieces and as many
// round joins each.
inline Bytes strokePieces(int curves = 2000, int placements = 50)
{
    swfw::Shape s(3);
    swfw::Line line;
    line.width = 40 * T;
    line.color = {0, 0, 0, 255};
    s.lines.push_back(line);
    s.style(0, 0, 1);
    s.moveTo(0, 0);
    for (int i = 0; i < curves; ++i) {
        const int32_t x = (i % 2) * W * T;
        s.curveTo(W * T / 2, (i % 2 ? -8 : 8) * H * T, x, H * T / 2);
    }
    swfw::Tags t;
    t.shape(1, s);
    return placedMany(t, placements);
}

// Buttons whose hit area is a shape of many fills and paths, under the mouse.
inline Bytes hitTestEdges(int fills = 1000, int paths = 2000, int buttons = 50)
{
    swfw::Tags t;
    swfw::Shape up(3);
    up.fills.push_back(swfw::Fill::solid({0, 255, 0, 255}));
    up.style(0, 1, 0);
    up.rectangle(0, 0, 10 * T, 10 * T);
    t.shape(2, up);
    swfw::Shape hit = manyFillsManyPaths(fills, paths);
    // The last fill holds the point the mouse tests, so that the whole shape is walked.
    hit.style(0, fills, 0);
    hit.rectangle(W * T - 2 * T, H * T - 2 * T, W * T - T, H * T - T);
    t.shape(3, hit);
    t.tag(34, swfw::button2Body(1, {{1, 2, 1, {}}, {8, 3, 2, {}}}));
    return placedMany(t, buttons);
}

// A sprite of two frames of `tags` removals each, placed `instances` times:
// every step of every copy carries them all out.
inline Bytes timelineTags(int tags = 5000, int instances = 2000)
{
    swfw::Tags t;
    swfw::Tags inner;
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < tags; ++i) inner.remove(1000 + i);
        inner.showFrame();
    }
    t.tag(39, swfw::spriteBody(1, 2, inner));
    return placedMany(t, instances);
}

// `layers` clip layers over the whole stage, each inside the one before,
// over a red square at (100, 80)-(200, 160) that all of them clip.
inline Bytes nestedClips(int layers = 19000)
{
    swfw::Tags t;
    swfw::Shape stage(3);
    stage.fills.push_back(swfw::Fill::solid({0, 255, 0, 255}));
    stage.style(0, 1, 0);
    stage.rectangle(0, 0, W * T, H * T);
    t.shape(1, stage);
    swfw::Shape red(3);
    red.fills.push_back(swfw::Fill::solid({255, 0, 0, 255}));
    red.style(0, 1, 0);
    red.rectangle(100 * T, 80 * T, 200 * T, 160 * T);
    t.shape(2, red);
    for (int d = 1; d <= layers; ++d) {
        swfw::Place p;
        p.character = 1;
        p.depth = d;
        p.clipDepth = layers + 1;
        t.place(p);
    }
    swfw::Place p;
    p.character = 2;
    p.depth = layers + 1;
    t.place(p);
    t.showFrame();
    return swfw::movie(t, W, H, 12, 1, true);
}

// A shape of `records` style changes that set nothing between them (six
// bits each), then new styles and a red rectangle; placed once; compressed.
inline Bytes emptyStyleChanges(size_t records)
{
    swfw::Stream s;
    s.u16(1);
    swfw::rect(s, 0, W * T, 0, H * T);
    s.u8(0);  // no fill, no line, no bits for either
    s.u8(0);
    s.ub(0, 4);
    s.ub(0, 4);
    // "fill0 changes" (to 0, in no bits), four records at a time: 000010 000010 000010 000010.
    for (size_t i = 0; i < records / 4; ++i) s.raw({0x08, 0x20, 0x82});
    s.ub(0, 1);
    s.ub(0x10, 5);  // new styles: one red fill
    s.u8(1);
    s.u8(0x00);
    s.rgba({255, 0, 0, 255});
    s.u8(0);
    s.ub(1, 4);
    s.ub(0, 4);
    s.ub(0, 1);
    s.ub(0x05, 5);  // a move to (0, 0), fill1 = 1
    s.ub(1, 5);
    s.sb(0, 1);
    s.sb(0, 1);
    s.ub(1, 1);
    const int32_t steps[4][2] = {{W * T, 0}, {0, H * T}, {-W * T, 0}, {0, -H * T}};
    for (const auto& d : steps) {
        s.ub(1, 1);  // an edge
        s.ub(1, 1);  // straight
        s.ub(15 - 2, 4);
        s.ub(0, 1);  // along one axis
        s.ub(d[0] == 0 ? 1 : 0, 1);
        s.sb(d[0] == 0 ? d[1] : d[0], 15);
    }
    s.ub(0, 6);
    s.align();
    swfw::Tags t;
    t.tag(32, s.bytes, true);
    swfw::Place p;
    p.character = 1;
    t.place(p);
    t.showFrame();
    return swfw::movie(t, W, H, 12, 1, true);
}

// A sprite of `tags` removals placed in the first frame, then `sprites`
// sprites of `frames` empty frames each; compressed.
inline Bytes spriteTags(size_t tags, int sprites = 0, int frames = 0)
{
    swfw::Tags t;
    swfw::Tags inner;
    for (size_t i = 0; i < tags; ++i) inner.remove(1);
    inner.showFrame();
    t.tag(39, swfw::spriteBody(1, 1, inner));
    swfw::Place p;
    p.character = 1;
    t.place(p);
    t.showFrame();
    swfw::Tags empty;
    for (int f = 0; f < frames; ++f) empty.showFrame();
    for (int i = 0; i < sprites; ++i) t.tag(39, swfw::spriteBody(static_cast<uint16_t>(2 + i), frames, empty));
    return swfw::movie(t, W, H, 12, 1, true);
}

// `count` placements of a character that is never defined.
inline Bytes undefinedPlacements(int count)
{
    swfw::Tags t;
    for (int i = 0; i < count; ++i) {
        swfw::Place p;
        p.character = 500;
        p.depth = 1 + i % 1000;
        t.place(p);
    }
    t.showFrame();
    return swfw::movie(t, W, H, 12, 1, true);
}

// The length a movie's header states: its size once inflated.
inline size_t inflatedSize(const Bytes& movie)
{
    return movie[4] | (movie[5] << 8) | (movie[6] << 16) | (static_cast<size_t>(movie[7]) << 24);
}

} // namespace hostile

#endif
