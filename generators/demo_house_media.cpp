// Paints the rest of the demo's house: the menu's buttons and options popup,
// the hall, the library and its hidden objects, the study's drawer and the
// moonlit garden: demo_house_media OUTPUT_FOLDER writes under OUTPUT_FOLDER/GRAPH.
#include "Lettering.h"

#include <cctype>
#include <cstdio>
#include <memory>

namespace {

using namespace painting;

// Draws each picture in code and writes it as a PNG or JPEG file. A drawing function makes a
// Picture and fills shapes on it in painter's order, so a later fill covers an earlier one. A
// shape is a Distance, a function of x and y that is below zero inside, which cut, within and join
// combine; taking a constant from it grows it by that many pixels. A second function or helper
// gives the colour at each point. Coordinates are pixels with y running down. The finished
// pictures go back to main, which names and saves them between starting and stopping FreeImage.
const Colour kGold = rgb(0xd8b25a), kPaleGold = rgb(0xffe9a8), kBrass = rgb(0xb8902e);
const Colour kInk = rgb(0x1e1226), kParchment = rgb(0xecdfbe);

// ---------------------------------------------------------------------------
// The menu and its options popup.

// A wooden plate with a gilt border and a gold label; lighter and haloed
// while the mouse is over it.
Picture button(int w, int h, const std::string& label, bool hover)
{
    // Both states have the same size and the plate keeps the same 4 pixel margin, so swapping one
    // picture for the other does not make the button jump. The halo lives in that margin.
    Picture p(w, h);
    float W = float(w), H = float(h);
    if (hover) p.fill(box(0, 0, W, H, H / 2), [=](float x, float y) {
        // The sign is turned, so d is positive inside the plate and falls below zero outside it.
        // The strength is full at the plate's edge, half at 2 pixels out (1 - 2/4) and zero at 4
        // pixels, where the picture ends.
        float d = -box(4, 4, W - 4, H - 4, H / 2 - 4)(x, y);
        return Colour{1, 0.85f, 0.45f, 0.45f * std::min(1.0f, std::max(0.0f, 1 + d / 4))};
    });
    p.fill(box(4, 4, W - 4, H - 4, H / 2 - 4), solid(kInk));
    p.fill(box(6, 6, W - 6, H - 6, H / 2 - 6), wood(hover ? rgb(0x6b3f22) : rgb(0x4a2814), 1.2f));
    p.fill(cut(box(9, 9, W - 9, H - 9, H / 2 - 9), box(11, 11, W - 11, H - 11, H / 2 - 11)), solid(hover ? kPaleGold : kGold));
    // The label's height follows the plate's: at H = 56 the letters are 21.28 high and start at y
    // 17.36, which leaves equal space above and below.
    float size = H * 0.38f;
    letter(p, label, W / 2, (H - size) / 2, size, hover ? kPaleGold : kGold, 0.6f);
    return p;
}

// The options popup, 520 x 380: the sliders' tracks run under knob centres
// 111 .. 421 (knobs 32 wide at x 95 .. 405) at y 136 and 236.
Picture optionsPanel()
{
    // The size and the insets are those that panel() gives for 520 x 380, written out as numbers.
    // A change to the frame here has to be made there too if the popups are to go on matching.
    Picture p(520, 380);
    p.fill(box(0, 0, 520, 380, 22), solid(kInk));
    p.fill(box(4, 4, 516, 376, 19), wood(rgb(0x4f2d15), 0.9f));
    p.fill(box(18, 18, 502, 362, 12), [](float x, float y) {
        return shade(lerp(kParchment, rgb(0xd2c096), y / 380), 0.92f + 0.08f * fbm(x * 0.05f, y * 0.05f));
    });
    p.fill(cut(box(26, 26, 494, 354, 9), box(28, 28, 492, 352, 8)), solid(rgb(0x8a6a2a, 0.8f)));
    letter(p, "OPTIONS", 260, 40, 30, rgb(0x4a2814), 0);
    for (auto row : {std::make_pair(std::string("MUSIC"), 136.0f), std::make_pair(std::string("SOUND"), 236.0f)}) {
        // The lettering is placed by its centre, so half the word's width is added to 111 to make
        // its left edge start in line with the lowest knob position.
        letter(p, row.first, 111 + float(stroketext::width(row.first, 16)) / 2, row.second - 44, 16, rgb(0x4a2814), 0);
        // The groove runs 8 pixels past the first and last knob centres, 103 to 429, so the knob
        // still sits over the track at both ends.
        p.fill(box(103, row.second - 5, 429, row.second + 5, 5), solid(rgb(0x2a1a10)));
        p.fill(box(106, row.second - 2, 426, row.second + 1, 2), vertical(rgb(0x6b4428), rgb(0x3b2213), row.second - 2, row.second + 1));
        for (int i = 0; i <= 4; ++i) {
            // Five ticks split the travel of 310 pixels into quarters: 111, 188.5, 266, 343.5 and
            // 421. If the range of the knob changes, 111 and 77.5 change with it.
            float tx = 111 + i * 77.5f;
            p.fill(box(tx - 1, row.second + 10, tx + 1, row.second + 18), solid(rgb(0x4a2814, 0.7f)));
        }
    }
    return p;
}

// A parchment panel with a wooden frame and a heading, the shape of the
// options popup, for the profile screens.
Picture panel(int w, int h, const std::string& heading)
{
    // The insets are fixed and only the far edges move with w and h, so the frame has the same
    // thickness at each size. The heading takes the rows from 40 to about 70, and a caller's own
    // drawing should start below that.
    Picture p(w, h);
    float W = float(w), H = float(h);
    p.fill(box(0, 0, W, H, 22), solid(kInk));
    p.fill(box(4, 4, W - 4, H - 4, 19), wood(rgb(0x4f2d15), 0.9f));
    // H is copied into the paint because the parchment's gradient is stretched over the height of
    // this panel, whatever it is.
    p.fill(box(18, 18, W - 18, H - 18, 12), [H](float x, float y) {
        return shade(lerp(kParchment, rgb(0xd2c096), y / H), 0.92f + 0.08f * fbm(x * 0.05f, y * 0.05f));
    });
    p.fill(cut(box(26, 26, W - 26, H - 26, 9), box(28, 28, W - 28, H - 28, 8)), solid(rgb(0x8a6a2a, 0.8f)));
    letter(p, heading, W / 2, 40, 30, rgb(0x4a2814), 0);
    return p;
}

// The list of players, 600 x 610: five plates of 300 x 44 at x 150 and
// y 95 + 60 i, where the game writes the names.
Picture playersPanel()
{
    // Counting from 1 puts the plates at y 155, 215, 275, 335 and 395, with 16 pixels between
    // them. The last ends at 439 and the parchment below it stays bare. The glow from plateGlow()
    // and the marker from playerMarker() are made 44 high to match, so the three have to change
    // together.
    Picture p = panel(600, 610, "PLAYERS");
    for (int i = 1; i <= 5; ++i) {
        float y = 95.0f + 60 * i;
        p.fill(box(150, y, 450, y + 44, 8), solid(rgb(0x8a6a2a, 0.5f)));
        p.fill(box(152, y + 2, 448, y + 42, 7), solid(rgb(0xf4ead0)));
    }
    return p;
}

// The name entry, 600 x 300: the field where the game writes the name.
Picture createPanel()
{
    // The field is two boxes, the inner one 3 pixels smaller on each side, so the dark one shows
    // as a border. Its pale middle runs from 153 to 447 and from 108 to 152, which is the room a
    // name has.
    Picture p = panel(600, 300, "NEW PLAYER");
    letter(p, "TYPE YOUR NAME", 300, 82, 14, rgb(0x4a2814), 0);
    p.fill(box(150, 105, 450, 155, 8), solid(rgb(0x4a2814)));
    p.fill(box(153, 108, 447, 152, 6), solid(rgb(0xfaf3de)));
    return p;
}

// The hint times are painted into the picture as plain lettering. If the game's times change,
// these lines have to change as well and the picture has to be made again.
Picture difficultyPanel()
{
    Picture p = panel(600, 300, "DIFFICULTY");
    letter(p, "RELAXED GIVES A HINT EVERY MINUTE", 300, 100, 14, rgb(0x4a2814), 0);
    letter(p, "AND A GLOW ON WHAT MATTERS", 300, 124, 14, rgb(0x4a2814), 0);
    letter(p, "SEASONED GIVES ONE EVERY THREE MINUTES", 300, 160, 14, rgb(0x4a2814), 0);
    return p;
}

// The selection marker beside a plate: a gilt pointer, 40 x 44.
Picture playerMarker()
{
    // Three half planes make the triangle: two slanting edges that meet at the tip (36, 22) and a
    // straight back at x 8. The factors 0.5 and 0.86 form a direction of nearly unit length, so
    // the result is close to a true distance in pixels.
    Picture p(40, 44);
    Distance arrow = [](float x, float y) {
        float d1 = (x - 36) * 0.5f + (y - 22) * 0.86f, d2 = (x - 36) * 0.5f - (y - 22) * 0.86f;
        return std::max(std::max(d1, d2), 8 - x);
    };
    // Growing the arrow by 2 moves its tip from x 36 to x 40, since the slanting edges advance
    // only half a pixel per pixel of x. That is exactly the picture's right edge, so a thicker
    // outline would be cut off.
    p.fill([arrow](float x, float y) { return arrow(x, y) - 2; }, solid(kInk));
    p.fill(arrow, vertical(kPaleGold, kGold, 4, 40));
    return p;
}

// A plate's glow while the mouse is over it.
Picture plateGlow()
{
    // The size and the corner radius of 8 are those of the plates in playersPanel(), so the tint
    // covers a plate without spilling over its corners.
    Picture p(300, 44);
    p.fill(box(0, 0, 300, 44, 8), solid(Colour{1, 0.85f, 0.45f, 0.35f}));
    return p;
}

// The picture is 32 wide because the options panel counts on knobs whose centre is 16 from their
// left edge. Both states share the same outline, so the knob does not shift under the mouse.
Picture sliderKnob(bool hover)
{
    Picture p(32, 44);
    p.fill(ellipse(16, 40, 12, 3), solid(rgb(0x000000, 0.3f)));
    p.fill(box(4, 2, 28, 40, 8), solid(kInk));
    p.fill(box(6, 4, 26, 38, 6), [hover](float x, float) {
        // One sine over the width makes the knob look round: it is brightest near x 8 (0.8 + 0.35)
        // and darkest near x 24 (0.8 - 0.35), as if lit from the left.
        return shade(hover ? kPaleGold : kBrass, 0.8f + 0.35f * std::sin(x * 0.2f));
    });
    for (float y : {15.0f, 21.0f, 27.0f}) p.fill(box(10, y, 22, y + 2), solid(rgb(0x5a4012, 0.8f)));
    return p;
}

// Only the colours differ between the two states; the disc and the cross keep their shape.
Picture closeButton(bool hover)
{
    Picture p(40, 40);
    p.fill(ellipse(20, 20, 18, 18), solid(kInk));
    p.fill(ellipse(20, 20, 16, 16), solid(hover ? rgb(0x9a2a2c) : rgb(0x6e1a1f)));
    Distance cross = [](float x, float y) {
        // a and b are the distances to the two diagonals through the centre; 1.414 is the root of
        // two, which turns the sums into pixels. Taking the smaller joins both strokes, each 4.4
        // thick, and the larger of that and along trims them to a square reaching 7 from the
        // centre.
        float a = std::fabs((x - 20) - (y - 20)) / 1.414f, b = std::fabs((x - 20) + (y - 20)) / 1.414f;
        float along = std::max(std::fabs(x - 20), std::fabs(y - 20)) - 7;
        return std::max(std::min(a, b) - 2.2f, along);
    };
    p.fill(cross, solid(hover ? kPaleGold : kGold));
    return p;
}

// The arrow that leads back to the hall: a gilt arrow curving down and left.
Picture navBack(bool hover)
{
    Picture p(80, 60);
    if (hover) p.glow(40, 30, 40, Colour{1, 0.85f, 0.5f, 0.6f});
    // A ring of radius 24 around (44, 40), 10 pixels thick. The fabs folds inside and outside
    // together, so the distance counts from the ring's middle line.
    Distance arc = [](float x, float y) { return std::fabs(std::hypot(x - 44, y - 40) - 24) - 5; };
    Distance head = [](float x, float y) {
        // A triangle pointing down at (20, 56).
        float d1 = (x - 20) * 0.8f + (y - 56) * 0.6f, d2 = -(x - 20) * 0.8f + (y - 56) * 0.6f;
        return std::max(std::max(d1, d2), 36 - y);
    };
    // The box keeps only the upper half of the ring, whose left end comes down at x 20, straight
    // above the tip. The head starts at y 36 and the ring stops at y 40, so the 4 shared rows
    // leave no seam. With its outline the tip reaches about y 59.3, just inside the height of 60.
    Distance arrow = join(within(arc, box(10, 0, 80, 40)), head);
    p.fill([arrow](float x, float y) { return arrow(x, y) - 2; }, solid(kInk));
    p.fill(arrow, vertical(hover ? kPaleGold : kGold, shade(kGold, 0.75f), 10, 56));
    return p;
}

// ---------------------------------------------------------------------------
// The hall.

// A panelled door with a brass knob and a name plate.
void door(Picture& p, float x0, float y0, float x1, float y1, const std::string& plate)
{
    // The frame reaches 14 pixels past the door on the left, top and right but not at the bottom,
    // because the door stands on the floor line y1.
    p.fill(box(x0 - 14, y0 - 14, x1 + 14, y1, 3), wood(rgb(0x2e1a0b), 1.0f));
    p.fill(box(x0, y0, x1, y1), wood(rgb(0x5c3417), 0.9f));
    float w = x1 - x0;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            // Two columns share the width left between 14 pixel margins, and each gives up 6
            // pixels at the middle. For the door at 100 to 250 the panels span 114 to 169 and 181
            // to 236, with a 12 pixel post between.
            float px0 = x0 + 14 + c * (w - 28) / 2 + (c ? 6 : 0), px1 = x0 + 14 + (c + 1) * (w - 28) / 2 - (c ? 0 : 6);
            // The upper panels have a fixed place under the name plate, while the lower ones
            // stretch down to 24 above the floor. A door therefore has to be more than 174 high
            // for the lower row to exist.
            float py0 = r ? y0 + 150 : y0 + 60, py1 = r ? y1 - 24 : y0 + 130;
            p.fill(box(px0, py0, px1, py1, 3), solid(rgb(0x25130a, 0.6f)));
            p.fill(box(px0 + 3, py0 + 3, px1 - 3, py1 - 3, 2), wood(rgb(0x6b3f1d), 1.1f));
        }
    p.fill(ellipse(x1 - 18, (y0 + y1) / 2 + 10, 7, 7), vertical(kPaleGold, kBrass, (y0 + y1) / 2, (y0 + y1) / 2 + 20));
    float cx = (x0 + x1) / 2;
    p.fill(box(cx - 44, y0 + 18, cx + 44, y0 + 44, 3), vertical(kPaleGold, kBrass, y0 + 18, y0 + 44));
    letter(p, plate, cx, y0 + 25, 12, rgb(0x3a2410), 0);
}

// The arched garden doors: small panes of night glass in white frames.
Distance gardenArch(float x0, float y0, float x1, float y1)
{
    // A box with a half circle on top: r is half the width, so the curve's peak is at y0 and its
    // sides run smoothly into the box. The height has to be at least r. For the hall's doors, 402
    // to 622, r is 110 and the curve's centre is at y 290.
    float cx = (x0 + x1) / 2, r = (x1 - x0) / 2;
    return join(box(x0, y0 + r, x1, y1), ellipse(cx, y0 + r, r, r));
}

// The order runs from back to front: wall, wainscot, floor and runner, then the doors and lights.
// The vignette comes last so that it darkens the finished scene as a whole. The glow pictures and
// the open garden doors repeat the sizes of the doors painted here, so moving an edge means
// changing those too.
Picture hall()
{
    Picture p(1024, 768, rgb(0x000000));
    // Damask wallpaper above a wainscot.
    p.fill(box(0, 0, 1024, 440), [](float x, float y) {
        Colour base = lerp(rgb(0x3a1418), rgb(0x55222a), y / 440);
        // The motif repeats every 64 by 80 pixels, and u and v count from the middle of a cell.
        // Adding 1000 only shifts the pattern: middles fall at x 56, 120, 184 and at y 0, 80, 160.
        // The diamond fades to nothing at 20 across or 28 down.
        float u = std::fmod(x + 1000, 64.0f) - 32, v = std::fmod(y + 1000, 80.0f) - 40;
        float motif = std::max(0.0f, 1 - (std::fabs(u) / 20 + std::fabs(v) / 28));
        return shade(base, 0.86f + 0.18f * motif + 0.06f * fbm(x * 0.04f, y * 0.04f));
    });
    p.fill(box(0, 430, 1024, 560), wood(rgb(0x3b2213), 1.0f));
    for (int i = 0; i < 8; ++i) {
        float x0 = 10 + i * 128.0f;
        p.fill(cut(box(x0, 450, x0 + 110, 540, 3), box(x0 + 4, 454, x0 + 106, 536, 2)), solid(rgb(0x1e0f06, 0.7f)));
    }
    // The rail hides the join, since the wallpaper ends at 440 and the wainscot starts at 430.
    p.fill(box(0, 424, 1024, 436), solid(rgb(0x6b4428)));
    p.fill(box(0, 0, 1024, 26), wood(rgb(0x2e1a0b), 0.8f));
    // A checkered marble floor running back to the garden doors.
    p.fill(box(0, 560, 1024, 768), [](float x, float y) {
        // Perspective by division, with the horizon at y 330. A tile is 70 / t wide: about 62
        // pixels at the back (y 560, t 1.13) and 118 at the front (y 768, t 0.59). The floor has
        // to begin well below 330, because t grows without limit there.
        float t = 260 / (y - 330);
        float u = (x - 512) * t / 70, v = t * 9;
        // The floor function matters left of x 512, where u is negative: cutting off the fraction
        // instead would give the tiles on both sides of the middle the same number and merge them
        // into one wide tile.
        int tile = (int(std::floor(u)) + int(std::floor(v))) & 1;
        float vein = fbm(x * 0.03f + y * 0.01f, y * 0.05f);
        Colour c = tile ? lerp(rgb(0xd8cdb4), rgb(0xbfb095), vein) : lerp(rgb(0x2a2420), rgb(0x3a322b), vein);
        return shade(c, 0.45f + 0.55f * (y - 560) / 208);
    });
    p.fill(box(0, 556, 1024, 566), solid(rgb(0x140a04, 0.7f)));
    // The runner from the garden doors toward the viewer.
    Distance runner = [](float x, float y) {
        float half = 62 + (y - 560) * 0.34f;
        // The lower limit of 800 lies below the picture, so the runner leaves the view without
        // showing an end.
        return std::max(std::fabs(x - 512) - half, std::max(560 - y, y - 800));
    };
    p.fill(runner, [](float x, float y) {
        // The same width formula as in the shape above: 62 each way at the back, about 133 at the
        // front. If the two come apart, the gold band of 10 pixels is no longer even along the
        // edges.
        float half = 62 + (y - 560) * 0.34f, edge = half - std::fabs(x - 512);
        Colour c = lerp(rgb(0x5e1418), rgb(0x7e2226), fbm(x * 0.08f, y * 0.08f));
        return edge < 10 ? rgb(0xc59a4a) : c;
    });
    // Doors to the study (left) and the library (right).
    door(p, 100, 250, 250, 560, "STUDY");
    door(p, 774, 250, 924, 560, "LIBRARY");
    // The garden doors: stone surround, night glass, white mullions.
    Distance arch = gardenArch(402, 180, 622, 560);
    p.fill(gardenArch(386, 164, 638, 560), vertical(rgb(0x8f8577), rgb(0x5e574d), 164, 560));
    p.fill(arch, [](float x, float y) {
        Colour sky = lerp(rgb(0x10183a), rgb(0x2e3a66), (y - 180) / 380);
        float moon = std::exp(-std::hypot(x - 560, y - 250) / 40);
        sky = lerp(sky, rgb(0xe8e0c0), moon * 0.6f);
        if (y > 470 - 18 * std::sin(x * 0.05f)) sky = rgb(0x0a1410);
        return sky;
    });
    Colour frame = rgb(0xe6e0d2);
    // The bars are drawn as plain rectangles and clipped to the arch, or their ends would stick
    // out past the curve onto the stone. They leave panes 45 to 47 pixels wide.
    p.fill(within(box(508, 180, 516, 560), arch), solid(frame));
    for (float x : {458.0f, 566.0f}) p.fill(within(box(x - 3, 180, x + 3, 560), arch), solid(frame));
    for (float y : {290.0f, 380.0f, 470.0f}) p.fill(within(box(402, y - 3, 622, y + 3), arch), solid(frame));
    // Both arches end at y 560, so the white rim of 8 pixels runs up the sides and over the top
    // but not along the floor. It is painted after the bars and covers their ends.
    p.fill(cut(gardenArch(402, 180, 622, 560), gardenArch(410, 188, 614, 560)), solid(frame));
    // Wall sconces with candles between the doors.
    for (float sx : {320.0f, 704.0f}) {
        p.fill(box(sx - 4, 300, sx + 4, 340), solid(kBrass));
        p.fill(ellipse(sx, 300, 16, 5), solid(kBrass));
        p.fill(box(sx - 5, 262, sx + 5, 298, 2), solid(rgb(0xefe6cf)));
        p.fill(ellipse(sx, 252, 4, 9), solid(rgb(0xffd27a)));
        p.glow(sx, 252, 120, Colour{1.0f, 0.7f, 0.35f, 0.45f});
    }
    // The chandelier.
    p.fill(box(510, 26, 514, 70), solid(kBrass));
    p.fill(cut(ellipse(512, 96, 90, 18), ellipse(512, 92, 84, 13)), solid(kBrass));
    for (int i = 0; i < 5; ++i) {
        // The two outer candles stand 4 pixels lower, so the row bends with the ring.
        float cx = 432 + i * 40.0f, cy = 86 + (i == 0 || i == 4 ? 4 : 0);
        p.fill(box(cx - 4, cy - 20, cx + 4, cy), solid(rgb(0xefe6cf)));
        p.fill(ellipse(cx, cy - 27, 3.5f, 7), solid(rgb(0xffd27a)));
    }
    p.glow(512, 70, 260, Colour{1.0f, 0.75f, 0.4f, 0.35f});
    p.vignette(0.5f);
    return p;
}

// The garden doors standing open: the path, the hedges and the moon.
Picture gardenDoorsOpen()
{
    // The size is that of the arch in hall(), 402 to 622 by 180 to 560, so the picture covers the
    // closed doors exactly when laid with its corner at (402, 180).
    Picture p(220, 380);
    Distance arch = gardenArch(0, 0, 220, 380);
    p.fill(arch, [](float x, float y) {
        Colour sky = lerp(rgb(0x0e1538), rgb(0x2e3c6a), y / 300);
        float moon = std::hypot(x - 150, y - 86);
        sky = lerp(sky, rgb(0xc8d0f0), 0.35f * std::exp(-moon / 50));
        // The whole pixel position goes into the hash, so a star fills one pixel. Stars come
        // before the moon's disc, the hedge and the path, and each of those then covers the stars
        // that fall behind it.
        if (hash(int(x) + 7, int(y)) > 0.996f) sky = lerp(sky, rgb(0xfff8e0), 0.7f);
        if (moon < 15) sky = lerp(rgb(0xfffbe8), rgb(0xe8dcb0), moon / 15);
        // The hedge's top wavers between y 242 and 282, so it starts before the sky's gradient
        // runs out at y 300.
        float hedge = 262 - 14 * std::sin(x * 0.07f) - 6 * std::sin(x * 0.23f);
        if (y > hedge) sky = shade(lerp(rgb(0x10261a), rgb(0x1e3a22), fbm(x * 0.1f, y * 0.1f)), 0.6f + 0.4f * (y - 250) / 130);
        // The path is a wedge with its point at (110, 262), widening by 0.55 on each side per row
        // to about 65 at the bottom. Being set after the hedge, it cuts through it.
        float path = std::fabs(x - 110) - (y - 262) * 0.55f;
        if (y > 262 && path < 0) sky = lerp(rgb(0x4a4a52), rgb(0x7a766c), (y - 262) / 118);
        return sky;
    });
    // The two door leaves folded back against the jambs.
    for (float x : {0.0f, 204.0f}) p.fill(within(box(x, 0, x + 16, 380), arch), solid(rgb(0xe6e0d2)));
    return p;
}

// ---------------------------------------------------------------------------
// The library.

// Rows of book spines filling a compartment, leaving gaps where asked.
void books(Picture& p, float x0, float y0, float x1, float y1, int seed, float gapX0 = 0, float gapX1 = 0)
{
    const int colours[] = {0x5b1f1f, 0x2a4b3c, 0x7c5a1c, 0x3a3f6b, 0x4b2a4f, 0x2f4f5f, 0x6b3a1a, 0x1f3a2a};
    float x = x0 + 2;
    for (int i = 0; x < x1 - 8; ++i) {
        // Width and height come from the book's number and the seed, so a shelf looks the same
        // whenever it is drawn with the same seed. For a hash from 0 to 1 a book is 10 to 18 wide
        // and fills 70 to 98 percent of the compartment's height.
        float w = 10 + 8 * hash(i, seed), h = (y1 - y0) * (0.7f + 0.28f * hash(i, seed + 1));
        if (x + w > x1 - 2) break;
        // A book that would touch the gap is dropped and the row goes on at the gap's far edge.
        // There x is no longer below gapX1, so the test cannot catch twice and the loop moves on.
        // The default of 0 and 0 fails the first condition and means no gap.
        if (gapX1 > gapX0 && x + w > gapX0 && x < gapX1) {
            x = gapX1;
            continue;
        }
        // The remainder keeps the index within the eight colours even if the hash comes out as
        // exactly 1.
        Colour c = rgb(colours[int(hash(i, seed + 2) * 8) % 8]);
        p.fill(box(x, y1 - h, x + w, y1, 1.5f), [c](float xx, float) { return shade(c, 0.75f + 0.3f * std::sin(xx * 0.4f)); });
        p.fill(box(x, y1 - h + 8, x + w, y1 - h + 11), solid(rgb(0xc9a046, 0.75f)));
        x += w + 1;
    }
}

// The gap's edges are given in the picture's coordinates, not counted from the case. gapShelf
// counts from 0 at the top and is compared with a whole number, so a value other than 0 to 4
// leaves all five shelves full.
void bookcase(Picture& p, float x0, float x1, int seed, float gapShelf, float gapX0, float gapX1)
{
    p.fill(box(x0, 50, x1, 610), wood(rgb(0x3f2211), 1.0f));
    for (int s = 0; s < 5; ++s) {
        // Shelves start at 66, 174, 282, 390 and 498. Each has 96 pixels of space and a 12 pixel
        // board below it, and the last board ends at 606, just inside the case's foot at 610.
        float top = 66 + s * 108.0f, bottom = top + 96;
        p.fill(box(x0 + 14, top, x1 - 14, bottom), vertical(rgb(0x150b05), rgb(0x28170b), top, bottom));
        if (s == gapShelf)
            books(p, x0 + 14, top + 10, x1 - 14, bottom, seed + s * 7, gapX0, gapX1);
        else
            books(p, x0 + 14, top + 10, x1 - 14, bottom, seed + s * 7);
        p.fill(box(x0 + 8, bottom, x1 - 8, bottom + 12), wood(rgb(0x6e4424), 1.4f));
    }
    p.fill(box(x0 - 6, 40, x1 + 6, 56, 2), wood(rgb(0x7a4e2d), 1.0f));
}

// The hidden objects are pictures of their own and are not painted into this room; it only leaves
// places for them, such as the gaps in the bookcases. A change to the shelves therefore has to
// keep those places clear.
Picture library()
{
    Picture p(1024, 768, rgb(0x000000));
    p.fill(box(0, 0, 1024, 600), [](float x, float y) {
        Colour base = lerp(rgb(0x16282c), rgb(0x24403c), y / 600);
        return shade(base, 0.9f + 0.1f * fbm(x * 0.03f, y * 0.03f) + 0.04f * std::sin(x * 0.3f));
    });
    // Floor and rug.
    p.fill(box(0, 600, 1024, 768), [](float x, float y) {
        // The seven planks are 24 high. The plank's number picks its tone and slides its grain
        // sideways by up to 300 pixels; without that the grain would run on from plank to plank.
        // The top 1.5 pixels of each are darkened as the seam.
        int plank = int((y - 600) / 24);
        Colour c = wood(lerp(rgb(0x4a2b14), rgb(0x5e3719), hash(plank, 5)), 0.8f)(x + hash(plank, 9) * 300, y);
        if (std::fmod(y - 600, 24.0f) < 1.5f) c = shade(c, 0.55f);
        return c;
    });
    p.fill(ellipse(512, 700, 330, 56), solid(rgb(0x000000, 0.3f)));
    p.fill(ellipse(512, 694, 326, 52), [](float x, float y) {
        float pattern = 0.5f + 0.5f * std::sin(x * 0.09f) * std::cos(y * 0.25f);
        return lerp(rgb(0x1f3a4a), rgb(0x2f5a66), pattern * 0.6f + 0.4f * fbm(x * 0.1f, y * 0.1f));
    });
    p.fill(cut(ellipse(512, 694, 326, 52), ellipse(512, 694, 306, 42)), solid(rgb(0xc59a4a, 0.8f)));
    // Bookcases to both sides; a gap on the left's second shelf (the watch)
    // and on the right's first (the candle).
    bookcase(p, 0, 300, 11, 1, 160, 236);
    bookcase(p, 724, 1024, 23, 0, 786, 846);
    // The fireplace between them, with the mantel shelf at y 330.
    p.fill(box(380, 330, 644, 610), vertical(rgb(0x7a7266), rgb(0x4e483f), 330, 610));
    p.fill(box(430, 400, 594, 610), solid(rgb(0x0c0806)));
    p.fill(ellipse(512, 400, 82, 40), solid(rgb(0x0c0806)));
    p.fill(ellipse(512, 596, 70, 14), solid(rgb(0x2a1a10)));
    // Logs, and flames tapering upward from them.
    p.fill(box(456, 584, 568, 596, 5), wood(rgb(0x3a2010), 1.5f));
    for (int i = 0; i < 5; ++i) {
        // The tips stand at different heights between 520 and 542, and the middle flame is lifted
        // by another 18.
        float fx = 468 + i * 22.0f, top = 520 + 22 * hash(i, 51) + (i == 2 ? -18 : 0);
        Distance flame = [fx, top](float x, float y) {
            // t runs from 0 at the tip to 1 at the logs. It has to be clamped, because above the
            // tip it would be negative and the square root below would fail. The half width grows
            // from 0 through about 7 at a quarter of the way to 10.4 at the foot.
            float t = std::min(std::max((y - top) / (586 - top), 0.0f), 1.0f);
            float half = 13 * std::sqrt(t) * (1.2f - 0.4f * t);
            return std::max(std::fabs(x - fx - 3 * std::sin(t * 4)) - half, std::max(top - y, y - 588));
        };
        p.fill(flame, vertical(rgb(0xffe9a0, 0.9f), rgb(0xe0561a), top, 588));
    }
    p.glow(512, 570, 220, Colour{1.0f, 0.55f, 0.2f, 0.5f});
    p.fill(box(366, 330, 658, 346, 2), wood(rgb(0x5c3417), 1.0f));
    // A round window above the mantel with the night outside.
    p.fill(ellipse(512, 200, 86, 86), wood(rgb(0x3b2213), 1.0f));
    p.fill(ellipse(512, 200, 74, 74), vertical(rgb(0x0c1330), rgb(0x2a2f5a), 126, 274));
    for (int i = 0; i < 24; ++i) {
        float sx = 450 + hash(i, 31) * 124, sy = 140 + hash(i, 32) * 120;
        // The random places fill a rectangle whose corners lie outside the round pane, so those
        // are skipped and fewer than 24 stars may appear. The limit of 70 keeps a star of radius 1
        // clear of the frame, which begins at 74.
        if (std::hypot(sx - 512, sy - 200) < 70) p.fill(ellipse(sx, sy, 1, 1), solid(rgb(0xf5f0d8, 0.8f)));
    }
    p.fill(box(508, 126, 516, 274), solid(rgb(0x3b2213)));
    p.fill(box(438, 196, 586, 204), solid(rgb(0x3b2213)));
    // The reading table at the front right.
    p.fill(box(730, 620, 748, 768), wood(rgb(0x41240f), 1.0f));
    p.fill(box(930, 620, 948, 768), wood(rgb(0x41240f), 1.0f));
    p.fill(ellipse(840, 612, 140, 26), wood(rgb(0x5c3417), 1.0f));
    // Both ellipses touch at the top, y 586, while the lower edges are 8 apart. What remains is a
    // dark crescent, thickest at the front, that gives the table top its edge.
    p.fill(cut(ellipse(840, 612, 140, 26), ellipse(840, 608, 136, 22)), solid(rgb(0x2e1a0b, 0.8f)));
    p.vignette(0.5f);
    return p;
}

// The six objects to find.
Picture brassKey()
{
    Picture p(56, 24);
    // The ring's middle is cut out rather than painted over, so the scene shows through the hole.
    // The shaft starts at x 19, inside the ring, to leave no gap between them.
    p.fill(cut(ellipse(11, 12, 10, 10), ellipse(11, 12, 5, 5)), vertical(kPaleGold, kBrass, 2, 22));
    p.fill(box(19, 10, 54, 14, 1), solid(kBrass));
    p.fill(box(42, 14, 46, 21), solid(kBrass));
    p.fill(box(49, 14, 53, 19), solid(kBrass));
    return p;
}

Picture magnifier()
{
    Picture p(64, 64);
    // The wooden handle, a capsule running down to the right from the rim.
    Distance handle = [](float x, float y) {
        // t finds the nearest point on the line from (40, 40) to (59, 59), and the clamp gives
        // round ends. For the point (50, 48), t is 9/19, the nearest point is (49, 49) and the
        // distance is 1.4 - 4.5 = -3.1, so it lies inside the handle.
        float t = std::min(std::max(((x - 40) + (y - 40)) / 2 / 19.0f, 0.0f), 1.0f);
        return std::hypot(x - (40 + 19 * t), y - (40 + 19 * t)) - 4.5f;
    };
    p.fill([handle](float x, float y) { return handle(x, y) - 1.2f; }, solid(kInk));
    p.fill(handle, vertical(rgb(0x7a4a24), rgb(0x4a2812), 40, 62));
    // Painted after the handle, the rim hides the handle's upper end, which begins inside the
    // disc.
    p.fill(ellipse(26, 26, 22, 22), solid(kBrass));
    p.fill(ellipse(26, 26, 18, 18), [](float x, float y) {
        return lerp(rgb(0xd8ecf4, 0.55f), rgb(0x8fb4c8, 0.35f), std::hypot(x - 20, y - 20) / 20);
    });
    p.fill(ellipse(19, 19, 5, 3), solid(rgb(0xffffff, 0.6f)));
    return p;
}

Picture pocketWatch()
{
    Picture p(44, 56);
    p.fill(cut(ellipse(22, 7, 5, 5), ellipse(22, 7, 2.5f, 2.5f)), solid(kBrass));
    p.fill(ellipse(22, 34, 20, 20), vertical(kPaleGold, kBrass, 14, 54));
    p.fill(ellipse(22, 34, 16, 16), solid(rgb(0xf4ecd8)));
    for (int i = 0; i < 12; ++i) {
        // Twelve marks, 30 degrees apart, 13 pixels from the dial's centre at (22, 34). The two
        // hands drawn below point up and right, so the watch shows three o'clock.
        float a = i * 3.14159f / 6;
        float tx = 22 + 13 * std::cos(a), ty = 34 + 13 * std::sin(a);
        p.fill(ellipse(tx, ty, 1, 1), solid(kInk));
    }
    p.fill(box(21, 24, 23, 35), solid(kInk));
    p.fill(box(22, 33, 31, 35), solid(kInk));
    return p;
}

// Built from the foot upward: dish, stem, cup, wax, wick and flame. Its 32 by 72 pixels fit the
// gap left on the right bookcase's top shelf, which is 60 wide with 96 of height.
Picture candle()
{
    Picture p(32, 72);
    p.fill(ellipse(16, 66, 14, 5), solid(kBrass));
    p.fill(box(13, 50, 19, 66), solid(kBrass));
    p.fill(ellipse(16, 50, 9, 3), solid(kBrass));
    p.fill(box(10, 18, 22, 50, 2), vertical(rgb(0xf4ecd8), rgb(0xd8ccae), 18, 50));
    p.fill(box(15.5f, 12, 16.5f, 18), solid(kInk));
    p.fill(ellipse(16, 8, 3.5f, 7), vertical(rgb(0xfff4c0), rgb(0xff9a30), 1, 15));
    return p;
}

Picture feather()
{
    Picture p(80, 28);
    Distance vane = [](float x, float y) {
        float t = (x - 6) / 70;
        // The sine closes the vane to a point at both ends, and the last factor makes it fuller
        // toward the right. Halfway along, t is 0.5 and the half width 8, around a middle line at
        // y 14. The clamp stops the sine from going negative beyond the ends.
        float half = 10 * std::sin(std::min(std::max(t, 0.0f), 1.0f) * 3.14159f) * (0.6f + 0.4f * t);
        float mid = 18 - 8 * t;
        return std::max(std::fabs(y - mid) - half, std::max(6 - x, x - 76));
    };
    p.fill(vane, [](float x, float y) { return shade(rgb(0xe8e2d4), 0.8f + 0.2f * std::sin(x * 1.3f + y * 0.5f)); });
    // The quill follows nearly the same slope as the vane's middle line but starts at x 2 instead
    // of 6, so a short bare end sticks out on the left.
    p.fill([](float x, float y) { return std::max(std::fabs(y - (18 - 8 * (x - 2) / 74)) - 0.9f, std::max(2 - x, x - 76)); },
           solid(rgb(0x6a5a40)));
    return p;
}

Picture teacup()
{
    Picture p(56, 36);
    p.fill(ellipse(28, 31, 26, 5), solid(rgb(0xe8eef2)));
    p.fill(cut(ellipse(47, 15, 8, 7), ellipse(47, 15, 4.5f, 4)), solid(rgb(0xe8eef2)));
    // The box cut away on top takes off everything above y 6 and leaves a flat rim, on which the
    // ellipse of tea is laid last. The body also covers the inner side of the handle, so the two
    // look joined.
    p.fill(cut(box(10, 4, 46, 30, 12), box(0, -20, 56, 6)), vertical(rgb(0xf4f8fa), rgb(0xc8d2da), 6, 30));
    p.fill(box(12, 13, 44, 16), solid(rgb(0x2b5a8c)));
    p.fill(ellipse(28, 6, 18, 3), solid(rgb(0x6a3a1a)));
    return p;
}

// A name for the list of objects to find, 100 x 28.
Picture nameLabel(const std::string& name)
{
    Picture p(100, 28);
    // On a plate of its own: the list's cells (105 apart) do not follow the
    // bar's slots, so a bare name would straddle their edges.
    p.fill(box(1, 1, 99, 27, 7), solid(rgb(0x1c1014, 0.92f)));
    p.fill(cut(box(1, 1, 99, 27, 7), box(2.5f, 2.5f, 97.5f, 25.5f, 6)), solid(shade(kPaleGold, 0.6f)));
    // The width at size 1 tells how far the name can grow: at most 88 pixels, which leaves 6 on
    // each side. A name 8 wide at size 1 is set at 11, while one of 5.5 or less stops at the limit
    // of 16.
    float size = std::min(16.0f, 88 / float(stroketext::width(name, 1)));
    letter(p, name, 50, (28 - size) / 2, size, kPaleGold, 0.7f);
    return p;
}

// ---------------------------------------------------------------------------
// The study's drawer, seen close up in its popup (600 x 400).

Picture drawerInside()
{
    // The outer boxes and their corners are the same as in drawerFront(), which has to hide this
    // picture completely. The garden key is not painted in, because it is a picture of its own
    // that can be taken away.
    Picture p(600, 400);
    p.fill(box(0, 0, 600, 400, 18), solid(kInk));
    p.fill(box(4, 4, 596, 396, 15), wood(rgb(0x5c3417), 0.8f));
    p.fill(box(40, 40, 560, 360, 6), solid(rgb(0x1a0e06)));
    p.fill(box(48, 48, 552, 352, 4), [](float x, float y) {
        return shade(rgb(0x5a1422), 0.8f + 0.2f * fbm(x * 0.08f, y * 0.08f));
    });
    // A folded letter beside where the key lies.
    p.fill(box(96, 120, 270, 270, 3), solid(rgb(0x000000, 0.35f)));
    p.fill(box(90, 112, 262, 262, 3), vertical(rgb(0xf1e6c4), rgb(0xd9c79a), 112, 262));
    for (int i = 0; i < 6; ++i)
        p.fill(box(108, 136 + i * 18.0f, 200 + hash(i, 41) * 50, 138 + i * 18.0f), solid(rgb(0x2a2a4a, 0.7f)));
    p.fill(ellipse(232, 236, 12, 12), solid(rgb(0x8e1f1f)));
    return p;
}

// The drawer's front, locked: it covers the inside until the little key
// from the library opens it.
Picture drawerFront()
{
    Picture p(600, 400);
    p.fill(box(0, 0, 600, 400, 18), solid(kInk));
    p.fill(box(4, 4, 596, 396, 15), wood(rgb(0x4a2911), 0.7f));
    p.fill(cut(box(30, 30, 570, 370, 10), box(38, 38, 562, 362, 8)), solid(rgb(0x2e1a0b, 0.8f)));
    p.fill(box(230, 150, 370, 250, 10), vertical(kPaleGold, kBrass, 150, 250));
    p.fill(cut(box(230, 150, 370, 250, 10), box(236, 156, 364, 244, 8)), solid(rgb(0x6e5217)));
    // A circle and a slot joined make the keyhole; the slot starts at 190, inside the circle that
    // ends at 197.
    p.fill(join(ellipse(300, 186, 11, 11), box(295, 190, 305, 220, 2)), solid(rgb(0x140a04)));
    for (float x : {246.0f, 354.0f})
        for (float y : {166.0f, 234.0f}) p.fill(ellipse(x, y, 4, 4), solid(shade(kBrass, 0.7f)));
    // The pull below the lock.
    p.fill(box(250, 292, 350, 300, 4), solid(rgb(0x000000, 0.35f)));
    p.fill(cut(box(246, 270, 354, 296, 10), box(258, 270, 342, 286, 4)), vertical(kPaleGold, kBrass, 270, 296));
    return p;
}

// The shadow is part of the picture, so it moves with the key and also appears in the small
// version for the bar.
Picture gardenKey()
{
    Picture p(140, 60);
    Colour iron = rgb(0x6a6e74);
    p.fill(ellipse(72, 48, 66, 8), solid(rgb(0x000000, 0.35f)));
    p.fill(cut(ellipse(26, 28, 22, 22), ellipse(26, 28, 12, 12)), vertical(rgb(0xa4a8ae), iron, 6, 50));
    p.fill(box(46, 24, 132, 32, 2), vertical(rgb(0xa4a8ae), iron, 24, 32));
    p.fill(box(110, 32, 118, 48), solid(iron));
    p.fill(box(122, 32, 130, 44), solid(iron));
    return p;
}

// ---------------------------------------------------------------------------
// The garden, chapter 2.

Picture garden()
{
    // The scene is built from far to near: sky, moon, tower, hedges, lawn, path, fountain. The
    // order does real work, as the hedges hide the tower's foot and the lawn covers the hedges
    // from y 540 down.
    Picture p(1024, 768, rgb(0x000000));
    p.fill(box(0, 0, 1024, 768), [](float x, float y) {
        Colour sky = lerp(rgb(0x060a1e), rgb(0x23305a), y / 420);
        float moon = std::hypot(x - 820, y - 120);
        sky = lerp(sky, rgb(0xc8d0f0), 0.4f * std::exp(-moon / 120));
        if (hash(int(x), int(y)) > 0.9975f && y < 380) sky = lerp(sky, rgb(0xfff8e0), 0.8f);
        return sky;
    });
    p.fill(ellipse(820, 120, 36, 36), vertical(rgb(0xfffbe8), rgb(0xe8dcb0), 84, 156));
    // The observatory tower on the left, its dome catching the moonlight.
    p.fill(box(70, 230, 250, 540), [](float x, float y) {
        // The last term brightens the wall by up to 0.1 toward its right side, the one facing the
        // moon.
        return shade(rgb(0x4a4a5a), 0.75f + 0.25f * fbm(x * 0.05f, y * 0.05f) + 0.1f * (x - 70) / 180);
    });
    for (float y = 250; y < 540; y += 22) p.fill(box(70, y, 250, y + 1.5f), solid(rgb(0x2a2a36, 0.7f)));
    // Only the upper half of the ellipse is kept, ending level with the tower's top. It is 200
    // wide over a wall of 180 and so overhangs by 10 on each side.
    p.fill(within(ellipse(160, 230, 100, 92), box(50, 100, 270, 230)), vertical(rgb(0x9aa4b8), rgb(0x566074), 140, 230));
    p.fill(within(box(150, 138, 170, 230), ellipse(160, 230, 100, 92)), solid(rgb(0x1a1e2a)));
    p.fill(box(140, 330, 180, 380, 16), solid(rgb(0xffd27a)));
    p.glow(160, 355, 70, Colour{1.0f, 0.75f, 0.35f, 0.4f});
    // Hedges along both sides and a low one at the back.
    auto hedge = [](float x, float y) {
        float leaf = fbm(x * 0.08f, y * 0.08f);
        return shade(lerp(rgb(0x0e2414), rgb(0x1e3e22), leaf), 0.7f + 0.3f * leaf);
    };
    p.fill([](float x, float y) { return std::max(420 - y + 10 * std::sin(x * 0.05f), y - 560); }, hedge);
    // The left hedge's edge slants from x 360 at y 420 to x 252 at y 540, opening the view toward
    // the front. The next line mirrors it about x 512, as 360 and 664 add up to 1024, so both have
    // to change together.
    p.fill([](float x, float y) { return std::max(x - 360 + (y - 420) * 0.9f, 380 - y + 8 * std::sin(x * 0.1f)); }, hedge);
    p.fill([](float x, float y) { return std::max(664 - x + (y - 420) * 0.9f, 380 - y + 8 * std::sin(x * 0.1f)); }, hedge);
    // Lawn and the gravel path to the fountain.
    p.fill(box(0, 540, 1024, 768), [](float x, float y) {
        return shade(lerp(rgb(0x1a3a1e), rgb(0x2a4e2a), fbm(x * 0.05f, y * 0.2f)), 0.6f + 0.4f * (y - 540) / 228);
    });
    // The path is 80 wide at y 540 and grows by 0.9 on each side per row, to about 490 at the
    // bottom. Its shading ramp is the lawn's, so both darken alike toward the back.
    p.fill([](float x, float y) { return std::max(std::fabs(x - 512) - (40 + (y - 540) * 0.9f), 540 - y); },
           [](float x, float y) { return shade(lerp(rgb(0x8a8470), rgb(0x6e6858), hash(int(x), int(y))), 0.6f + 0.4f * (y - 540) / 228); });
    // The fountain: a basin, a pillar and a bowl spilling water.
    p.fill(ellipse(512, 588, 116, 24), solid(rgb(0x000000, 0.4f)));
    p.fill(box(400, 540, 624, 584), vertical(rgb(0xb0a898), rgb(0x6e6858), 540, 584));
    p.fill(ellipse(512, 584, 112, 18), solid(rgb(0x6e6858)));
    p.fill(ellipse(512, 540, 112, 18), solid(rgb(0xc8c0b0)));
    p.fill(ellipse(512, 540, 100, 13), vertical(rgb(0x3a5a8a), rgb(0x1a2a4a), 527, 553));
    p.fill(box(500, 470, 524, 540), vertical(rgb(0xc8c0b0), rgb(0x8a8274), 470, 540));
    p.fill(within(ellipse(512, 466, 50, 16), box(400, 466, 624, 500)), solid(rgb(0xb0a898)));
    p.fill(ellipse(512, 466, 50, 8), solid(rgb(0x3a5a8a)));
    // The inner fabs mirrors one stream into two and the outer one gives it a thickness of 4. The
    // streams leave the bowl 40 from the middle at y 470 and reach the basin 57 from it at y 538,
    // well inside the water's half width of 100.
    p.fill([](float x, float y) { return std::max(std::fabs(std::fabs(x - 512) - 40 - (y - 470) * 0.25f) - 2, std::max(470 - y, y - 538)); },
           solid(rgb(0xc8dcf4, 0.55f)));
    p.fill(box(509, 420, 515, 466, 3), solid(rgb(0xdce8f8, 0.6f)));
    p.vignette(0.45f);
    return p;
}

// The lantern is painted unlit, with dark glass. That glass spans 18 to 42 by 22 to 48, and
// lanternGlow() draws its lit glass at the same size.
Picture lantern()
{
    Picture p(60, 170);
    Colour iron = rgb(0x1e1e24);
    p.fill(box(27, 56, 33, 170), solid(iron));
    p.fill(box(18, 160, 42, 170, 2), solid(iron));
    // The roof widens from 6 on each side of the middle at y 4 to 14.4 at y 18, where the head
    // begins.
    p.fill([](float x, float y) { return std::max(std::fabs(x - 30) - (6 + (y - 4) * 0.6f), std::max(4 - y, y - 18)); }, solid(iron));
    p.fill(box(14, 18, 46, 52, 2), solid(iron));
    p.fill(box(18, 22, 42, 48, 1), solid(rgb(0x3a3a44)));
    p.fill(box(29, 22, 31, 48), solid(iron));
    return p;
}

// The lit lantern's light (added to the scene, blend type 3), with the glass
// of the lantern's head shining at its centre.
Picture lanternGlow()
{
    Picture p = lightPool(240, Colour{1.0f, 0.8f, 0.45f, 1}, 0.8f);
    // This box is 24 by 26 around (120, 120), and the lantern's glass has its centre at (30, 35).
    // For the two to meet, the glow has to lie 90 to the left of the lantern picture and 85 above
    // it.
    p.fill(box(108, 107, 132, 133, 2), solid(Colour{1.0f, 0.9f, 0.6f, 1.0f}));
    return p;
}

// ---------------------------------------------------------------------------
// The guidebook's pages: ink on the book's paper, a heading, a small drawing
// and a few lines of notes, drawn where the open book shows a page.

Picture guidePage(const std::string& heading, int drawing)
{
    // No background is painted, so the book's paper stays visible around the ink. The drawings end
    // at y 290 and the notes begin at 330; a new drawing should keep to that space.
    Picture p(320, 440);
    letter(p, heading, 160, 24, 20, kInk, 0);
    p.fill(box(40, 58, 280, 61), solid(rgb(0x1e1226, 0.6f)));
    const Colour ink = rgb(0x2a1a30, 0.85f);
    if (drawing == 0) {
        // The letter: a folded sheet with a few lines.
        p.fill(box(90, 100, 230, 270, 3), solid(rgb(0x1e1226, 0.7f)));
        p.fill(box(94, 104, 226, 266, 2), solid(kParchment));
        // The six lines end at 214, 196 and 178 in turn, so the text does not look like a solid
        // block.
        for (int l = 0; l < 6; ++l) p.fill(box(106, 124 + l * 22, 214 - (l % 3) * 18, 127 + l * 22), solid(ink));
    } else if (drawing == 1) {
        // The fountain: a basin and a jet.
        p.fill(ellipse(160, 240, 100, 26), solid(ink));
        p.fill(ellipse(160, 236, 92, 20), solid(kParchment));
        p.fill(box(154, 130, 166, 236, 4), solid(ink));
        for (int d = -1; d <= 1; d += 2) p.fill(ellipse(160 + d * 34, 150, 30, 8), solid(ink));
    } else {
        // The observatory: a tower under a dome, and a star.
        p.fill(box(120, 160, 200, 290), solid(ink));
        p.fill(ellipse(160, 160, 44, 40), solid(ink));
        p.fill(box(150, 200, 170, 240, 2), solid(kParchment));
        p.fill(ellipse(240, 110, 6, 6), solid(kBrass));
    }
    const char* notes[3][2] = {{"THE STARS TONIGHT", "FROM THE GARDEN"},
                               {"THE FOUNTAIN", "WHISPERS AT NIGHT"},
                               {"THE OBSERVATORY", "BARRED FROM INSIDE"}};
    for (int l = 0; l < 2; ++l) letter(p, notes[drawing][l], 160, 330 + l * 30, 13, kInk, 0);
    return p;
}

} // namespace

// Returns 2 for a wrong number of arguments, 1 if at least one picture could not be saved and 0 if
// all were written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_house_media OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string graph = std::string(argv[1]) + "/GRAPH/";
    FreeImage_Initialise(FALSE);
    bool ok = true;
    // The call to p.save stands before ok, so it runs even after an earlier failure. One bad file
    // then does not keep the others from being written, and ok still stays false to the end.
    auto save = [&](const Picture& p, const std::string& file) { ok = p.save(graph + file, "demo_house_media") && ok; };
    // Each control is made twice under the same name, the second time with _h added for the state
    // under the mouse.
    for (bool hover : {false, true}) {
        std::string h = hover ? "_h" : "";
        save(button(240, 56, "PLAY", hover), "MENU/buttonPlay" + h + ".png");
        save(button(240, 56, "OPTIONS", hover), "MENU/buttonOptions" + h + ".png");
        save(button(240, 56, "QUIT", hover), "MENU/buttonQuit" + h + ".png");
        save(button(180, 48, "SAVE", hover), "MENU/buttonSave" + h + ".png");
        save(button(220, 48, "FULL SCREEN", hover), "MENU/buttonFullscreen" + h + ".png");
        save(sliderKnob(hover), "MENU/sliderKnob" + h + ".png");
        save(button(240, 56, "PLAYERS", hover), "MENU/buttonPlayers" + h + ".png");
        for (const char* label : {"CHOOSE", "DELETE", "CREATE", "RELAXED", "SEASONED", "OK"}) {
            std::string file = label;
            // Starting at 1 keeps the first capital, so CHOOSE becomes buttonChoose.png. The
            // object names further down are put in small letters entirely, as in name_key.png.
            for (size_t i = 1; i < file.size(); ++i) file[i] = char(std::tolower(file[i]));
            save(button(180, 48, label, hover), "MENU/button" + file + h + ".png");
        }
        save(button(220, 48, "NEW PLAYER", hover), "MENU/buttonNewPlayer" + h + ".png");
        save(button(300, 40, "CREATE A PLAYER", hover), "MENU/welcome" + h + ".png");
        save(button(300, 40, "ANOTHER PLAYER", hover), "MENU/notYou" + h + ".png");
        save(closeButton(hover), "COMMON/closeButton" + h + ".png");
        save(navBack(hover), "COMMON/navBack" + h + ".png");
    }
    save(optionsPanel(), "MENU/optionsPopup.png");
    save(playersPanel(), "MENU/playersPopup.png");
    save(createPanel(), "MENU/createPopup.png");
    save(difficultyPanel(), "MENU/difficultyPopup.png");
    save(panel(420, 200, "NAME TAKEN"), "MENU/takenPopup.png");
    save(playerMarker(), "MENU/playerMarker.png");
    save(plateGlow(), "MENU/plateGlow.png");
    // The three full scenes are saved as JPEG, which has no transparency and needs none here
    // because they are painted over a solid base. The other pictures are PNG, which keeps their
    // clear surroundings.
    save(hall(), "HALL/hall.jpg");
    // The glows have the sizes of the doors in hall(): 150 by 310 and 220 by 380. Their outlines
    // are drawn in by 4 pixels at the sides and top, which leaves room for light outside the line,
    // and run down to the bottom edge where the doors meet the floor.
    save(outlineGlow(150, 310, box(4, 4, 146, 310)), "HALL/doorGlow.png");
    save(outlineGlow(220, 380, gardenArch(4, 4, 216, 380)), "HALL/gardenDoorGlow.png");
    save(gardenDoorsOpen(), "HALL/gardenDoorsOpen.png");
    save(library(), "LIBRARY/library.jpg");
    save(brassKey(), "LIBRARY/key.png");
    // The bar's pictures of the keys: the size of a slot, 80 x 64.
    save(fitted(brassKey(), 80, 64), "LIBRARY/keyInBar.png");
    save(fitted(gardenKey(), 80, 64), "STUDY/gardenKeyInBar.png");
    save(magnifier(), "LIBRARY/lens.png");
    save(pocketWatch(), "LIBRARY/watch.png");
    save(candle(), "LIBRARY/candle.png");
    save(feather(), "LIBRARY/feather.png");
    save(teacup(), "LIBRARY/teacup.png");
    for (const char* name : {"KEY", "LENS", "WATCH", "CANDLE", "FEATHER", "TEACUP"}) {
        std::string file = name;
        for (char& c : file) c = char(std::tolower(c));
        save(nameLabel(name), "LIBRARY/name_" + file + ".png");
    }
    save(outlineGlow(60, 28, box(3, 3, 57, 25, 3)), "STUDY/drawerGlow.png");
    save(drawerInside(), "STUDY/drawerInside.png");
    save(drawerFront(), "STUDY/drawerFront.png");
    save(gardenKey(), "STUDY/gardenKey.png");
    save(garden(), "GARDEN/garden.jpg");
    save(lantern(), "GARDEN/lantern.png");
    save(lanternGlow(), "GARDEN/lanternGlow.png");
    save(guidePage("A LETTER", 0), "INTERFACE/guidePage1.png");
    save(guidePage("THE FOUNTAIN", 1), "INTERFACE/guidePage2.png");
    save(guidePage("THE OBSERVATORY", 2), "INTERFACE/guidePage3.png");
    // Comes after the last save, since saving needs the library running.
    FreeImage_DeInitialise();
    return ok ? 0 : 1;
}
