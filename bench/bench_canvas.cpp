// The on-screen surface on the offscreen platform: a GRAF into the backing
// picture, a repaint and a resize as pictures accumulate, and the memory held.
// Pass --dpr=2 for two device pixels to a logical one.
#include "Canvas.h"
#include "DrawGraph.h"
#include "Form1.h"

#include <QApplication>
#include <QImage>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// A window with `pictures` curves drawn over each other, already rasterised.
std::unique_ptr<Form1> windowWith(int pictures)
{
    auto form = std::make_unique<Form1>();
    form->show();
    form->sngs = 0.6f;
    for (int i = 0; i < pictures; ++i)
        DrawGraph(*form, *form->canvas());
    form->canvas()->picture();
    while (!form->windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    return form;
}

void BM_Graf(benchmark::State& state)
{
    auto form = windowWith(0);
    Canvas& canvas = *form->canvas();
    for (auto _ : state) {
        DrawGraph(*form, canvas);
        benchmark::DoNotOptimize(canvas.picture().constBits());
        state.PauseTiming();
        canvas.Cls();  // keep the record from growing across iterations
        canvas.picture();
        state.ResumeTiming();
    }
    state.counters["dpr"] = canvas.devicePixelRatioF();
}
BENCHMARK(BM_Graf)->Unit(benchmark::kMicrosecond);

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// The whole window painted afresh, controls included, into an image of the
// screen's resolution: what an expose costs short of the copy to the screen.
void BM_Repaint(benchmark::State& state)
{
    auto form = windowWith(static_cast<int>(state.range(0)));
    const qreal ratio = form->devicePixelRatioF();
    QImage frame(form->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    PaintCounter painted(form->canvas());
    for (auto _ : state)
        form->render(&frame);
    if (painted.count != static_cast<int>(state.iterations()))
        state.SkipWithError(("the canvas was painted " + std::to_string(painted.count) + " times in " +
                             std::to_string(state.iterations()))
                                .c_str());
}
BENCHMARK(BM_Repaint)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Resize(benchmark::State& state)
{
    auto form = windowWith(static_cast<int>(state.range(0)));
    bool larger = false;
    for (auto _ : state) {
        larger = !larger;
        form->resize(larger ? QSize(600, 400) : QSize(507, 329));
        QApplication::sendPostedEvents();
        benchmark::DoNotOptimize(form->canvas()->picture().constBits());
    }
}
BENCHMARK(BM_Resize)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_MemoryHeld(benchmark::State& state)
{
    const auto pictures = state.range(0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = windowWith(static_cast<int>(pictures));
        bytes = form->canvas()->bytesHeld();
        state.ResumeTiming();
    }
    auto empty = windowWith(0);
    const double record = double(bytes) - double(empty->canvas()->bytesHeld());
    state.counters["bytes_held"] = double(bytes);
    state.counters["record_bytes_per_picture"] = record / double(pictures);
}
BENCHMARK(BM_MemoryHeld)->Arg(1)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--dpr=", 6) == 0)
            qputenv("QT_SCALE_FACTOR", argv[i] + 6);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
