#include "Form1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// While the toolkit connects to the display, its messages are held back: if
// no display can be opened, the user gets one plain line and an exit status
// instead of the toolkit's abort, its core dump and a list of plugins.
struct StartupMessages {
    static inline QtMessageHandler previous = nullptr;
    static inline std::vector<std::pair<QtMsgType, QString>> held;

    static void hold(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtFatalMsg) {
            std::fputs("normgraph: needs a graphical display, and none could be opened; "
                       "to run without one, use a virtual X server: xvfb-run normgraph\n",
                       stderr);
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
        held.emplace_back(type, message);
    }

    static void release()
    {
        qInstallMessageHandler(previous);
        for (const auto& [type, message] : held)
            previous(type, QMessageLogContext(), message);
        held.clear();
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    StartupMessages::previous = qInstallMessageHandler(&StartupMessages::hold);
    QApplication app(argc, argv);
    StartupMessages::release();

    Form1 form;
    form.show();
    return app.exec();
}
