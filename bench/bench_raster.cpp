// The default picture rasterised into a fresh image, side by side with Qt's
// antialiased painter stroking the same curve's points with the same pen.
// The argument is the device pixel ratio in hundredths.
#include "canvas/Picture.h"
#include "canvas/WorldMapping.h"
#include "plot/DrawGraph.h"
#include "plot/PlotState.h"
#include "window/QtBridge.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const QSize kArea(507, 329);

PictureRecord defaultPicture()
{
    Picture picture;
    PlotState state;
    InitScale(state, picture);
    state.sngs = 0.6f;
    DrawGraph(state, picture);
    return *picture.snapshot().record;
}

double ratioOf(const benchmark::State& state)
{
    return double(state.range(0)) / 100;
}

// The whole picture, axis and marker included, into a raster made for it,
// coloured where there is ink: what the window shows. The rest is paper,
// which the window paints without an image.
void BM_RasterFresh(benchmark::State& state)
{
    const PictureRecord record = defaultPicture();
    const double ratio = ratioOf(state);
    for (auto _ : state) {
        Raster raster(toSize(kArea), ratio, rgb(0, 0, 0), rgb(255, 255, 255));
        raster.add(record, record.strokes());
        benchmark::DoNotOptimize(raster.coverage().bits);
    }
}
BENCHMARK(BM_RasterFresh)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

// The whole picture added to a raster that holds a cleared one: what a GRAF
// after a CLS costs the canvas's raster.
void BM_RasterAdd(benchmark::State& state)
{
    const PictureRecord record = defaultPicture();
    const double ratio = ratioOf(state);
    Raster raster(toSize(kArea), ratio, rgb(0, 0, 0), rgb(255, 255, 255));
    raster.add(record, record.strokes());
    for (auto _ : state) {
        state.PauseTiming();
        raster.clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(raster.add(record, record.strokes()));
    }
}
BENCHMARK(BM_RasterAdd)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

// The curve alone, as device points, through QPainter's antialiased
// drawPolyline into a fresh image filled with paper.
void BM_QPainterPolyline(benchmark::State& state)
{
    const PictureRecord record = defaultPicture();
    const double ratio = ratioOf(state);
    std::vector<QPointF> device;
    for (const PictureRecord::Stroke& stroke : record.strokes()) {
        if (stroke.count <= 2)
            continue;
        const auto mapping = WorldMapping::make(record.world(stroke), toSize(kArea), ratio);
        const auto xy = record.points(stroke);
        for (std::size_t i = 0; i < xy.size(); i += 2) {
            const Point p = mapping->toDevice({xy[i], xy[i + 1]});
            device.emplace_back(p.x, p.y);
        }
    }
    const double pen = WorldMapping::penWidth(ratio);
    for (auto _ : state) {
        QImage image((QSizeF(kArea) * ratio).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(device.data(), int(device.size()));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(device.size());
}
BENCHMARK(BM_QPainterPolyline)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
