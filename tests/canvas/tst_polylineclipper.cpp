#include "PolylineClipper.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Runs = std::vector<std::vector<Point>>;

Runs clip(std::vector<float> xy)
{
    PolylineClipper clipper(Box{0, 0, 10, 10});
    Runs runs;
    clipper.clip(xy, [&](std::span<const Point> run) { runs.emplace_back(run.begin(), run.end()); });
    return runs;
}

bool near(const Point& a, const Point& b)
{
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<float>)
Q_DECLARE_METATYPE(Runs)

class TestPolylineClipper : public QObject {
    Q_OBJECT

private slots:
    void runs_data();
    void runs();
};

void TestPolylineClipper::runs_data()
{
    QTest::addColumn<std::vector<float>>("xy");
    QTest::addColumn<Runs>("expected");

    QTest::newRow("inside") << std::vector<float>{1, 1, 2, 3, 4, 4} << Runs{{{1, 1}, {2, 3}, {4, 4}}};
    QTest::newRow("out and back in") << std::vector<float>{2, 5, 12, 5, 8, 5}
                                     << Runs{{{2, 5}, {10, 5}}, {{10, 5}, {8, 5}}};
    QTest::newRow("crossing from outside to outside")
        << std::vector<float>{-5, 5, 15, 5} << Runs{{{0, 5}, {10, 5}}};
    QTest::newRow("diagonal corner cut") << std::vector<float>{-1, 1, 1, -1} << Runs{{{0, 0}, {0, 0}}};
    QTest::newRow("wholly outside") << std::vector<float>{-5, -5, -1, 20, 20, 20} << Runs{};
    QTest::newRow("NaN breaks the line")
        << std::vector<float>{1, 1, 2, 2, kNaN, 3, 4, 4, 5, 5} << Runs{{{1, 1}, {2, 2}}, {{4, 4}, {5, 5}}};
    QTest::newRow("NaN everywhere") << std::vector<float>{kNaN, kNaN, kNaN, 1, 1, kNaN} << Runs{};
    // A spike to infinity leaves the box straight up from the finite point.
    QTest::newRow("spike to infinity")
        << std::vector<float>{4, 5, 5, kInf, 6, 5} << Runs{{{4, 5}, {4, 10}}, {{6, 10}, {6, 5}}};
    QTest::newRow("both ends infinite, beyond one edge")
        << std::vector<float>{-kInf, kInf, kInf, kInf} << Runs{};
    QTest::newRow("infinite ends across") << std::vector<float>{-kInf, 5, kInf, 5} << Runs{{{0, 5}, {10, 5}}};
    QTest::newRow("far end beyond two edges")
        << std::vector<float>{5, 5, 3e38f, 3e38f} << Runs{{{5, 5}, {10, 10}}};
    QTest::newRow("largest floats") << std::vector<float>{-3.4e38f, 5, 3.4e38f, 5} << Runs{{{0, 5}, {10, 5}}};
    QTest::newRow("lone point inside") << std::vector<float>{3, 3} << Runs{{{3, 3}}};
    QTest::newRow("lone point outside") << std::vector<float>{11, 3} << Runs{};
    QTest::newRow("lone infinite point") << std::vector<float>{kInf, 3} << Runs{};
    QTest::newRow("nothing") << std::vector<float>{} << Runs{};
}

void TestPolylineClipper::runs()
{
    QFETCH(std::vector<float>, xy);
    QFETCH(Runs, expected);

    const Runs got = clip(xy);
    QCOMPARE(got.size(), expected.size());
    for (std::size_t r = 0; r < got.size(); ++r) {
        QCOMPARE(got[r].size(), expected[r].size());
        for (std::size_t i = 0; i < got[r].size(); ++i)
            QVERIFY2(near(got[r][i], expected[r][i]), qPrintable(QString("run %1 point %2: (%3, %4)")
                                                                     .arg(r)
                                                                     .arg(i)
                                                                     .arg(got[r][i].x, 0, 'g', 17)
                                                                     .arg(got[r][i].y, 0, 'g', 17)));
    }
}

QTEST_APPLESS_MAIN(TestPolylineClipper)
#include "tst_polylineclipper.moc"
