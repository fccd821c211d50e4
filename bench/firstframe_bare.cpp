// The toolkit's floor: an empty Qt Widgets window of normgraph's size from
// start to its first frame, then out.
#include "FirstFrame.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(507, 329);
    QuitAfterFirstPaint quit;
    window.show();
    return app.exec();
}
