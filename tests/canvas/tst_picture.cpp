#include "Picture.h"
#include "RasterInk.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

// The drawing-surface contract, driven straight through Picture in any order
// of calls: what is shown always equals a fresh rasterise of what was
// recorded, whatever came between (updates, new sizes, a raster made
// elsewhere and adopted), and odd world windows and coordinates draw what
// they should, or nothing, without undefined behaviour.

namespace {

constexpr QSize kArea(200, 100);
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Script = std::function<void(Picture&)>;

void show(Picture& picture, QSize area = kArea)
{
    picture.fitRaster(toSize(area), 1, kBlack, kWhite);
    picture.addNew();
}

}  // namespace

Q_DECLARE_METATYPE(Script)

class TestPicture : public QObject {
    Q_OBJECT

private slots:
    void contract_data();
    void contract();
    void zeroLengthLineIsADot();
    void emptyWindowCostsNothing_data();
    void emptyWindowCostsNothing();
    void snapshotKeepsWhatItHeld_data();
    void snapshotKeepsWhatItHeld();
};

void TestPicture::contract_data()
{
    QTest::addColumn<Script>("script");
    // Pixels (of the 200 x 100 area) that must hold ink afterwards; none at
    // all when the list is empty.
    QTest::addColumn<QList<QPoint>>("inked");

    const auto unit = [](Picture& p) { p.Scale(0, 1, 1, 0); };
    QTest::newRow("pen goes on after an update") << Script([&](Picture& p) {
        unit(p);
        p.Line(0.1f, 0.5f, 0.5f, 0.5f);
        show(p);
        p.Line(0.9f, 0.1f);
        show(p);
    }) << QList<QPoint>{{60, 50}, {140, 70}};
    QTest::newRow("pen goes on after a new size") << Script([&](Picture& p) {
        unit(p);
        p.Line(0.1f, 0.5f, 0.5f, 0.5f);
        show(p, {100, 50});
        show(p);  // rasterised afresh at this size
        p.Line(0.9f, 0.1f);
        show(p);
    }) << QList<QPoint>{{60, 50}, {140, 70}};
    QTest::newRow("pen goes on after adopting a raster made elsewhere") << Script([&](Picture& p) {
        unit(p);
        show(p);
        p.Line(0.1f, 0.5f, 0.5f, 0.5f);
        const auto snapshot = p.snapshot();
        Raster made = Picture::rasterise(snapshot, toSize(kArea), 1, kBlack, kWhite);
        p.Line(0.9f, 0.1f);
        QVERIFY(p.adopt(std::move(made), snapshot));
        show(p);
    }) << QList<QPoint>{{60, 50}, {140, 70}};
    QTest::newRow("a stroke drawn again under another window") << Script([&](Picture& p) {
        unit(p);
        p.Line(0.2f, 0.5f, 0.4f, 0.5f);
        p.Scale(0, 1, 2, 0);
        p.Line(0.2f, 0.5f, 0.4f, 0.5f);
        show(p);
    }) << QList<QPoint>{{60, 50}, {30, 50}};
    QTest::newRow("a line to infinity reaches the edge") << Script([&](Picture& p) {
        p.Scale(0, 1, 1e30, 0);
        p.Line(0, 0.5f, kInf, 0.5f);
        show(p);
    }) << QList<QPoint>{{0, 50}, {199, 50}};
    QTest::newRow("CLS leaves no ink") << Script([&](Picture& p) {
        unit(p);
        p.Line(0.1f, 0.1f, 0.9f, 0.9f);
        show(p);
        p.Line(0.1f, 0.9f);
        p.Cls();
        show(p);
    }) << QList<QPoint>{};
    // Windows that show nothing, with coordinates that once reached the
    // rasteriser as infinities and NaNs.
    QTest::newRow("window as wide as the largest double, line to infinity") << Script([&](Picture& p) {
        p.Scale(0, 0, DBL_MAX, 1);
        p.Line(0.5f, 0.5f, kInf, 0.7f);
        show(p);
    }) << QList<QPoint>{};
    QTest::newRow("window from the lowest to the largest double") << Script([&](Picture& p) {
        p.Scale(-DBL_MAX, 1, DBL_MAX, 0);
        p.Line(-kInf, 0.5f, kInf, 0.5f);
        p.PSet(0, 0.5f);
        show(p);
    }) << QList<QPoint>{};
    QTest::newRow("window wider than any float, point at infinity") << Script([&](Picture& p) {
        p.Scale(0, 0, 1e39, 1);
        p.PSet(kInf, 0.5f);
        show(p);
    }) << QList<QPoint>{};
    QTest::newRow("NaN window") << Script([&](Picture& p) {
        p.Scale(kNaN, 1, 1, 0);
        p.Line(0.1f, 0.1f, 0.9f, 0.9f);
        p.PSet(0.5f, 0.5f);
        show(p);
    }) << QList<QPoint>{};
    QTest::newRow("window of no width") << Script([&](Picture& p) {
        p.Scale(0.5, 1, 0.5, 0);
        p.Line(0.5f, 0.1f, 0.5f, 0.9f);
        show(p);
    }) << QList<QPoint>{};
    QTest::newRow("drawn under an empty window, then under a real one") << Script([&](Picture& p) {
        p.Scale(0, 0, 0, 0);
        p.Line(0.1f, 0.5f, 0.3f, 0.5f);
        unit(p);
        p.Line(0.7f, 0.5f);
        show(p);
    }) << QList<QPoint>{{100, 50}, {138, 50}};
}

void TestPicture::contract()
{
    QFETCH(Script, script);
    QFETCH(QList<QPoint>, inked);

    Picture picture;
    script(picture);
    if (QTest::currentTestFailed())
        return;
    const QImage shown = inkOf(picture.raster());
    const QImage fresh = inkOf(Picture::rasterise(picture.snapshot(), toSize(kArea), 1, kBlack, kWhite));
    QCOMPARE(shown.size(), kArea);
    QVERIFY2(shown == fresh, "the picture shown is not what its record rasterises to");
    if (inked.isEmpty())
        QVERIFY(blank(shown));
    for (const QPoint& p : inked)
        QVERIFY2(shown.pixelColor(p).alpha() > 128,
                 qPrintable(QString("no ink at (%1, %2)").arg(p.x()).arg(p.y())));
}

// A line from a point to itself, of either kind, inks what a lone point does.
void TestPicture::zeroLengthLineIsADot()
{
    Picture dot, line, penLine;
    for (Picture* p : {&dot, &line, &penLine})
        p->Scale(0, 1, 1, 0);
    dot.PSet(0.5f, 0.5f);
    line.Line(0.5f, 0.5f, 0.5f, 0.5f);
    penLine.PSet(0.5f, 0.5f);
    penLine.Line(0.5f, 0.5f);
    for (Picture* p : {&dot, &line, &penLine})
        show(*p);
    const QImage expected = inkOf(dot.raster());
    QVERIFY(!blank(expected));
    QVERIFY(inkOf(line.raster()) == expected);
    QVERIFY(inkOf(penLine.raster()) == expected);
}

// Under a window that shows nothing, drawing keeps nothing: a hundred
// thousand points cost no memory and no time.
void TestPicture::emptyWindowCostsNothing_data()
{
    QTest::addColumn<double>("x2");
    QTest::newRow("NaN") << kNaN;
    QTest::newRow("no width") << 0.0;
    QTest::newRow("beyond 1e300") << 1e301;
}

void TestPicture::emptyWindowCostsNothing()
{
    QFETCH(double, x2);

    Picture picture;
    picture.Scale(0, 1, x2, 0);
    const std::size_t before = picture.bytes();
    for (int i = 0; i < 100000; ++i) {
        picture.PSet(float(i % 100) / 100, 0.5f);
        picture.Line(0.5f, 0.5f);
    }
    QCOMPARE(picture.pointCount(), std::size_t{0});
    QCOMPARE(picture.bytes(), before);
}

void TestPicture::snapshotKeepsWhatItHeld_data()
{
    QTest::addColumn<Script>("after");
    QTest::newRow("a new stroke") << Script([](Picture& p) { p.Line(0.1f, 0.9f, 0.9f, 0.1f); });
    QTest::newRow("the pen drawing on") << Script([](Picture& p) { p.Line(0.9f, 0.9f); });
    QTest::newRow("a dot") << Script([](Picture& p) { p.PSet(0.2f, 0.2f); });
    QTest::newRow("CLS") << Script([](Picture& p) { p.Cls(); });
    QTest::newRow("a new world window") << Script([](Picture& p) { p.Scale(0, 2, 2, 0); });
}

// A snapshot shares the record with the picture, for rasterising on another
// thread; whatever is drawn after it, the snapshot still holds what was
// drawn before, and the picture what was drawn since.
void TestPicture::snapshotKeepsWhatItHeld()
{
    QFETCH(Script, after);
    Picture picture;
    picture.Scale(0, 1, 1, 0);
    picture.Line(0.1f, 0.5f, 0.5f, 0.5f);
    const auto snapshot = picture.snapshot();
    const QImage before = inkOf(Picture::rasterise(snapshot, toSize(kArea), 1, kBlack, kWhite));

    after(picture);
    QCOMPARE(inkOf(Picture::rasterise(snapshot, toSize(kArea), 1, kBlack, kWhite)), before);
    QCOMPARE(snapshot.record->strokes().size(), std::size_t(1));
    Picture fresh;
    fresh.Scale(0, 1, 1, 0);
    fresh.Line(0.1f, 0.5f, 0.5f, 0.5f);
    after(fresh);
    show(picture);
    show(fresh);
    QCOMPARE(inkOf(picture.raster()), inkOf(fresh.raster()));
}

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
