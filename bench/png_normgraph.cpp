// The default picture (standard deviation 0.6, mean 5) drawn by the window's
// own surface offscreen at 507 x 329 and written to the PNG named on the
// command line.
#include "Canvas.h"
#include "DrawGraph.h"
#include "PlotState.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Canvas canvas;
    canvas.resize(507, 329);
    PlotState state;
    InitScale(state, canvas);
    state.sngs = 0.6f;
    DrawGraph(state, canvas);
    // Quality 80 is zlib's fast level: about the same size for a picture of
    // flat areas and thin lines, at a fraction of the default's time.
    return canvas.picture().save(QString::fromLocal8Bit(argv[1]), "PNG", 80) ? 0 : 1;
}
