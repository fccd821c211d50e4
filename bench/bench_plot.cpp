// The computation alone: DrawGraph into a surface that keeps nothing. The
// lower bound for a GRAF.
#include "plot/DrawGraph.h"
#include "plot/DrawingSurface.h"
#include "plot/PlotState.h"

#include <benchmark/benchmark.h>

namespace {

class NullSurface : public DrawingSurface {
public:
    void Scale(double, double, double, double) override {}
    // The sum depends on all four coordinates, so one sink keeps each of them computed, at the
    // cost of three additions.
    void Line(float x1, float y1, float x2, float y2) override { sink(x1 + y1 + x2 + y2); }
    void Line(float x2, float y2) override { sink(x2 + y2); }
    void PSet(float x, float y) override { sink(x + y); }
    void Cls() override {}

private:
    // Makes the value count as used; otherwise an optimiser that sees through the calls could drop
    // the arithmetic being timed.
    static void sink(float v) { benchmark::DoNotOptimize(v); }
};

void BM_DrawGraphComputeOnly(benchmark::State& state)
{
    PlotState plot;
    NullSurface surface;
    // Runs once, before the timed loop; all iterations then share this one state.
    InitScale(plot, surface);
    plot.sngs = 0.6f;
    for (auto _ : state)
        DrawGraph(plot, surface);
}
BENCHMARK(BM_DrawGraphComputeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
