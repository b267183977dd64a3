// Reading worlds: how the cost of a frame grows with its number of items.
#include "World/Frame.h"
#include "World/WorldContext.h"
#include "World/WorldKinds.h"

#include <benchmark/benchmark.h>
#include <string>
#include <tinyxml.h>

// Builds a frame description with the requested number of items and parses it once, untimed, then
// measures creating a frame and reading it from that tree; the item count is reported so the
// library can fit the growth.
static void ReadFrameWithItems(benchmark::State& state)
{
    std::string xml = "<frame name=\"many\">";
    for (int i = 0; i < state.range(0); ++i)
        xml += "<item name=\"i" + std::to_string(i) + "\" z=\"" + std::to_string(i % 9) + "\"/>";
    xml += "</frame>";
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    WorldContext context;
    for (auto _ : state) {
        std::unique_ptr<Frame> frame = WorldKinds::createFrame("frame", &context);
        frame->read(doc.RootElement());
        benchmark::DoNotOptimize(frame->items.size());
    }
    state.SetComplexityN(state.range(0));
}
// The sizes are the two ends and the powers of four between them.
BENCHMARK(ReadFrameWithItems)->RangeMultiplier(4)->Range(1000, 64000)->Complexity()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
