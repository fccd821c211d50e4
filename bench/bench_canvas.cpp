// The on-screen surface on the offscreen platform: a GRAF into the backing
// picture, a whole click, a repaint and a resize as pictures accumulate, and
// the memory held. Pass --dpr=2 (or 1.5) for device pixels per logical one.
#include "plot/DrawGraph.h"
#include "plot/PlotState.h"
#include "window/Canvas.h"
#include "window/Form1.h"

#include <QPushButton>

#include <QApplication>
#include <QImage>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Standard deviation 0.6 at a mean that differs from picture to picture, or
// the same picture every time.
void drawPictures(Canvas& canvas, int pictures, bool distinct)
{
    PlotState state;
    InitScale(state, canvas.picture());
    state.sngs = 0.6f;
    for (int i = 0; i < pictures; ++i) {
        state.sngh = distinct ? -2.0f + 4.0f * float(i) / float(std::max(pictures, 1)) : 0.0f;
        DrawGraph(state, canvas.picture());
    }
    canvas.showChanges();
}

// Lets the event loop run until nothing is left to do, as the running
// program does between clicks.
void settle()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// A window with `pictures` curves drawn over each other, already on screen.
std::unique_ptr<Form1> windowWith(int pictures, bool distinct = true)
{
    auto form = std::make_unique<Form1>();
    form->show();
    drawPictures(*form->canvas(), pictures, distinct);
    form->canvas()->bringUpToDate();
    while (!form->windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
    return form;
}

// The computation and the rasterising of one picture, without the repaint.
void BM_Graf(benchmark::State& state)
{
    auto form = windowWith(0);
    Canvas& canvas = *form->canvas();
    for (auto _ : state) {
        drawPictures(canvas, 1, false);
        canvas.bringUpToDate();
        state.PauseTiming();
        canvas.picture().Cls();  // keep the record from growing across iterations
        canvas.showChanges();
        settle();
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

// A whole click on GRAF as the running program handles it: the command, the
// rasterising, and the repaint of what it drew, the events in between
// processed as the event loop would.
void BM_Click(benchmark::State& state)
{
    auto form = windowWith(0);
    PaintCounter painted(form->canvas());
    for (auto _ : state) {
        form->Command1->click();
        settle();
        state.PauseTiming();
        form->Command2->click();  // CLS, so that every click draws anew
        settle();
        state.ResumeTiming();
    }
    if (painted.count < static_cast<int>(state.iterations()))
        state.SkipWithError("a click was not repainted");
    state.counters["dpr"] = form->devicePixelRatioF();
}
BENCHMARK(BM_Click)->Unit(benchmark::kMicrosecond);

// What a resize blocks the window for (the resize, and the canvas's paint
// event, which shows the picture at once, stretched when the crisp one is
// more than a frame's work), and then how long until the crisp picture at
// the new size is complete. Arguments: pictures, and 1 when they differ.
void resizeLoop(benchmark::State& state, bool untilCrisp)
{
    auto form = windowWith(static_cast<int>(state.range(0)), state.range(1) != 0);
    Canvas& canvas = *form->canvas();
    bool larger = false;
    for (auto _ : state) {
        larger = !larger;
        form->resize(larger ? QSize(600, 400) : QSize(507, 329));
        QApplication::sendPostedEvents();
        canvas.repaint();
        if (untilCrisp)
            canvas.bringUpToDate();
        state.PauseTiming();
        canvas.bringUpToDate();
        settle();
        state.ResumeTiming();
    }
}

void BM_Resize(benchmark::State& state)
{
    resizeLoop(state, false);
}
// A few iterations: each waits, untimed, for the crisp picture of the last.
BENCHMARK(BM_Resize)->ArgsProduct({{1, 100, 1000}, {0, 1}})->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_ResizeUntilCrisp(benchmark::State& state)
{
    resizeLoop(state, true);
}
BENCHMARK(BM_ResizeUntilCrisp)->ArgsProduct({{1, 1000}, {1}})->Iterations(6)->Unit(benchmark::kMillisecond);

// The canvas of a maximised window resized by a step, as a user dragging a
// corner: what its resize and its repaint block the GUI thread for. The
// window itself stays at the largest size, so that what the window system's
// backing store costs for a new size (the same for any window that large) is
// left out. Arguments: logical width and height, and pictures (distinct).
// Run with --dpr=2 for a 4K screen.
void BM_ResizeLarge(benchmark::State& state)
{
    auto form = windowWith(static_cast<int>(state.range(2)));
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    form->resize(size);
    Canvas& canvas = *form->canvas();
    canvas.resize(size);
    canvas.bringUpToDate();
    settle();
    bool smaller = false;
    for (auto _ : state) {
        smaller = !smaller;
        canvas.resize(smaller ? size - QSize(8, 8) : size);  // the resize event comes at once
        canvas.repaint();
        state.PauseTiming();
        canvas.bringUpToDate();
        settle();
        state.ResumeTiming();
    }
    state.counters["dpr"] = canvas.devicePixelRatioF();
}
BENCHMARK(BM_ResizeLarge)
    ->ArgsProduct({{1920}, {1080}, {1, 1000}})
    ->ArgsProduct({{2560}, {1440}, {1, 1000}})
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

void BM_MemoryHeld(benchmark::State& state)
{
    const auto pictures = state.range(0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = windowWith(static_cast<int>(pictures));
        bytes = form->canvas()->picture().bytes();
        state.ResumeTiming();
    }
    auto empty = windowWith(0);
    const double record = double(bytes) - double(empty->canvas()->picture().bytes());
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
