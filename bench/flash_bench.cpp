// A movie the size of a menu element (the demo's lantern, 120 x 170, and a
// 320 x 240 panel of gradients, curves, a bitmap fill and lines), advanced
// and drawn every frame on the software device, as the game draws it. The
// figure to hold against the frame budget of 16.7 ms; the whole picture is
// scan-converted again each frame (the worst case: every frame changes).
//
// Figures of one run on the development machine (an AMD EPYC core, Release
// build, other jobs running): lantern 0.5 ms at its size and 1.4 ms twice as
// large; panel 2.4 ms, and 8.1 ms at 640 x 480. A frame whose movie does not
// change costs one textured quad. The hostile movies, each spending the whole
// work budget of 12 million units a frame: 4.5 to 6.8 ms (the same machine,
// lantern 0.2 ms and panel 3.3 ms at 640 x 480 in that run).

#include "Lumo/Device/RenderDeviceFactory.h"
#include "FlashPlayer/Player.h"
#include "SwfWriter.h"
#include "HostileMovies.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr int T = 20;

// Six frames of a panel: a radial backdrop, twelve curved petals turning,
// a tiled bitmap band and an outlined frame.
swfw::Bytes panel()
{
    swfw::Tags t;
    swfw::Shape back(3);
    const double s = 400.0 * T / 32768.0;
    back.fills.push_back(swfw::Fill::gradient(0x12, swfw::Matrix::scale(s, s, 160 * T, 120 * T),
                                              {{0, {250, 240, 200, 255}}, {255, {60, 40, 90, 255}}}));
    swfw::Line rim;
    rim.width = 6 * T;
    rim.color = {200, 160, 60, 255};
    back.lines.push_back(rim);
    back.style(0, 1, 1);
    back.rectangle(4 * T, 4 * T, 316 * T, 236 * T);
    t.shape(1, back);

    swfw::Shape petal(3);
    const double g = 60.0 * T / 32768.0;
    petal.fills.push_back(swfw::Fill::gradient(0x10, swfw::Matrix::scale(g, g, 0, -40 * T),
                                               {{0, {255, 120, 80, 230}}, {255, {120, 40, 160, 200}}}));
    petal.style(0, 1, 0);
    petal.moveTo(0, 0);
    petal.curveTo(-18 * T, -40 * T, 0, -80 * T);
    petal.curveTo(18 * T, -40 * T, 0, 0);
    t.shape(2, petal);

    std::vector<swfw::Color> px;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) px.push_back(((x / 4 + y / 4) % 2) ? swfw::Color{40, 80, 200, 255} : swfw::Color{240, 220, 120, 255});
    t.tag(36, swfw::lossless2Body(3, 16, 16, px), true);
    swfw::Shape band(3);
    band.fills.push_back(swfw::Fill::bitmapFill(0x40, 3, swfw::Matrix::scale(T, T)));
    band.style(0, 1, 0);
    band.rectangle(20 * T, 200 * T, 300 * T, 228 * T);
    t.shape(4, band);

    swfw::Place p;
    p.character = 1;
    p.depth = 1;
    t.place(p);
    swfw::Place b;
    b.character = 4;
    b.depth = 30;
    t.place(b);
    const int frames = 6;
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < 12; ++i) {
            const double a = 2 * 3.14159265358979323846 * (i + f / double(frames)) / 12;
            swfw::Place q;
            q.depth = 2 + i;
            q.character = f == 0 ? 2 : -1;
            q.move = f > 0;
            q.hasMatrix = true;
            q.matrix.a = std::cos(a);
            q.matrix.b = std::sin(a);
            q.matrix.c = -std::sin(a);
            q.matrix.d = std::cos(a);
            q.matrix.tx = 160 * T;
            q.matrix.ty = 110 * T;
            t.place(q);
        }
        t.showFrame();
    }
    return swfw::movie(t, 320, 240, 24, frames, true);
}

swfw::Bytes lantern()
{
    std::ifstream in(std::string(DEMO_DIR) + "/GRAPH/MENU/lantern.swf", std::ios::binary);
    return swfw::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void drawEveryFrame(benchmark::State& state, const swfw::Bytes& bytes, int scale, bool mouseOn = false)
{
    flash::Player player;
    auto root = player.loadMemory(bytes, "bench");
    if (!root) {
        state.SkipWithError(("the movie does not load: " + player.error()).c_str());
        return;
    }
    root->setBackgroundColor(flash::Rgba{0, 0, 0, 0});
    auto device = lumo::CreateRenderDevice("soft", 1024, 768, nullptr);
    auto handler = flash::createRenderHandler(device.get());
    flash::setRenderHandler(handler.get());
    const float step = static_cast<float>(1.0 / root->frameRate());
    for (auto _ : state) {
        device->Clear(0xFF000000u);
        device->BeginScene();
        root->advance(step);  // a new frame every time
        if (mouseOn) root->notifyMouseState(root->width() - 2 - (state.iterations() & 1), root->height() - 2, 0);
        root->setDisplayViewport(100, 100, root->width() * scale, root->height() * scale);
        root->display();
        device->EndScene();
    }
    flash::setRenderHandler(nullptr);
    state.counters["work"] = static_cast<double>(root->lastFrameWork());
    state.counters["pixels"] = static_cast<double>(root->width()) * root->height() * scale * scale;
}

// Small files that ask for much work: each pass stays within the movie's
// work budget, whatever the file.
void BM_Hostile(benchmark::State& state)
{
    const swfw::Bytes movies[] = {hostile::fillsTimesPaths(), hostile::gradientLayers(), hostile::strokePieces(),
                                  hostile::hitTestEdges(), hostile::timelineTags()};
    static const char* const names[] = {"fills x paths", "gradient layers", "stroke pieces", "hit-test edges",
                                        "timeline tags"};
    state.SetLabel(names[state.range(0)]);
    drawEveryFrame(state, movies[state.range(0)], 1, true);
}

void BM_Lantern(benchmark::State& state) { drawEveryFrame(state, lantern(), static_cast<int>(state.range(0))); }
void BM_Panel(benchmark::State& state) { drawEveryFrame(state, panel(), static_cast<int>(state.range(0))); }

} // namespace

BENCHMARK(BM_Lantern)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Panel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hostile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
