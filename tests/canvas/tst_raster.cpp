#include "DrawGraph.h"
#include "Picture.h"
#include "PlotState.h"
#include "RasterInk.h"
#include "RegionArea.h"
#include "TileGrid.h"
#include "WorldMapping.h"

#include <QtTest>

#include <algorithm>

namespace {

const QSize kArea(507, 329);

// A picture of the window's curve for a standard deviation and a mean.
void graf(Picture& picture, float sd, float mean)
{
    PlotState state;
    InitScale(state, picture);
    state.sngs = sd;
    state.sngh = mean - 5;
    DrawGraph(state, picture);
}

Picture rendered(qreal ratio)
{
    Picture picture;
    picture.fitRaster(toSize(kArea), ratio, kBlack, kWhite);
    return picture;
}

// Rows of a column whose ink is neither none nor full.
int partialInk(const QImage& coverage, int x, int top, int bottom)
{
    int partial = 0;
    for (int y = top; y <= bottom; ++y) {
        const int c = coverage.constScanLine(y)[x];
        partial += c != 0 && c != 255;
    }
    return partial;
}

int fullInk(const QImage& coverage, int x, int top, int bottom)
{
    int full = 0;
    for (int y = top; y <= bottom; ++y)
        full += coverage.constScanLine(y)[x] == 255;
    return full;
}

}  // namespace

class TestRaster : public QObject {
    Q_OBJECT

private slots:
    void ratios_data();
    void drawingAgainChangesNoPixel_data() { ratios_data(); }
    void drawingAgainChangesNoPixel();
    void crossingCurvesAreTheUnionOfTheirInk_data() { ratios_data(); }
    void crossingCurvesAreTheUnionOfTheirInk();
    void stepByStepEqualsAllAtOnce_data() { ratios_data(); }
    void stepByStepEqualsAllAtOnce();
    void straightLinesAreWholePixelsWide_data() { ratios_data(); }
    void straightLinesAreWholePixelsWide();
    void curveHasThePensWidth_data() { ratios_data(); }
    void curveHasThePensWidth();
    void linesOfAnySlopeCarryThePensWidth_data();
    void linesOfAnySlopeCarryThePensWidth();
    void repeatedPicturesAreRecordedOnce();
    void changedAreaCoversTheNewInk_data();
    void changedAreaCoversTheNewInk();
    void coloursFollowThePalette();
    void paperNeedsNoColouring_data();
    void paperNeedsNoColouring();
    void newSizeReusesMemorySafely_data();
    void newSizeReusesMemorySafely();
    void clearLeavesPaper();
};

void TestRaster::ratios_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << qreal(1);
    QTest::newRow("1.25") << qreal(1.25);
    QTest::newRow("1.5") << qreal(1.5);
    QTest::newRow("2") << qreal(2);
}

void TestRaster::drawingAgainChangesNoPixel()
{
    QFETCH(qreal, ratio);
    Picture picture = rendered(ratio);
    graf(picture, 0.6f, 5);
    picture.addNew();
    const QImage once = imageOf(picture.raster()).copy();
    QCOMPARE(once.size(), (QSizeF(kArea) * ratio).toSize());

    graf(picture, 0.6f, 5);
    picture.addNew();
    QCOMPARE(imageOf(picture.raster()), once);
    for (int i = 0; i < 298; ++i) {
        graf(picture, 0.6f, 5);
        picture.addNew();
    }
    QCOMPARE(imageOf(picture.raster()), once);  // 300 in all

    // The raster itself, whatever the record keeps: every stroke added twice.
    const auto snapshot = picture.snapshot();
    Raster twice = Picture::rasterise(snapshot, toSize(kArea), ratio, kBlack, kWhite);
    QCOMPARE(toQRegion(twice.add(*snapshot.record, snapshot.record->strokes())), QRegion());
    QCOMPARE(imageOf(twice), once);
}

void TestRaster::crossingCurvesAreTheUnionOfTheirInk()
{
    QFETCH(qreal, ratio);
    Picture a = rendered(ratio), b = rendered(ratio), both = rendered(ratio);
    graf(a, 0.6f, 5);
    graf(b, 1.0f, 5.5f);
    graf(both, 0.6f, 5);
    graf(both, 1.0f, 5.5f);
    a.addNew();
    b.addNew();
    both.addNew();

    const QImage ca = inkOf(a.raster());
    const QImage cb = inkOf(b.raster());
    const QImage cboth = inkOf(both.raster());
    int overlap = 0;
    for (int y = 0; y < ca.height(); ++y) {
        for (int x = 0; x < ca.width(); ++x) {
            const int pa = ca.constScanLine(y)[x], pb = cb.constScanLine(y)[x];
            overlap += pa > 0 && pb > 0;
            QCOMPARE(int(cboth.constScanLine(y)[x]), std::max(pa, pb));
        }
    }
    QVERIFY(overlap > 0);  // they do cross, and share the axis
}

void TestRaster::stepByStepEqualsAllAtOnce()
{
    QFETCH(qreal, ratio);
    Picture stepped = rendered(ratio);
    for (float mean : {3.0f, 5.0f, 5.0f, 7.25f}) {
        graf(stepped, 0.6f, mean);
        stepped.addNew();
    }
    const Raster atOnce = Picture::rasterise(stepped.snapshot(), toSize(kArea), ratio, kBlack, kWhite);
    QCOMPARE(imageOf(atOnce), imageOf(stepped.raster()));

    // Rasterised at another size first, then at this one: the same.
    Picture resized = rendered(1);
    for (float mean : {3.0f, 5.0f, 7.25f})
        graf(resized, 0.6f, mean);
    resized.addNew();
    resized.fitRaster(toSize(kArea), ratio, kBlack, kWhite);
    QCOMPARE(imageOf(resized.raster()), imageOf(stepped.raster()));
}

// The axis and the marker: a whole number of device pixels of full ink, and
// no grey pixel beside them, at every ratio.
void TestRaster::straightLinesAreWholePixelsWide()
{
    QFETCH(qreal, ratio);
    Picture picture = rendered(ratio);
    graf(picture, 0.6f, 3);  // the curve ends at x = 8: the axis runs on alone to 10
    picture.addNew();
    const QImage c = inkOf(picture.raster());
    const int pen = int(WorldMapping::penWidth(ratio));
    const auto column = [&](double x) { return int((x + 1) / 12 * c.width()); };
    const auto row = [&](double y) { return int((1.4 - y) / 1.5 * c.height()); };

    // The axis, down columns where nothing else is drawn.
    for (const double x : {8.5, 9.0, 9.5}) {
        QCOMPARE(fullInk(c, column(x), row(0.3), c.height() - 1), pen);
        QCOMPARE(partialInk(c, column(x), row(0.3), c.height() - 1), 0);
    }

    // The marker, across rows above the curve's peak.
    for (const double y : {0.8, 0.9}) {
        int full = 0, partial = 0;
        for (int x = column(1); x < column(5); ++x) {
            const int v = c.constScanLine(row(y))[x];
            full += v == 255;
            partial += v != 0 && v != 255;
        }
        QCOMPARE(full, pen);
        QCOMPARE(partial, 0);
    }
}

// The curve is drawn with the same pen: where it runs nearly level, the ink
// down a column adds up to the pen's width in device pixels.
void TestRaster::curveHasThePensWidth()
{
    QFETCH(qreal, ratio);
    Picture picture = rendered(ratio);
    graf(picture, 2.0f, 5);  // slope under 0.15 px a px half a unit off the peak
    picture.addNew();
    const QImage c = inkOf(picture.raster());
    const double pen = WorldMapping::penWidth(ratio);
    for (const double x : {5.5, 4.5}) {
        const int col = int((x + 1) / 12 * c.width());
        double ink = 0;
        for (int y = 0; y < int((1.4 - 0.08) / 1.5 * c.height()); ++y)  // above the axis
            ink += c.constScanLine(y)[col] / 255.0;
        QVERIFY2(std::abs(ink - pen) < 0.25, qPrintable(QString("%1 px of ink, pen %2").arg(ink).arg(pen)));
    }
}

void TestRaster::linesOfAnySlopeCarryThePensWidth_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<double>("degrees");
    for (const qreal ratio : {1.0, 1.5, 2.0})
        for (const double degrees : {0.5, 3.3, 10.0, 30.0, 44.0})
            QTest::addRow("ratio %g, %g degrees", ratio, degrees) << ratio << degrees;
}

// Down a column, a straight line's ink adds up to the pen's width over the
// cosine of its slope, the width of a band of that pen, and its weighted
// centre is where the line crosses the column.
void TestRaster::linesOfAnySlopeCarryThePensWidth()
{
    QFETCH(qreal, ratio);
    QFETCH(double, degrees);
    Picture picture = rendered(ratio);
    const WorldWindow pixels{0, 0, double(kArea.width()), double(kArea.height())};
    picture.Scale(pixels.x1, pixels.y1, pixels.x2, pixels.y2);  // a world unit is a logical pixel
    const QPointF a(100, 15.3), b(400, 15.3 + 300 * std::tan(qDegreesToRadians(degrees)));
    picture.Line(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
    picture.addNew();

    const QImage c = inkOf(picture.raster());
    const auto mapping = WorldMapping::make(pixels, toSize(kArea), ratio);
    const Point pa = mapping->toDevice({float(a.x()), float(a.y())});
    const Point pb = mapping->toDevice({float(b.x()), float(b.y())});
    const QPointF da(pa.x, pa.y), db(pb.x, pb.y);
    const double pen = WorldMapping::penWidth(ratio);
    const double expected = pen / std::cos(std::atan2(db.y() - da.y(), db.x() - da.x()));
    for (int x = int(150 * ratio); x < int(350 * ratio); x += 7) {
        double ink = 0, moment = 0;
        for (int y = 0; y < c.height(); ++y) {
            const double v = c.constScanLine(y)[x] / 255.0;
            ink += v;
            moment += v * (y + 0.5);
        }
        const double crossing = da.y() + (x + 0.5 - da.x()) * (db.y() - da.y()) / (db.x() - da.x());
        QVERIFY2(std::abs(ink - expected) < 0.02,
                 qPrintable(QString("column %1: %2 px of ink, not %3").arg(x).arg(ink).arg(expected)));
        QVERIFY2(std::abs(moment / ink - crossing) < 0.05,
                 qPrintable(QString("column %1: ink centred at %2, the line at %3")
                                .arg(x)
                                .arg(moment / ink)
                                .arg(crossing)));
    }
}

void TestRaster::repeatedPicturesAreRecordedOnce()
{
    Picture once = rendered(1), many = rendered(1);
    graf(once, 0.6f, 5);
    graf(once, 0.6f, 3);  // a different picture finishes the first one's last stroke
    for (int i = 0; i < 1000; ++i)
        graf(many, 0.6f, 5);
    graf(many, 0.6f, 3);
    QCOMPARE(many.pointCount(), once.pointCount());
    QVERIFY(many.bytes() <= once.bytes() + 1024);
}

// What update() reports covers every pixel whose ink changed, to within the
// tiles they fall in: for a whole curve, a small part of its bounding box.
void TestRaster::changedAreaCoversTheNewInk_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("drawn");
    for (const qreal ratio : {1.0, 1.5, 2.0})
        // A level line is filled as a band, run by run, through tiles the
        // first curve already coloured.
        for (const char* drawn : {"diagonal", "curve", "level line"})
            QTest::addRow("%s at %g", drawn, ratio) << ratio << QString(drawn);
}

void TestRaster::changedAreaCoversTheNewInk()
{
    QFETCH(qreal, ratio);
    QFETCH(QString, drawn);
    const bool curve = drawn == "curve";
    Picture picture = rendered(ratio);
    graf(picture, 0.6f, 5);
    picture.addNew();
    const QImage before = inkOf(picture.raster());

    if (curve) {
        graf(picture, 1.0f, 4.5f);
    } else if (drawn == "level line") {
        picture.Line(3, 0.3f, 7, 0.3f);  // across both sides of the curve and its marker
    } else {
        picture.Scale(0, 10, 10, 0);
        picture.Line(2, 2, 3, 3);  // near the bottom left
    }
    const QRegion changed = toQRegion(picture.addNew());
    const QImage after = inkOf(picture.raster());
    QRegion differs;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.constScanLine(y)[x] != before.constScanLine(y)[x])
                differs += QRect(x, y, 1, 1);
    QVERIFY(!differs.isEmpty());
    QCOMPARE(differs - changed, QRegion());
    const int tile = TileGrid::kTile;
    QCOMPARE(changed - differs.boundingRect().adjusted(-tile, -tile, tile, tile), QRegion());
    if (curve) {
        const QRect box = differs.boundingRect();
        QVERIFY2(area(changed) < box.width() * box.height() / 2,
                 qPrintable(QString("%1 of %2 pixels").arg(area(changed)).arg(box.width() * box.height())));
    }

    QCOMPARE(toQRegion(picture.addNew()), QRegion());  // nothing new
}

void TestRaster::coloursFollowThePalette()
{
    Picture picture = rendered(1);
    graf(picture, 0.6f, 5);
    picture.addNew();
    const QImage coverage = inkOf(picture.raster());
    const QColor ink(240, 240, 240), paper(30, 30, 30);
    picture.fitRaster(toSize(kArea), 1, toRgb(ink), toRgb(paper));
    QCOMPARE(inkOf(picture.raster()), coverage);  // the ink is not touched
    const QImage image = imageOf(picture.raster());
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); ++x) {
            const int c = coverage.constScanLine(y)[x];
            const QRgb p = image.pixel(x, y);
            if (c == 0)
                QCOMPARE(p, paper.rgb());
            else if (c == 255)
                QCOMPARE(p, ink.rgb());
            else
                QVERIFY(qRed(p) > 30 && qRed(p) < 240);
        }
    }
}

void TestRaster::paperNeedsNoColouring_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("the window") << kArea << qreal(1);
    QTest::newRow("2560 x 1440 at ratio 2") << QSize(2560, 1440) << qreal(2);
}

// Only tiles that ink reached are coloured; the rest, asked for, is paper,
// and a part asked for alone is coloured as the whole would be.
void TestRaster::paperNeedsNoColouring()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    Picture picture;
    picture.fitRaster(toSize(size), ratio, kBlack, kWhite);
    picture.Scale(0, 1, 1, 0);
    picture.PSet(0.5f, 0.5f);
    picture.addNew();
    const Raster& raster = picture.raster();
    const QRegion coloured = toQRegion(raster.colouredTiles());
    QVERIFY(!coloured.isEmpty());
    QVERIFY2(area(coloured) <= 4 * TileGrid::kTile * TileGrid::kTile,
             qPrintable(QString::number(area(coloured))));  // a dot: at most the four tiles at a corner
    const QImage ink = inkOf(raster);
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (ink.constScanLine(y)[x] != 0)
                QVERIFY(coloured.contains(QPoint(x, y)));

    // A part alone, then the whole: the part's pixels do not change.
    const QRect part(ink.width() / 3, ink.height() / 3, 100, 70);
    const QImage partly = imageOver(raster.imageCovering(toRect(part)), raster.ratio()).copy(part);
    const QImage whole = imageOf(raster);
    QCOMPARE(partly, whole.copy(part));
    for (const QPoint p : {QPoint(0, 0), QPoint(whole.width() - 1, whole.height() - 1)})
        QCOMPARE(whole.pixel(p), QColor(Qt::white).rgb());
}

void TestRaster::newSizeReusesMemorySafely_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<bool>("imageHeld");     // a copy of the old image still in use
    QTest::addColumn<bool>("inkHeldWhile");  // a copy of the ink held while more is drawn
    for (const bool held : {false, true}) {
        const char* how = held ? ", old image held" : "";
        QTest::addRow("smaller%s", how) << QSize(507, 329) << QSize(499, 321) << held << false;
        QTest::addRow("a little larger%s", how) << QSize(507, 329) << QSize(515, 337) << held << false;
        QTest::addRow("much larger%s", how) << QSize(300, 200) << QSize(900, 700) << held << false;
        QTest::addRow("other shape%s", how) << QSize(507, 329) << QSize(329, 507) << held << false;
    }
    QTest::newRow("smaller, ink held while drawing") << QSize(507, 329) << QSize(499, 321) << false << true;
}

// At a new size, a picture made in the last one's memory is the picture
// made afresh: no ink of the old size stays behind in the reused memory. An
// image of the old picture still in use keeps its pixels.
void TestRaster::newSizeReusesMemorySafely()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QFETCH(bool, imageHeld);
    QFETCH(bool, inkHeldWhile);
    Picture picture;
    picture.fitRaster(toSize(from), 1, kBlack, kWhite);
    graf(picture, 0.3f, 4);
    picture.addNew();
    {
        // Drawing while a copy of the ink is held moves the ink to memory of
        // its own; the memory it leaves keeps this curve's ink.
        const QImage ink = inkHeldWhile ? inkOf(picture.raster()) : QImage();
        graf(picture, 1.5f, 6);
        picture.addNew();
    }
    QImage held;
    if (imageHeld)
        held = imageOf(picture.raster());  // shares the raster's pixels
    const QImage heldCopy = held.copy();

    picture.fitRaster(toSize(to), 1, kBlack, kWhite);
    Picture fresh;
    fresh.fitRaster(toSize(to), 1, kBlack, kWhite);
    graf(fresh, 0.3f, 4);
    graf(fresh, 1.5f, 6);
    fresh.addNew();
    QCOMPARE(inkOf(picture.raster()), inkOf(fresh.raster()));
    QCOMPARE(imageOf(picture.raster()), imageOf(fresh.raster()));
    QCOMPARE(held, heldCopy);

    // And back, and once more, as a drag goes.
    picture.fitRaster(toSize(from), 1, kBlack, kWhite);
    picture.fitRaster(toSize(to), 1, kBlack, kWhite);
    QCOMPARE(imageOf(picture.raster()), imageOf(fresh.raster()));
}

// A cleared picture is paper everywhere, its ink and its colours.
void TestRaster::clearLeavesPaper()
{
    Picture picture = rendered(1);
    graf(picture, 0.6f, 5);
    picture.addNew();
    const QRegion inked = toQRegion(picture.raster().colouredTiles());
    QVERIFY(!inked.isEmpty());
    picture.Cls();
    picture.addNew();
    QVERIFY(
        toQRegion(picture.raster().colouredTiles()).subtracted(inked).isEmpty());  // no tile coloured anew
    QImage paper(imageOf(picture.raster()).size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QCOMPARE(imageOf(picture.raster()).convertToFormat(QImage::Format_RGB32), paper);
    QVERIFY(blank(inkOf(picture.raster())));
}

QTEST_MAIN(TestRaster)
#include "tst_raster.moc"
