#include "window/Accessibility.h"
#include "window/Form1.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

bool displayNamed()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// While the toolkit connects to the window system, its messages are held
// back: if that fails, the user gets a line or two and an exit status instead
// of the toolkit's abort, its core dump and a list of plugins.
struct StartupMessages {
    struct Message {
        QtMsgType type;
        const char* category;  // the toolkit's categories are static strings
        QString text;
    };
    static inline QtMessageHandler previous = nullptr;
    static inline std::vector<Message> held;

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtFatalMsg) {
            if (!displayNamed())
                std::fputs("normgraph: needs a graphical display, and none could be opened; "
                           "to run without one, use a virtual X server: xvfb-run normgraph\n",
                           stderr);
            else
                std::fprintf(stderr, "normgraph: the window system could not be used: %s\n",
                             qUtf8Printable(reason(text)));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
        held.push_back({type, context.category, text});
    }

    // The toolkit's own reason: what its platform layer said before giving up
    // (which plugin, which display), else the first line of its last word.
    static QString reason(const QString& fatal)
    {
        QStringList lines;
        for (const Message& m : held)
            if (m.category && QLatin1StringView(m.category).startsWith(QLatin1StringView("qt.qpa")))
                lines << m.text;
        if (lines.isEmpty())
            return fatal.section(u'\n', 0, 0, QString::SectionSkipEmpty);
        return lines.mid(0, 2).join(QLatin1StringView("; "));
    }

    static void release()
    {
        qInstallMessageHandler(previous);
        for (const Message& m : held)
            previous(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category), m.text);
        held.clear();
    }
};

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/normgraph-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

int main(int argc, char* argv[])
{
    StartupMessages::previous = qInstallMessageHandler(&StartupMessages::hold);
    QApplication app(argc, argv);
    StartupMessages::release();

    // The desktop entry's name, for desktops that match windows to entries.
    QGuiApplication::setDesktopFileName(QStringLiteral(NORMGRAPH_APP_ID));
    QApplication::setWindowIcon(programIcon());
    installAccessibility();

    Form1 form;
    form.show();
    return app.exec();
}
