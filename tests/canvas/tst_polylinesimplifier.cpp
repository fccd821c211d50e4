#include "PolylineSimplifier.h"

#include <QtTest>

#include <cmath>
#include <vector>

namespace {

using Points = std::vector<Point>;

double distanceToSegment(Point p, Point a, Point b)
{
    const Point d = b - a;
    const double length2 = dot(d, d);
    const double t = length2 > 0 ? std::clamp(dot(p - a, d) / length2, 0.0, 1.0) : 0.0;
    const Point e = p - (a + t * d);
    return std::hypot(e.x, e.y);
}

// Brute force: how far the farthest input point lies from the result.
double worstDistance(const Points& input, std::span<const Point> kept)
{
    double worst = 0;
    for (const Point& p : input) {
        double best = INFINITY;
        for (std::size_t i = 0; i + 1 < kept.size(); ++i)
            best = std::min(best, distanceToSegment(p, kept[i], kept[i + 1]));
        worst = std::max(worst, best);
    }
    return worst;
}

Points sampled(double (*f)(double), double from, double to, int n)
{
    Points points;
    for (int i = 0; i <= n; ++i) {
        const double x = from + (to - from) * i / n;
        points.push_back({x, f(x)});
    }
    return points;
}

}  // namespace

Q_DECLARE_METATYPE(Points)

class TestPolylineSimplifier : public QObject {
    Q_OBJECT

private slots:
    void keepsWithinTolerance_data();
    void keepsWithinTolerance();
    void exactShapes_data();
    void exactShapes();
    void arcOnAverage_data();
    void arcOnAverage();
};

// Dense curves at the scale of the window: every dropped point stays within
// the tolerance, the ends stay, and far fewer points remain.
void TestPolylineSimplifier::keepsWithinTolerance_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<int>("atMost");  // points expected to remain, at most

    QTest::newRow("bell curve, 1001 points over 423 px")
        << sampled([](double x) { return 145 * std::exp(-0.5 * std::pow((x - 253) / 25.0, 2)); }, 42, 465,
                   1000)
        << 250;
    QTest::newRow("steep bell curve")
        << sampled([](double x) { return 2000 * std::exp(-0.5 * std::pow((x - 253) / 2.0, 2)); }, 42, 465,
                   1000)
        << 400;
    QTest::newRow("sine") << sampled([](double x) { return 50 * std::sin(x / 20); }, 0, 500, 1000) << 300;
    QTest::newRow("flat") << sampled([](double) { return 3.0; }, 0, 500, 1000) << 2;
}

void TestPolylineSimplifier::keepsWithinTolerance()
{
    QFETCH(Points, points);
    QFETCH(int, atMost);

    PolylineSimplifier simplifier(1, 1, 0.1);
    const auto kept = simplifier.simplify(points);
    QCOMPARE(kept.front(), points.front());
    QCOMPARE(kept.back(), points.back());
    QVERIFY2(int(kept.size()) <= atMost, qPrintable(QString::number(kept.size())));
    const double worst = worstDistance(points, kept);
    QVERIFY2(worst <= 0.1 + 1e-9, qPrintable(QString::number(worst)));
}

// Shapes whose result is known exactly, with anisotropic scales.
void TestPolylineSimplifier::exactShapes_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<Points>("expected");

    QTest::newRow("corner") << Points{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}
                            << Points{{0, 0}, {2, 0}, {2, 2}};
    QTest::newRow("doubling back") << Points{{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}}
                                   << Points{{0, 0}, {2, 0}, {0, 0}};
    QTest::newRow("zigzag above tolerance")
        << Points{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}} << Points{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
    // 0.01 world units are 0.05 device pixels at a scale of 5: dropped.
    QTest::newRow("wobble below tolerance once scaled")
        << Points{{0, 0}, {1, 0.01}, {2, 0}, {3, 0.01}, {4, 0}} << Points{{0, 0}, {4, 0}};
    QTest::newRow("two points") << Points{{0, 0}, {5, 5}} << Points{{0, 0}, {5, 5}};
    QTest::newRow("repeated point") << Points{{1, 1}, {1, 1}, {1, 1}} << Points{{1, 1}, {1, 1}};
}

void TestPolylineSimplifier::exactShapes()
{
    QFETCH(Points, points);
    QFETCH(Points, expected);

    PolylineSimplifier simplifier(1, 5, 0.1);
    const auto kept = simplifier.simplify(points);
    QCOMPARE(Points(kept.begin(), kept.end()), expected);
}

// A dense arc of a circle: the segments that replace it lie on average on
// the circle, neither inside it (as chords through the kept points would,
// by two thirds of their sagitta) nor outside, and nowhere farther than the
// tolerance from it.
void TestPolylineSimplifier::arcOnAverage_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("sweep");  // radians
    QTest::addColumn<double>("tolerance");

    QTest::newRow("radius 40, quarter turn") << 40.0 << M_PI / 2 << 0.015;
    QTest::newRow("radius 300, a third of a turn") << 300.0 << 2 * M_PI / 3 << 0.015;
    QTest::newRow("radius 5, half a turn, coarse") << 5.0 << M_PI << 0.1;
}

void TestPolylineSimplifier::arcOnAverage()
{
    QFETCH(double, radius);
    QFETCH(double, sweep);
    QFETCH(double, tolerance);

    const Point centre{250, 160};
    const int n = 2000;
    Points points;
    for (int i = 0; i <= n; ++i) {
        const double a = sweep * i / n;
        points.push_back(centre + radius * Point{std::cos(a), std::sin(a)});
    }
    PolylineSimplifier simplifier(1, 1, tolerance);
    const auto kept = simplifier.simplify(points);
    QVERIFY2(kept.size() < points.size() / 4, qPrintable(QString::number(kept.size())));
    QCOMPARE(kept.front(), points.front());
    QCOMPARE(kept.back(), points.back());

    // The radius along the segments, sampled evenly along each.
    double sum = 0, worst = 0, length = 0;
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
        const Point d = kept[i + 1] - kept[i];
        const double piece = std::hypot(d.x, d.y);
        for (int k = 0; k < 64; ++k) {
            const Point q = kept[i] + d * ((k + 0.5) / 64) - centre;
            const double off = std::hypot(q.x, q.y) - radius;
            sum += off * piece / 64;
            worst = std::max(worst, std::abs(off));
        }
        length += piece;
    }
    const double mean = sum / length;
    QVERIFY2(std::abs(mean) <= 0.1 * tolerance, qPrintable(QString::number(mean / tolerance)));
    QVERIFY2(worst <= tolerance, qPrintable(QString::number(worst / tolerance)));
}

QTEST_APPLESS_MAIN(TestPolylineSimplifier)
#include "tst_polylinesimplifier.moc"
