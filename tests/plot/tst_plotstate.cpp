#include "BitExact.h"
#include "DrawGraph.h"
#include "PlotState.h"
#include "RecordingSurface.h"

#include <QtTest>

using Op = RecordingSurface::Op;

class TestPlotState : public QObject {
    Q_OBJECT

private slots:
    void startsAtZero();
    void initScaleSetsWorld_data();
    void initScaleSetsWorld();
    void initScaleLeavesCurveAndDrawing();
};

void TestPlotState::startsAtZero()
{
    const PlotState state;
    QCOMPARE_BITS(state.sngs, 0.0f);
    QCOMPARE_BITS(state.sngh, 0.0f);
    QCOMPARE(state.intFW, std::int16_t{0});
    QCOMPARE(state.intFH, std::int16_t{0});
}

// Whatever ran before, the world comes out the same.
void TestPlotState::initScaleSetsWorld_data()
{
    QTest::addColumn<int>("intFW");
    QTest::addColumn<int>("intFH");

    QTest::newRow("fresh") << 0 << 0;
    QTest::newRow("already set") << 10 << 1;
    QTest::newRow("disturbed") << -7 << 32767;
}

void TestPlotState::initScaleSetsWorld()
{
    QFETCH(int, intFW);
    QFETCH(int, intFH);

    PlotState state;
    state.intFW = static_cast<std::int16_t>(intFW);
    state.intFH = static_cast<std::int16_t>(intFH);
    RecordingSurface surface;
    InitScale(state, surface);

    QCOMPARE(state.intFW, std::int16_t{10});
    QCOMPARE(state.intFH, std::int16_t{1});
    QCOMPARE(surface.calls.size(), std::size_t{1});
    const auto& scale = surface.calls[0];
    QCOMPARE(scale.op, Op::Scale);
    // Computed from 10 and 1 in double, so exactly the nearest doubles.
    QCOMPARE_BITS(scale.x1, -1.0);
    QCOMPARE_BITS(scale.y1, 1.4);
    QCOMPARE_BITS(scale.x2, 11.0);  // 10 * 1.1 in double rounds to 11 exactly
    QCOMPARE_BITS(scale.y2, -0.1);
}

void TestPlotState::initScaleLeavesCurveAndDrawing()
{
    PlotState state;
    RecordingSurface surface;
    InitScale(state, surface);
    state.sngs = 0.6f;
    state.sngh = 2.5f;
    DrawGraph(state, surface);
    const auto drawn = surface.calls.size();

    InitScale(state, surface);
    InitScale(state, surface);

    QCOMPARE_BITS(state.sngs, 0.6f);
    QCOMPARE_BITS(state.sngh, 2.5f);
    QCOMPARE(surface.calls.size(), drawn + 2);
    for (std::size_t i = drawn; i < surface.calls.size(); ++i) {
        QCOMPARE(surface.calls[i].op, Op::Scale);
        QCOMPARE_BITS(surface.calls[i].x2, surface.calls[0].x2);
    }
}

QTEST_APPLESS_MAIN(TestPlotState)
#include "tst_plotstate.moc"
