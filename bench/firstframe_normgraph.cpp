// normgraph's window from start to its first frame, then out.
#include "FirstFrame.h"
#include "window/Form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Form1 form;
    QuitAfterFirstPaint quit;
    form.show();
    return app.exec();
}
