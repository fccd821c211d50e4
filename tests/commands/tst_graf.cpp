#include "BitCast.h"
#include "BitExact.h"
#include "Commands.h"
#include "PlotState.h"
#include "QtText.h"
#include "RecordingSurface.h"

#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <variant>

using namespace Qt::StringLiterals;
using Op = RecordingSurface::Op;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Point {
    float x, y;
};

// FNV-1a over the bits of the points, x then y.
std::uint64_t hashOf(const std::vector<RecordingSurface::Call>& penLines)
{
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const auto& call : penLines) {
        for (const float v : {float(call.x1), float(call.y1)}) {
            h ^= bitCast<std::uint32_t>(v);
            h *= 0x100000001b3u;
        }
    }
    return h;
}

}  // namespace

Q_DECLARE_METATYPE(Point)

// The GRAF command from its two texts to every drawing call, bit for bit.
class TestGraf : public QObject {
    Q_OBJECT

private slots:
    void everyCall_data();
    void everyCall();
};

// Worked out independently by tests/tools/graf_expected.py: the texts' values,
// the curve's first, middle and last points, the marker's x, and a hash over
// the bits of all 1001 curve points.
void TestGraf::everyCall_data()
{
    QTest::addColumn<QString>("deviation");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<float>("sngs");
    QTest::addColumn<float>("sngh");
    QTest::addColumn<float>("marker");
    QTest::addColumn<Point>("first");
    QTest::addColumn<Point>("middle");
    QTest::addColumn<Point>("last");
    QTest::addColumn<quint64>("hash");
    QTest::addColumn<float>("meanValue");

    QTest::newRow("0.6, 5") << "0.6"
                            << "5" << 0x1.333334p-1f << 0.0f << 0x1.4p+2f << Point{0.0f, 0x1.3f0d14p-51f}
                            << Point{0x1.4p+2f, 0x1.546e44p-1f} << Point{0x1.4p+3f, 0x1.3f0d14p-51f}
                            << Q_UINT64_C(0xeed0b200e9bc50af) << 5.0f;
    QTest::newRow("2, 7.5") << "2"
                            << "7.5" << 0x1p+1f << 0x1.4p+1f << 0x1.ep+2f << Point{0x1.4p+1f, 0x1.1f2f06p-7f}
                            << Point{0x1.ep+2f, 0x1.988454p-3f} << Point{0x1.9p+3f, 0x1.1f2f06p-7f}
                            << Q_UINT64_C(0xd2bc7e583ce7ca33) << 7.5f;
    QTest::newRow("0.3, -1") << u"０．３"_s << u"－１"_s << 0x1.333334p-2f << -0x1.8p+2f << -0x1p+0f
                             << Point{-0x1.8p+2f, 0.0f} << Point{-0x1p+0f, 0x1.546e44p+0f}
                             << Point{0x1p+2f, 0.0f} << Q_UINT64_C(0x9a66c8b09535d32f) << -1.0f;
    QTest::newRow("1e-3, 5") << "1e-3"
                             << "5" << 0x1.0624dep-10f << 0.0f << 0x1.4p+2f << Point{0.0f, 0.0f}
                             << Point{0x1.4p+2f, 0x1.8ef138p+8f} << Point{0x1.4p+3f, 0.0f}
                             << Q_UINT64_C(0x703f5556701a89f5) << 5.0f;
    QTest::newRow("1e-39, 5") << "1e-39"
                              << "5" << 0x1.5c73p-130f << 0.0f << 0x1.4p+2f << Point{0.0f, 0.0f}
                              << Point{0x1.4p+2f, kInf} << Point{0x1.4p+3f, 0.0f}
                              << Q_UINT64_C(0xf348afa178bdaf51) << 5.0f;
    QTest::newRow("25, 1000") << "25"
                              << "1000" << 0x1.9p+4f << 0x1.f18p+9f << 0x1.f4p+9f
                              << Point{0x1.f18p+9f, 0x1.004614p-6f} << Point{0x1.f4p+9f, 0x1.057368p-6f}
                              << Point{0x1.f68p+9f, 0x1.004614p-6f} << Q_UINT64_C(0x430c341adc8a2ce9)
                              << 1000.0f;
}

void TestGraf::everyCall()
{
    QFETCH(QString, deviation);
    QFETCH(QString, mean);
    QFETCH(float, sngs);
    QFETCH(float, sngh);
    QFETCH(float, marker);
    QFETCH(Point, first);
    QFETCH(Point, middle);
    QFETCH(Point, last);
    QFETCH(quint64, hash);
    QFETCH(float, meanValue);

    PlotState state;
    RecordingSurface surface;
    InitScale(state, surface);
    surface.calls.clear();
    const auto drawn = commands::Graf(toUtf16(deviation), toUtf16(mean), state, surface);
    QVERIFY(std::holds_alternative<commands::Curve>(drawn));
    QCOMPARE_BITS(state.sngs, sngs);
    QCOMPARE_BITS(state.sngh, sngh);

    const auto& calls = surface.calls;
    QCOMPARE(calls.size(), std::size_t{1004});
    // The axis, from the origin to the width, and the pen to the origin.
    QCOMPARE(calls[0].op, Op::Line);
    QCOMPARE_BITS(calls[0].x1, 0.0);
    QCOMPARE_BITS(calls[0].y1, 0.0);
    QCOMPARE_BITS(calls[0].x2, 10.0);
    QCOMPARE_BITS(calls[0].y2, 0.0);
    QCOMPARE(calls[1].op, Op::PSet);
    QCOMPARE_BITS(calls[1].x1, 0.0);
    QCOMPARE_BITS(calls[1].y1, 0.0);

    // The curve, from the pen on.
    const std::vector<RecordingSurface::Call> curve(calls.begin() + 2, calls.begin() + 1003);
    for (const auto& call : curve)
        QCOMPARE(call.op, Op::PenLine);
    QCOMPARE_BITS(float(curve[0].x1), first.x);
    QCOMPARE_BITS(float(curve[0].y1), first.y);
    QCOMPARE_BITS(float(curve[500].x1), middle.x);
    QCOMPARE_BITS(float(curve[500].y1), middle.y);
    QCOMPARE_BITS(float(curve[1000].x1), last.x);
    QCOMPARE_BITS(float(curve[1000].y1), last.y);
    QCOMPARE(hashOf(curve), hash);

    // What GRAF tells of the curve: the numbers read, and its highest point.
    const commands::Curve& told = std::get<commands::Curve>(drawn);
    QCOMPARE_BITS(told.deviation, sngs);
    QCOMPARE_BITS(told.mean, meanValue);
    const auto highest = std::max_element(
        curve.begin(), curve.end(), [](const auto& a, const auto& b) { return float(a.y1) < float(b.y1); });
    QCOMPARE_BITS(told.peak, float(highest->y1));

    // The marker, one unit tall at the peak.
    QCOMPARE(calls[1003].op, Op::Line);
    QCOMPARE_BITS(calls[1003].x1, double{marker});
    QCOMPARE_BITS(calls[1003].y1, 0.0);
    QCOMPARE_BITS(calls[1003].x2, double{marker});
    QCOMPARE_BITS(calls[1003].y2, 1.0);
}

QTEST_APPLESS_MAIN(TestGraf)
#include "tst_graf.moc"
