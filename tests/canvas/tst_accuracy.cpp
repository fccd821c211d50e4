// The curve's ink against a supersampled reference of the same polyline: the
// world points as recorded, mapped to device pixels, under a round pen.
#include "DrawGraph.h"
#include "Picture.h"
#include "PlotState.h"
#include "RasterInk.h"
#include "SupersampledStroke.h"
#include "WorldMapping.h"

#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

struct Errors {
    double mean = 0;  // over the pixels either inks, on 0..255
    int max = 0;
    int pixels = 0;
};

// Pixels that `mask` inks are left out.
Errors compare(const QImage& ours, const QImage& reference, const QImage& mask)
{
    Errors e;
    double sum = 0;
    for (int y = 0; y < ours.height(); ++y) {
        const uchar* a = ours.constScanLine(y);
        const uchar* b = reference.constScanLine(y);
        const uchar* m = mask.constScanLine(y);
        for (int x = 0; x < ours.width(); ++x) {
            if ((a[x] == 0 && b[x] == 0) || m[x] != 0)
                continue;
            const int d = std::abs(int(a[x]) - int(b[x]));
            sum += d;
            e.max = std::max(e.max, d);
            ++e.pixels;
        }
    }
    e.mean = e.pixels > 0 ? sum / e.pixels : 0;
    return e;
}

}  // namespace

class TestAccuracy : public QObject {
    Q_OBJECT

private slots:
    void curveMatchesSupersampledReference_data();
    void curveMatchesSupersampledReference();
    void referenceHasRoundEnds();
};

void TestAccuracy::curveMatchesSupersampledReference_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<float>("sd");
    QTest::addColumn<float>("mean");
    const QSize window(507, 329);
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0})
        QTest::addRow("default, ratio %g", ratio) << window << ratio << 0.6f << 5.0f;
    for (const qreal ratio : {1.0, 2.0}) {
        QTest::addRow("sd 2, ratio %g", ratio) << window << ratio << 2.0f << 5.0f;
        QTest::addRow("sd 0.05, ratio %g", ratio) << window << ratio << 0.05f << 5.0f;
        QTest::addRow("mean 2.3, ratio %g", ratio) << window << ratio << 0.6f << 2.3f;
    }
    QTest::newRow("1500 x 1100") << QSize(1500, 1100) << qreal(1) << 0.6f << 5.0f;
}

// Mean absolute error at most 1.5 and largest at most 12, of 255. The curve
// alone is compared, where neither the axis nor the marker lies: they fill
// whole pixels by design, and hide the curve where they cross it.
void TestAccuracy::curveMatchesSupersampledReference()
{
    QFETCH(QSize, area);
    QFETCH(qreal, ratio);
    QFETCH(float, sd);
    QFETCH(float, mean);
    Picture picture;
    PlotState state;
    InitScale(state, picture);
    state.sngs = sd;
    state.sngh = mean - 5;
    DrawGraph(state, picture);
    const auto snapshot = picture.snapshot();
    const PictureRecord& record = *snapshot.record;

    std::vector<PictureRecord::Stroke> curve, straight;
    for (const PictureRecord::Stroke& s : record.strokes())
        (s.count > 2 ? curve : straight).push_back(s);
    QCOMPARE(curve.size(), std::size_t(1));
    Raster ours(toSize(area), ratio, kBlack, kWhite), axisAndMarker(toSize(area), ratio, kBlack, kWhite);
    ours.add(record, curve);
    axisAndMarker.add(record, straight);

    const auto mapping = WorldMapping::make(record.world(curve.front()), toSize(area), ratio);
    QVERIFY(mapping);
    std::vector<Point> device;
    const auto xy = record.points(curve.front());
    for (std::size_t i = 0; i < xy.size(); i += 2)
        device.push_back(mapping->toDevice({xy[i], xy[i + 1]}));
    const QImage reference =
        supersampledStroke(device, mapping->pen(), QSize(ours.pixelSize().width, ours.pixelSize().height));

    const Errors e = compare(inkOf(ours), reference, inkOf(axisAndMarker));
    qInfo("%d pixels inked, mean error %.3f, largest %d (of 255)", e.pixels, e.mean, e.max);
    QVERIFY(e.pixels > 0);
    QVERIFY2(e.mean <= 1.5, qPrintable(QString("mean error %1").arg(e.mean)));
    QVERIFY2(e.max <= 12, qPrintable(QString("largest error %1").arg(e.max)));
}

// The reference itself: a lone point is a disc of the pen's width, so a
// line's ends are round; its ink is the disc's area, pi r^2, within the
// sampling's grain.
void TestAccuracy::referenceHasRoundEnds()
{
    const Point point{10.3, 10.6};
    const QImage disc = supersampledStroke(std::span(&point, 1), 4, QSize(20, 20));
    double ink = 0;
    for (int y = 0; y < disc.height(); ++y)
        for (int x = 0; x < disc.width(); ++x)
            ink += disc.constScanLine(y)[x] / 255.0;
    QVERIFY2(std::abs(ink - M_PI * 4) < 0.05, qPrintable(QString::number(ink)));
    QCOMPARE(disc.constScanLine(10)[10], uchar(255));  // the middle
    QCOMPARE(disc.constScanLine(8)[8], uchar(0));      // a square pen would ink this corner
}

QTEST_GUILESS_MAIN(TestAccuracy)
#include "tst_accuracy.moc"
