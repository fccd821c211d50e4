// A whole ＧＲＡＦ click on the offscreen platform, phase by phase: the
// command (reading the texts and the drawing calls), the rasterising of
// the new strokes (within the click's handler in builds whose canvas is
// asked once for the changes, after the command), and the repaint with the event loop run as the program
// runs it. Prints the best of many clicks for each, which repeats to within
// a few tenths of a microsecond where a median of this virtual machine's
// timings swings by a fifth. Pass --dpr=N for device pixels per logical one
// and --clicks=N for how many (3000).
//
// bench/compare-click builds it against an earlier commit's window too, so
// it uses only what the window has long offered.
#include "window/Canvas.h"
#include "window/Form1.h"

#include <QApplication>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Rasterises what the command drew, as the canvas does once the command is
// done. Builds that have no bringUpToDate() did it in upToDateImage(), whose
// image was coloured whole anyway.
template <typename C> void rasteriseNow(C& canvas)
{
    if constexpr (requires { canvas.bringUpToDate(); })
        canvas.bringUpToDate();
    else
        canvas.upToDateImage();
}

void settle()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv)
{
    int clicks = 3000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dpr=", 6) == 0)
            qputenv("QT_SCALE_FACTOR", argv[i] + 6);
        else if (std::strncmp(argv[i], "--clicks=", 9) == 0)
            clicks = std::max(1, std::stoi(argv[i] + 9));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Form1 form;
    form.show();
    while (!form.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();

    double click = 1e9, command = 1e9, rasterise = 1e9, repaint = 1e9;
    for (int i = 0; i < clicks; ++i) {
        const auto start = Clock::now();
        form.Command1->click();
        const auto commanded = Clock::now();
        rasteriseNow(*form.canvas());
        const auto rasterised = Clock::now();
        settle();
        const auto repainted = Clock::now();
        click = std::min(click, microseconds(start, repainted));
        command = std::min(command, microseconds(start, commanded));
        rasterise = std::min(rasterise, microseconds(commanded, rasterised));
        repaint = std::min(repaint, microseconds(rasterised, repainted));
        form.Command2->click();  // CLS, so that every click draws anew
        settle();
    }
    std::printf("dpr %g  click %.1f us  command %.1f  rasterise %.1f  repaint %.1f  (best of %d)\n",
                form.devicePixelRatioF(), click, command, rasterise, repaint, clicks);
}
