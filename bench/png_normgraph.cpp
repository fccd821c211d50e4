// The default picture (standard deviation 0.6, mean 5) drawn by the window's
// own rasteriser at 507 x 329, with no window, and written to the PNG named on
// the command line at the PNG writer's default compression.
#include "canvas/Picture.h"
#include "plot/DrawGraph.h"
#include "plot/PlotState.h"
#include "window/QtBridge.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Picture picture;
    picture.fitRaster({507, 329}, 1, rgb(0, 0, 0), rgb(255, 255, 255));
    PlotState state;
    InitScale(state, picture);
    state.sngs = 0.6f;
    DrawGraph(state, picture);
    picture.addNew();
    return imageOver(picture.raster().image(), 1).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
