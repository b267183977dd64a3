// Paints the demo's mini-games: the hall's wall clock, cabinet, fish tank and
// torn letter, the study's safe, counting box and the painting of its exchange
// puzzle, and what each popup shows: demo_puzzle_media OUTPUT_FOLDER writes
// under OUTPUT_FOLDER/GRAPH/PUZZLES.
#include "Lettering.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using namespace painting;

const Colour kGold = rgb(0xd8b25a), kPaleGold = rgb(0xffe9a8), kBrass = rgb(0xb8902e);
const Colour kInk = rgb(0x1e1226), kParchment = rgb(0xecdfbe), kIvory = rgb(0xf3ead2);
const float kPi = 3.14159265f;

// The labyrinth in the cabinet's drawer: 7 x 5 cells of 40 pixels from
// (120, 70) of its popup, "1" open, row by row; the world file gives the
// same string to its token.
const char* const kMaze = "11101110010101111110110000011110011";
const int kMazeWidth = 7, kMazeHeight = 5, kCell = 40, kMazeX = 120, kMazeY = 70;

// A stroke from (x0, y0) to (x1, y1), `half` wide on each side.
Distance segment(float x0, float y0, float x1, float y1, float half)
{
    return [=](float x, float y) {
        float dx = x1 - x0, dy = y1 - y0, len = dx * dx + dy * dy;
        float t = len > 0 ? std::min(1.0f, std::max(0.0f, ((x - x0) * dx + (y - y0) * dy) / len)) : 0;
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - half;
    };
}

Distance triangle(float ax, float ay, float bx, float by, float cx, float cy)
{
    return [=](float x, float y) {
        auto edge = [&](float px, float py, float qx, float qy) {
            float ex = qx - px, ey = qy - py, l = std::hypot(ex, ey);
            return ((x - px) * ey - (y - py) * ex) / l;
        };
        // Inside, every edge answers negative when the corners run one way
        // round, positive the other.
        float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        float s = area > 0 ? 1.0f : -1.0f;
        return std::max({s * edge(ax, ay, bx, by), s * edge(bx, by, cx, cy), s * edge(cx, cy, ax, ay)});
    };
}

// The picture under the mouse: the same, a little lighter.
Picture hovered(const Picture& base)
{
    Picture p = base;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Colour& c = p.at(x, y);
            c = {std::min(c.a, c.r * 1.25f + 0.04f * c.a), std::min(c.a, c.g * 1.25f + 0.04f * c.a),
                 std::min(c.a, c.b * 1.15f + 0.02f * c.a), c.a};
        }
    return p;
}

// A wooden panel with a gilt rim: the ground of every popup, 600 x 400.
Picture panel(Colour woodColour)
{
    Picture p(600, 400);
    p.fill(box(0, 0, 600, 400, 22), solid(kInk));
    p.fill(box(4, 4, 596, 396, 19), wood(woodColour, 0.9f));
    p.fill(cut(box(12, 12, 588, 388, 14), box(15, 15, 585, 385, 12)), solid(rgb(0xc9a24a, 0.85f)));
    return p;
}

// ---------------------------------------------------------------------------
// The wall clock in the hall and its face.

void clockFace(Picture& p, float cx, float cy, float r, bool numerals)
{
    p.fill(ellipse(cx, cy, r + 6, r + 6), solid(kBrass));
    p.fill(ellipse(cx, cy, r, r), [=](float x, float y) {
        return shade(kIvory, 1.0f - 0.12f * std::hypot(x - cx, y - cy) / r);
    });
    for (int i = 0; i < 60; ++i) {
        float a = i * kPi / 30, big = i % 5 == 0 ? 1.0f : 0.0f;
        float r0 = r * (big ? 0.86f : 0.92f), r1 = r * 0.97f;
        p.fill(segment(cx + r0 * std::sin(a), cy - r0 * std::cos(a), cx + r1 * std::sin(a), cy - r1 * std::cos(a),
                       big ? r * 0.018f : r * 0.007f),
               solid(kInk));
    }
    if (!numerals) return;
    const char* names[] = {"12", "3", "6", "9"};
    for (int i = 0; i < 4; ++i) {
        float a = i * kPi / 2, size = r * 0.16f;
        float x = cx + r * 0.72f * std::sin(a), y = cy - r * 0.72f * std::cos(a) - size / 2;
        letter(p, names[i], x, y, size, kInk, 0);
    }
}

Picture hallClock()
{
    Picture p(100, 130);
    p.fill(box(30, 88, 70, 128, 6), solid(kInk));
    p.fill(box(33, 90, 67, 126, 4), wood(rgb(0x5a3119), 1.4f));
    p.fill(ellipse(50, 114, 7, 7), solid(kGold));
    p.fill(segment(50, 92, 50, 110, 1.2f), solid(kGold));
    p.fill(ellipse(50, 50, 48, 48), solid(kInk));
    p.fill(ellipse(50, 50, 45, 45), wood(rgb(0x6b3a1c), 1.4f));
    clockFace(p, 50, 50, 34, false);
    p.fill(segment(50, 50, 33, 40, 2.2f), solid(kInk));
    p.fill(segment(50, 50, 68, 36, 1.4f), solid(kInk));
    p.fill(ellipse(50, 50, 3, 3), solid(kBrass));
    return p;
}

// The clock seen close: its face fills the popup, 175 pixels across from (300, 200).
Picture clockPopup()
{
    Picture p = panel(rgb(0x4a2a16));
    p.fill(ellipse(300, 200, 188, 188), solid(kInk));
    clockFace(p, 300, 200, 176, true);
    letter(p, "ANNO 1887", 300, 108, 15, rgb(0x6a4a22), 0);
    letter(p, "QUILLON", 300, 272, 13, rgb(0x6a4a22), 0);
    return p;
}

// A hand turning about the centre of its 52 x 276 picture, pointing up; its
// pivot sits where the clock item draws it (a fifth of the width and a
// twenty-third of the height right of and below the picture's corner point).
Picture clockHand(float length, float halfWidth)
{
    Picture p(52, 276);
    const float cx = 26, cy = 138;
    Distance blade = join(segment(cx, cy + 22, cx, cy - length + 14, halfWidth),
                          triangle(cx - halfWidth * 2.2f, cy - length + 18, cx + halfWidth * 2.2f, cy - length + 18, cx,
                                   cy - length));
    p.fill([blade](float x, float y) { return blade(x, y) - 1.5f; }, solid(rgb(0xf3ead2, 0.6f)));
    p.fill(blade, solid(rgb(0x1b1410)));
    p.fill(ellipse(cx, cy, halfWidth + 5, halfWidth + 5), solid(kBrass));
    p.fill(ellipse(cx, cy, 3, 3), solid(kInk));
    return p;
}

// ---------------------------------------------------------------------------
// The cabinet in the hall and the labyrinth in its drawer.

Picture hallCabinet()
{
    Picture p(110, 110);
    p.fill(box(2, 6, 108, 110, 4), solid(kInk));
    p.fill(box(5, 9, 105, 107, 3), wood(rgb(0x6b3a1c), 1.2f));
    p.fill(box(0, 0, 110, 12, 3), wood(rgb(0x7a4522), 1.2f));
    p.fill(cut(box(14, 22, 96, 52, 3), box(17, 25, 93, 49, 2)), solid(rgb(0x2a160a, 0.8f)));
    p.fill(ellipse(55, 37, 5, 4), solid(kGold));
    p.fill(cut(box(14, 60, 96, 98, 3), box(17, 63, 93, 95, 2)), solid(rgb(0x2a160a, 0.8f)));
    return p;
}

Picture labyrinthPopup()
{
    Picture p = panel(rgb(0x5a3119));
    const float x0 = kMazeX, y0 = kMazeY, x1 = x0 + kMazeWidth * kCell, y1 = y0 + kMazeHeight * kCell;
    p.fill(box(x0 - 14, y0 - 14, x1 + 14, y1 + 14, 6), solid(kInk));
    p.fill(box(x0 - 11, y0 - 11, x1 + 11, y1 + 11, 5), wood(rgb(0x3b2012), 1.6f));
    for (int cy = 0; cy < kMazeHeight; ++cy)
        for (int cx = 0; cx < kMazeWidth; ++cx) {
            float X = x0 + cx * kCell, Y = y0 + cy * kCell;
            bool open = kMaze[cx + cy * kMazeWidth] == '1';
            if (open)
                p.fill(box(X + 1, Y + 1, X + kCell - 1, Y + kCell - 1, 3), wood(rgb(0xd9b27a), 2.0f));
            else
                p.fill(box(X + 3, Y + 3, X + kCell - 3, Y + kCell - 3, 4), solid(rgb(0x24130a)));
        }
    // The goal: a gilt ring in the last cell.
    float gx = x0 + 6.5f * kCell, gy = y0 + 4.5f * kCell;
    p.fill(cut(ellipse(gx, gy, 15, 15), ellipse(gx, gy, 11, 11)), solid(kGold));
    letter(p, "START", x0 + 20, y0 - 34, 11, kPaleGold, 0.4f);
    // The four buttons sit on brass plates to the right.
    p.fill(box(422, 100, 584, 272, 10), solid(rgb(0x2a160a, 0.5f)));
    return p;
}

Picture ball()
{
    Picture p(32, 32);
    p.fill(ellipse(17, 18, 14, 14), solid(rgb(0x000000, 0.35f)));
    p.fill(ellipse(16, 16, 13, 13), [](float x, float y) {
        float d = std::hypot(x - 11, y - 11) / 22;
        return lerp(rgb(0xffffff), rgb(0x6a6f78), d);
    });
    return p;
}

// A brass button with a dark triangle pointing (dx, dy).
Picture arrowButton(float dx, float dy)
{
    Picture p(48, 48);
    p.fill(ellipse(24, 24, 23, 23), solid(kInk));
    p.fill(ellipse(24, 24, 20, 20), [](float x, float y) { return shade(kBrass, 0.8f + 0.3f * (1 - y / 48) + 0.05f * x / 48); });
    float px = -dy, py = dx;  // across the direction
    p.fill(triangle(24 + dx * 11, 24 + dy * 11, 24 - dx * 7 + px * 10, 24 - dy * 7 + py * 10, 24 - dx * 7 - px * 10,
                    24 - dy * 7 - py * 10),
           solid(rgb(0x2a1a10)));
    return p;
}

// ---------------------------------------------------------------------------
// The hall's fish tank: two goldfish between the weeds.

Picture hallTank()
{
    Picture p(100, 64);
    p.fill(box(0, 0, 100, 64, 4), solid(rgb(0x1a2a30, 0.9f)));
    p.fill(box(3, 6, 97, 58, 2), vertical(rgb(0x4f8fa0, 0.85f), rgb(0x1f4a58, 0.9f), 6, 58));
    p.fill(box(3, 50, 97, 58, 2), solid(rgb(0xc9b07a)));
    p.fill(ellipse(38, 30, 8, 5), solid(rgb(0xf08a24)));
    p.fill(ellipse(64, 40, 6, 4), solid(rgb(0xf0b030)));
    for (float x : {12.0f, 86.0f}) p.fill(segment(x, 52, x + 3, 18, 2.5f), solid(rgb(0x2f7a3a)));
    p.fill(box(0, 0, 100, 5, 2), solid(kBrass));
    return p;
}

Picture tankPopup()
{
    Picture p(600, 400);
    p.fill(box(0, 0, 600, 400, 18), solid(rgb(0x0d1a20)));
    p.fill(box(10, 10, 590, 390, 12), [](float x, float y) {
        Colour water = lerp(rgb(0x5fa8b8), rgb(0x143a48), y / 390);
        return shade(water, 0.92f + 0.08f * fbm(x * 0.02f, y * 0.05f));
    });
    p.fill(box(10, 330, 590, 390, 12), [](float x, float y) {
        return shade(rgb(0xcdb27c), 0.8f + 0.25f * fbm(x * 0.2f, y * 0.2f));
    });
    for (int i = 0; i < 9; ++i) {
        float x = 60 + i * 60 + 20 * hash(i, 3);
        p.fill(ellipse(x, 340 + 8 * hash(i, 7), 10 + 6 * hash(i, 5), 6), solid(rgb(0x8a8070)));
    }
    p.glow(200, 40, 260, rgb(0xffffff, 0.25f));
    p.fill(cut(box(10, 10, 590, 390, 12), box(16, 16, 584, 384, 10)), solid(rgb(0xffffff, 0.25f)));
    return p;
}

// Weeds in front of both ends of the tank, where the fish turn back unseen.
Picture tankWeeds()
{
    Picture p(600, 400);
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 7; ++i) {
            float base = side ? 600 - 20 - i * 14.0f : 20 + i * 14.0f;
            float top = 60 + 70 * hash(i, side + 11);
            Colour green = lerp(rgb(0x1f5a2a), rgb(0x4a9a3a), hash(i, side + 3));
            for (float y = 384; y > top; y -= 6) {
                float sway = 9 * std::sin(y * 0.05f + i);
                p.fillWithin(int(base + sway - 14), int(y - 8), int(base + sway + 14), int(y + 8),
                             ellipse(base + sway, y, 9 - 3 * (384 - y) / 384, 5), solid(green));
            }
        }
    return p;
}

Picture fish(Colour body, Colour fin, bool facingRight)
{
    Picture p(70, 44);
    auto fx = [facingRight](float x) { return facingRight ? x : 70 - x; };
    p.fill(triangle(fx(18), 22, fx(2), 6, fx(2), 38), solid(fin));
    p.fill(ellipse(fx(40), 22, 26, 14), [body](float, float y) { return shade(body, 1.1f - 0.3f * y / 44); });
    p.fill(triangle(fx(34), 10, fx(48), 2, fx(50), 12), solid(fin));
    p.fill(ellipse(fx(56), 18, 3.5f, 3.5f), solid(rgb(0xffffff)));
    p.fill(ellipse(fx(57), 18, 2, 2), solid(kInk));
    return p;
}

Picture bubble()
{
    Picture p(18, 18);
    p.fill(cut(ellipse(9, 9, 8, 8), ellipse(9, 9, 6.5f, 6.5f)), solid(rgb(0xe8f8ff, 0.8f)));
    p.fill(ellipse(6, 6, 2, 2), solid(rgb(0xffffff, 0.9f)));
    return p;
}

// ---------------------------------------------------------------------------
// The torn letter on the hall's floor: three strips that fit together.

// The torn edge between strip `k` and k + 1, as an x for each y.
float tear(int k, float y) { return 150.0f * (k + 1) + 7 * std::sin(y * 0.21f + k * 2) + 5 * (hash(int(y / 9), k) - 0.5f); }

// The whole letter, 450 x 300.
Picture letterSheet()
{
    Picture p(450, 300);
    p.fill(box(2, 2, 448, 298, 3), [](float x, float y) {
        return shade(kParchment, 0.86f + 0.14f * fbm(x * 0.03f, y * 0.03f));
    });
    const char* lines[] = {"MY DEAR GUEST,", "THE STARS ARE", "BRIGHT TONIGHT.", "MEET ME IN", "THE GARDEN.", "Q."};
    for (int i = 0; i < 6; ++i) letter(p, lines[i], 225, 30 + i * 42.0f, 22, rgb(0x2a1a3a), 0);
    return p;
}

// Strip k is 170 wide, from x 150 k - 10 of the sheet, so that its torn
// edges (never more than 10 pixels from the thirds) stay inside it: the
// strips fit 150 apart.
Picture letterStrip(int k)
{
    Picture sheet = letterSheet();
    Picture p(170, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 170; ++x) {
            float sx = x + 150.0f * k - 10;
            float left = k == 0 ? -1 : tear(k - 1, y + 0.5f), right = k == 2 ? 451 : tear(k, y + 0.5f);
            // One pixel of soft edge where the paper tore.
            float cover = std::min(std::max(sx + 0.5f - left, 0.0f), 1.0f) * std::min(std::max(right - sx - 0.5f, 0.0f), 1.0f);
            if (cover <= 0 || sx < 0 || sx >= 450) continue;
            Colour c = sheet.at(int(sx), y);
            p.at(x, y) = {c.r * cover, c.g * cover, c.b * cover, c.a * cover};
        }
    return p;
}

// The scraps on the hall's floor.
Picture hallLetter()
{
    Picture p(90, 44);
    p.fill(segment(10, 30, 40, 22, 9), solid(kParchment));
    p.fill(segment(40, 34, 62, 14, 8), solid(shade(kParchment, 0.92f)));
    p.fill(segment(58, 30, 82, 30, 8), solid(shade(kParchment, 0.96f)));
    for (float x : {16.0f, 44.0f, 66.0f}) p.fill(segment(x, 28, x + 10, 26, 1), solid(rgb(0x2a1a3a, 0.7f)));
    return p;
}

Picture letterPopup()
{
    Picture p(600, 400);
    p.fill(box(0, 0, 600, 400, 18), solid(kInk));
    p.fill(box(4, 4, 596, 396, 15), [](float x, float y) {
        return shade(rgb(0x2f5a34), 0.85f + 0.15f * fbm(x * 0.08f, y * 0.08f));
    });
    return p;
}

// ---------------------------------------------------------------------------
// The study's safe: a dial of ten numbers, a handle, the open safe.

Picture studySafe()
{
    Picture p(150, 100);
    p.fill(box(0, 0, 150, 100, 6), solid(kInk));
    p.fill(box(4, 4, 146, 96, 4), vertical(rgb(0x6a7078), rgb(0x3a3e44), 4, 96));
    p.fill(ellipse(60, 50, 22, 22), solid(rgb(0x2a2d31)));
    p.fill(ellipse(60, 50, 18, 18), solid(rgb(0xa0a6ad)));
    p.fill(box(100, 40, 130, 60, 4), solid(rgb(0x2a2d31)));
    return p;
}

Picture safePopup()
{
    Picture p(600, 400);
    p.fill(box(0, 0, 600, 400, 16), solid(kInk));
    p.fill(box(5, 5, 595, 395, 12), [](float x, float y) {
        return shade(lerp(rgb(0x7a8088), rgb(0x3e4248), y / 400), 0.94f + 0.06f * fbm(x * 0.1f, y * 0.02f));
    });
    p.fill(cut(box(30, 30, 570, 370, 10), box(36, 36, 564, 364, 8)), solid(rgb(0x2a2d31, 0.6f)));
    for (float x : {60.0f, 540.0f})
        for (float y : {60.0f, 340.0f}) p.fill(ellipse(x, y, 8, 8), solid(rgb(0x9aa0a8)));
    p.fill(ellipse(300, 190, 114, 114), solid(rgb(0x1e2024)));
    // The mark above the dial.
    p.fill(triangle(290, 62, 310, 62, 300, 80), solid(rgb(0xd03030)));
    letter(p, "AS MANY AS THE LIGHTS ABOVE THE HALL", 300, 338, 12, rgb(0xd8dde2), 0.3f);
    return p;
}

// Ten numbers round the dial, 0 at the top and counting the other way
// round, so that a turn clockwise by a tenth brings the next one under the mark.
Picture safeDial()
{
    Picture p(200, 200);
    for (int i = 0; i < 40; ++i) {
        float a = i * kPi / 20;
        p.fill(ellipse(100 + 97 * std::sin(a), 100 - 97 * std::cos(a), 3, 3), solid(rgb(0x5a6068)));
    }
    p.fill(ellipse(100, 100, 96, 96), [](float x, float y) {
        return shade(rgb(0xc8ccd2), 1.05f - 0.4f * std::hypot(x - 70, y - 70) / 170);
    });
    for (int n = 0; n < 10; ++n) {
        float a = -n * 2 * kPi / 10;
        float x = 100 + 74 * std::sin(a), y = 100 - 74 * std::cos(a);
        letter(p, std::string(1, char('0' + n)), x, y - 11, 22, rgb(0x1e2024), 0);
        p.fill(segment(100 + 92 * std::sin(a), 100 - 92 * std::cos(a), 100 + 86 * std::sin(a), 100 - 86 * std::cos(a), 1.5f),
               solid(rgb(0x1e2024)));
    }
    p.fill(ellipse(100, 100, 36, 36), solid(rgb(0x5a6068)));
    p.fill(ellipse(100, 100, 30, 30), [](float x, float y) { return shade(rgb(0xa8aeb6), 1.1f - 0.3f * (x + y) / 260); });
    return p;
}

Picture safeHandle()
{
    Picture p(60, 100);
    p.fill(box(18, 0, 42, 100, 10), solid(rgb(0x1e2024)));
    p.fill(box(22, 4, 38, 96, 7), vertical(rgb(0xd0d4da), rgb(0x6a7078), 4, 96));
    p.fill(ellipse(30, 50, 16, 16), solid(rgb(0x2a2d31)));
    p.fill(ellipse(30, 50, 12, 12), solid(rgb(0xa0a6ad)));
    return p;
}

// The plate that lets the player skip a mini-game once its time is spent.
Picture skipButton()
{
    Picture p(120, 44);
    p.fill(box(0, 0, 120, 44, 10), solid(kInk));
    p.fill(box(3, 3, 117, 41, 8), [](float x, float y) { return shade(kBrass, 0.8f + 0.3f * (1 - y / 44) + 0.05f * x / 120); });
    letter(p, "SKIP", 60, 12, 20, rgb(0x2a1a10), 0);
    return p;
}

// Inside the opened safe: velvet and a pouch of old coins.
Picture safeOpen()
{
    Picture p(600, 400);
    p.fill(box(0, 0, 600, 400, 16), solid(kInk));
    p.fill(box(30, 30, 570, 370, 10), [](float x, float y) {
        return shade(rgb(0x5a1a24), 0.7f + 0.3f * fbm(x * 0.05f, y * 0.05f) - 0.2f * y / 400);
    });
    p.fill(ellipse(300, 290, 90, 50), solid(rgb(0x7a5a2a)));
    p.fill(ellipse(300, 240, 40, 30), solid(rgb(0x8a6a32)));
    for (int i = 0; i < 6; ++i) p.fill(ellipse(230 + i * 28.0f, 330 + 6 * hash(i, 2), 13, 6), solid(kGold));
    return p;
}

// ---------------------------------------------------------------------------
// The counting box on the study's shelf: four rolling wheels and its keys.

Picture studyCounterBox()
{
    Picture p(80, 50);
    p.fill(box(0, 0, 80, 50, 4), solid(kInk));
    p.fill(box(3, 3, 77, 47, 3), wood(rgb(0x7a4522), 1.6f));
    for (int i = 0; i < 4; ++i) p.fill(box(12 + i * 15.0f, 12, 24 + i * 15.0f, 28, 1), solid(kIvory));
    p.fill(box(12, 34, 68, 40, 2), solid(kBrass));
    return p;
}

Picture counterPopup()
{
    Picture p = panel(rgb(0x6b3a1c));
    p.fill(box(168, 76, 432, 184, 8), solid(kInk));
    p.fill(box(172, 80, 428, 180, 6), solid(rgb(0x2a160a)));
    letter(p, "ENTER THE YEAR", 300, 40, 16, kPaleGold, 0.4f);
    return p;
}

// The wheel of one place: the digits 0 to 9 from the top, each 80 high.
Picture counterStrip()
{
    Picture p(60, 800);
    p.fill(box(0, 0, 60, 800), [](float, float y) {
        float inCell = std::fmod(y, 80.0f) / 80;
        return shade(kIvory, 0.7f + 0.3f * std::sin(inCell * kPi));
    });
    for (int d = 0; d < 10; ++d) {
        letter(p, std::string(1, char('0' + d)), 30, d * 80 + 18.0f, 44, kInk, 0);
        p.fill(box(0, d * 80.0f, 60, d * 80 + 1.5f), solid(rgb(0x000000, 0.4f)));
    }
    return p;
}

Picture counterKey(const std::string& label)
{
    Picture p(56, 56);
    p.fill(box(2, 4, 56, 56, 10), solid(rgb(0x000000, 0.35f)));
    p.fill(box(0, 0, 52, 52, 10), solid(kInk));
    p.fill(box(3, 3, 49, 49, 8), [](float, float y) { return shade(kIvory, 1.0f - 0.25f * y / 52); });
    letter(p, label, 26, 14, 24, kInk, 0);
    return p;
}

// ---------------------------------------------------------------------------
// The study's painting in six pieces, and the frame they lie in.

Picture moonlitHouse()
{
    Picture p(450, 260);
    p.fill(box(0, 0, 450, 260), vertical(rgb(0x0e1838), rgb(0x3a4a78), 0, 200));
    for (int i = 0; i < 60; ++i)
        p.fill(ellipse(450 * hash(i, 1), 150 * hash(i, 2), 1.2f, 1.2f), solid(rgb(0xffffff, 0.5f + 0.5f * hash(i, 3))));
    p.glow(340, 60, 90, rgb(0xfff2c0, 0.5f));
    p.fill(ellipse(340, 60, 30, 30), solid(rgb(0xf4ecc8)));
    p.fill([](float x, float y) { return 170 + 30 * std::sin(x * 0.012f + 1) - y; }, solid(rgb(0x1e3a26)));
    p.fill([](float x, float y) { return 200 + 20 * std::sin(x * 0.02f + 3) - y; }, solid(rgb(0x142a1a)));
    // The house: a tower, a roof and lit windows.
    p.fill(box(110, 110, 220, 200), solid(rgb(0x1a1420)));
    p.fill(triangle(100, 112, 230, 112, 165, 70), solid(rgb(0x241a2a)));
    p.fill(box(210, 80, 245, 200), solid(rgb(0x1a1420)));
    p.fill(triangle(205, 82, 250, 82, 227, 50), solid(rgb(0x241a2a)));
    for (float x : {125.0f, 150.0f, 185.0f})
        p.fill(box(x, 135, x + 12, 152, 1), solid(rgb(0xffd070)));
    p.fill(box(221, 100, 233, 116, 1), solid(rgb(0xffd070)));
    p.fill(box(155, 170, 175, 200, 2), solid(rgb(0x6a4020)));
    return p;
}

Picture picturePiece(const Picture& whole, int index)
{
    const int px = (index % 3) * 150, py = (index / 3) * 130;
    Picture p(150, 130);
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 150; ++x) p.at(x, y) = whole.at(px + x, py + y);
    p.fill(cut(box(0, 0, 150, 130), box(1.5f, 1.5f, 148.5f, 128.5f)), solid(rgb(0x000000, 0.6f)));
    return p;
}

Picture picturePopup()
{
    Picture p = panel(rgb(0x3b2012));
    p.fill(box(55, 50, 545, 350, 6), solid(kGold));
    p.fill(box(63, 58, 537, 342, 4), solid(rgb(0x8a6a2a)));
    p.fill(box(72, 67, 528, 333, 2), solid(kInk));
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_puzzle_media OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/GRAPH/PUZZLES/";
    FreeImage_Initialise(FALSE);
    bool ok = true;
    auto save = [&](const Picture& p, const std::string& file) { ok = p.save(dir + file, "demo_puzzle_media") && ok; };
    auto saveWithHover = [&](const Picture& p, const std::string& name) {
        save(p, name + ".png");
        save(hovered(p), name + "_h.png");
    };
    saveWithHover(hallClock(), "hallClock");
    saveWithHover(hallCabinet(), "hallCabinet");
    saveWithHover(hallTank(), "hallTank");
    saveWithHover(hallLetter(), "hallLetter");
    saveWithHover(studySafe(), "studySafe");
    saveWithHover(studyCounterBox(), "studyCounterBox");
    save(outlineGlow(210, 188, box(4, 4, 206, 184)), "paintingGlow.png");

    save(clockPopup(), "clockFace.png");
    save(clockHand(70, 6), "clockHourHand.png");
    save(clockHand(122, 3.5f), "clockMinuteHand.png");

    save(labyrinthPopup(), "labyrinthBoard.png");
    save(ball(), "labyrinthBall.png");
    const struct {
        const char* name;
        float dx, dy;
    } arrows[] = {{"Up", 0, -1}, {"Down", 0, 1}, {"Left", -1, 0}, {"Right", 1, 0}};
    for (const auto& a : arrows) saveWithHover(arrowButton(a.dx, a.dy), std::string("arrow") + a.name);

    save(tankPopup(), "tankInside.png");
    save(tankWeeds(), "tankWeeds.png");
    save(fish(rgb(0xf08a24), rgb(0xf8c060), true), "fishGold.png");
    save(fish(rgb(0xe05a3a), rgb(0xf0a080), false), "fishRed.png");
    save(bubble(), "bubble.png");

    save(letterPopup(), "letterTable.png");
    for (int k = 0; k < 3; ++k) save(letterStrip(k), "letterPiece" + std::to_string(k + 1) + ".png");

    save(safePopup(), "safeDoor.png");
    save(safeDial(), "safeDial.png");
    saveWithHover(safeHandle(), "safeHandle");
    save(safeOpen(), "safeOpen.png");
    saveWithHover(skipButton(), "skipButton");

    save(counterPopup(), "counterBox.png");
    save(counterStrip(), "counterStrip.png");
    for (int d = 0; d < 10; ++d) saveWithHover(counterKey(std::to_string(d)), "counterKey" + std::to_string(d));
    saveWithHover(counterKey("C"), "counterKeyC");

    save(picturePopup(), "pictureFrame.png");
    Picture whole = moonlitHouse();
    for (int i = 0; i < 6; ++i) save(picturePiece(whole, i), "picturePiece" + std::to_string(i + 1) + ".png");
    save(whole, "pictureWhole.png");

    FreeImage_DeInitialise();
    return ok ? 0 : 1;
}
