// Thousands of random real events on the window, from a fixed seed. After
// every step the program is alive, no message box is left open, the plot
// state changed only on an accepted GRAF, and the picture equals what a
// separate surface draws from a replay of the accepted GRAFs since the last
// CLS. Set NORMGRAPH_SEED to replay a failure, NORMGRAPH_STEPS for a longer run.
#include "ExpectedTexts.h"
#include "UserActions.h"
#include "plot/DrawGraph.h"
#include "window/Canvas.h"
#include "window/Form1.h"
#include "window/QtText.h"

#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

using namespace Qt::StringLiterals;

namespace {

struct Drawn {
    float sngs, sngh;
};

// A box's number as the README's rules read it, worked out here without the
// program's reader: blanks around it dropped, the characters an input method
// types taken for their ASCII ones, then a plain decimal read to double by
// the standard library and rounded to single precision. Nothing when it is
// not a number, or its value does not fit a float: infinite once it rounds
// past the largest float, or a non-zero value rounding to zero. (Rounding
// twice, to double and then to float, could differ from rounding once only
// for a text within 2^-29 of halfway between floats, which none of these is.)
std::optional<float> readByTheRules(const QString& text)
{
    static const QString blanks = u" \t\r\n\u3000"_s;
    qsizetype begin = 0, end = text.size();
    while (begin < end && blanks.contains(text[begin]))
        ++begin;
    while (end > begin && blanks.contains(text[end - 1]))
        --end;
    std::string plain;
    for (const QChar c : QStringView(text).sliced(begin, end - begin)) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            plain += char(u);
        else if (u >= u'０' && u <= u'９')
            plain += char('0' + (u - u'０'));
        else if (u == u'.' || u == u'．' || u == u'。')
            plain += '.';
        else if (u == u'+' || u == u'＋')
            plain += '+';
        else if (u == u'-' || u == u'－' || u == u'\u2212' || u == u'ー')
            plain += '-';
        else if (u == u'e' || u == u'ｅ')
            plain += 'e';
        else if (u == u'E' || u == u'Ｅ')
            plain += 'E';
        else
            return std::nullopt;
    }
    static const QRegularExpression decimal(u"^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$"_s);
    if (!decimal.match(QString::fromLatin1(plain)).hasMatch())
        return std::nullopt;
    const char* first = plain.data() + (plain[0] == '+');
    double value = 0;
    if (std::from_chars(first, plain.data() + plain.size(), value).ec != std::errc{})
        return std::nullopt;  // beyond double either way: beyond float too
    constexpr double kLargest = std::numeric_limits<float>::max();
    constexpr double kHalfwayToInfinity = 0x1.ffffffp127;  // ties go to the even one, infinity
    if (std::fabs(value) >= kHalfwayToInfinity)
        return std::nullopt;
    const float single =
        std::fabs(value) > kLargest ? std::copysign(float(kLargest), float(value)) : float(value);
    if (single == 0 && value != 0)
        return std::nullopt;
    return single;
}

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
    const auto sd = readByTheRules(deviation);
    const auto mu = readByTheRules(mean);
    if (!sd || !mu)
        return {std::nullopt, toQString(expected::notNumber)};
    if (!(*sd > 0))
        return {std::nullopt, toQString(expected::notPositive)};
    // The mean less 5 in double, as the plotter keeps it, then single: the
    // difference stays within float's range, so a plain conversion rounds it.
    return {Drawn{*sd, float(double{*mu} - 5)}, QString()};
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
