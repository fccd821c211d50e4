// The toolkit's floor for a window with Japanese text: the bare window of
// normgraph's size with one label, from start to its first frame, then out.
// Any text brings fontconfig's start-up and the Japanese font with it.
#include "FirstFrame.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(507, 329);
    auto* label = new QLabel(QStringLiteral("標準偏差値＝"), &window);
    label->setGeometry(8, 16, 73, 17);
    QuitAfterFirstPaint quit;
    window.show();
    return app.exec();
}
