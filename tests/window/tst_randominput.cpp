// Thousands of random real events on the window, from a fixed seed. After
// every step the program is alive, no message box is left open, the plot
// state changed only on an accepted GRAF, and the picture equals what a
// separate surface draws from a replay of the accepted GRAFs since the last
// CLS. Set NORMGRAPH_SEED to replay a failure, NORMGRAPH_STEPS for a longer run.
#include "ExpectedTexts.h"
#include "UserActions.h"
#include "commands/NumberText.h"
#include "plot/DrawGraph.h"
#include "plot/Narrow.h"
#include "window/Canvas.h"
#include "window/Form1.h"
#include "window/QtText.h"

#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include <bit>
#include <optional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

struct Drawn {
    float sngs, sngh;
};

// What GRAF must make of the two texts, worked out from them by the rules,
// not read back from the window: the values to draw, or the message.
struct Expected {
    std::optional<Drawn> graf;
    QString message;
};

Expected expectedFor(const QString& deviation, const QString& mean)
{
    if (deviation.isEmpty() || mean.isEmpty())
        return {std::nullopt, toQString(expected::empty)};
    const auto sd = parseSingle(toUtf16(deviation));
    const auto mu = parseSingle(toUtf16(mean));
    if (!sd || !mu)
        return {std::nullopt, toQString(expected::notNumber)};
    if (!(*sd > 0))
        return {std::nullopt, toQString(expected::notPositive)};
    return {Drawn{*sd, narrowToFloat(double{*mu} - 5)}, QString()};
}

class RandomUser {
public:
    explicit RandomUser(std::uint32_t seed) : rng_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // A text of the kinds people type, and some they should not.
    QString text()
    {
        // clang-format off
        static const QString pieces[] = {
            "0", "1", "5", "0.6", "7.5", "-", "+", ".", "e", "E", "e-", "1e39", "1e-39", "1e-50",
            " ", u"\u3000"_s, u"０"_s, u"．"_s, u"６"_s, u"－"_s, u"ｅ"_s, u"\u2212"_s, u"ー"_s,
            "inf", "nan", "x", ",", "0x1p3",
            "3.4028235e38", "340282356779733661637539395458142568448",
        };
        // clang-format on
        QString text;
        switch (pick(8)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:  // a number as it should be, mostly positive
            text = QString::number(std::uniform_real_distribution<double>(-1, 10)(rng_), 'g', 1 + pick(9));
            break;
        case 5:  // pieces, well or badly put together
            for (int i = pick(5); i >= 0; --i)
                text += pieces[pick(std::size(pieces))];
            break;
        case 6:  // any characters, control ones included
            for (int i = pick(12); i >= 0; --i)
                text += QChar(char16_t(pick(3) == 0 ? pick(0x20) : 0x20 + pick(0x3000)));
            break;
        default:  // very long
            text = QString(pick(2000), QChar(u"0１.e "[pick(5)]));
        }
        return text;
    }

private:
    std::mt19937 rng_;
};

}  // namespace

class TestRandomInput : public QObject {
    Q_OBJECT

private slots:
    void randomEvents();
};

void TestRandomInput::randomEvents()
{
    const std::uint32_t seed = qEnvironmentVariableIsSet("NORMGRAPH_SEED")
                                   ? qEnvironmentVariable("NORMGRAPH_SEED").toUInt()
                                   : 20261212u;
    const int steps = qEnvironmentVariableIntValue("NORMGRAPH_STEPS") > 0
                          ? qEnvironmentVariableIntValue("NORMGRAPH_STEPS")
                          : 3000;
    qInfo("seed %u, %d steps (NORMGRAPH_SEED=%u replays this run)", seed, steps, seed);
    // The offscreen platform says this of every message box; nothing to see.
    static QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.startsWith(u"This plugin does not support propagateSizeHints"))
                previous(type, context, message);
        });
    RandomUser user(seed);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    std::vector<Drawn> accepted;  // since the last CLS

    int messages = 0;

    int grafs = 0;
    for (int step = 0; step < steps; ++step) {
        const PlotState before = form.plotState();
        bool clicked = false;
        bool drew = false;
        switch (user.pick(8)) {
        case 0:
        case 1: {  // type into a box, replacing or adding
            QLineEdit* box = user.pick(2) ? form.Text1 : form.Text2;
            if (user.pick(4))
                box->clear();
            const QString text = user.text();
            typeText(box, QStringView(text).left(40));
            if (text.size() > 40)  // the rest as one paste
                box->insert(text.mid(40));
            break;
        }
        case 2:
        case 3: {  // GRAF
            const Expected expected = expectedFor(form.Text1->text(), form.Text2->text());
            const auto seen =
                clickClosingMessages(form.Command1, user.pick(2) ? Qt::Key_Return : Qt::Key_Escape);
            clicked = true;
            ++grafs;
            messages += int(seen.size());
            drew = seen.empty();
            QCOMPARE(drew, expected.graf.has_value());
            if (drew) {
                accepted.push_back(*expected.graf);
                QVERIFY(std::bit_cast<std::uint32_t>(form.plotState().sngs) ==
                            std::bit_cast<std::uint32_t>(expected.graf->sngs) &&
                        std::bit_cast<std::uint32_t>(form.plotState().sngh) ==
                            std::bit_cast<std::uint32_t>(expected.graf->sngh));
            } else {
                QVERIFY2(seen.size() == 1, "more than one message for one GRAF");
                QCOMPARE(seen[0].text, expected.message);
            }
            break;
        }
        case 4:  // CLS
            QTest::mouseClick(form.Command2, Qt::LeftButton);
            accepted.clear();
            break;
        case 5:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Tab);
            break;
        case 6: form.resize(200 + user.pick(600), 150 + user.pick(400)); break;
        default:  // a backspace
            QTest::keyClick(user.pick(2) ? form.Text1 : form.Text2, Qt::Key_Backspace);
        }

        const QString where = QString("step %1 (seed %2)").arg(step).arg(seed);
        QVERIFY2(!QApplication::activeModalWidget(), qPrintable(where + ": a message box is open"));
        if (drew) {
            QVERIFY2(std::isfinite(form.plotState().sngs) && form.plotState().sngs > 0, qPrintable(where));
            QVERIFY2(std::isfinite(form.plotState().sngh), qPrintable(where));
        } else {
            QVERIFY2(std::bit_cast<std::uint32_t>(form.plotState().sngs) ==
                             std::bit_cast<std::uint32_t>(before.sngs) &&
                         std::bit_cast<std::uint32_t>(form.plotState().sngh) ==
                             std::bit_cast<std::uint32_t>(before.sngh),
                     qPrintable(where + ": the plot state changed without an accepted GRAF"));
        }
        QCOMPARE(form.plotState().intFW, std::int16_t{10});
        QCOMPARE(form.plotState().intFH, std::int16_t{1});

        // Compare pictures now and then, and always after a GRAF or CLS.
        if (clicked || step % 50 == 0) {
            Canvas replay;
            replay.resize(form.canvas()->size());
            PlotState state;
            InitScale(state, replay.picture());
            for (const Drawn& g : accepted) {
                state.sngs = g.sngs;
                state.sngh = g.sngh;
                DrawGraph(state, replay.picture());
            }
            QVERIFY2(form.canvas()->upToDateImage() == replay.upToDateImage(),
                     qPrintable(where + ": the picture differs"));
        }
    }
    qInfo("%d GRAFs, %d refused with a message", grafs, messages);
    QVERIFY(grafs - messages > grafs / 10);  // the run did draw, not only refuse
}

QTEST_MAIN(TestRandomInput)
#include "tst_randominput.moc"
