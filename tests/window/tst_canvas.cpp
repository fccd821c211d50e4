#include "RasterImage.h"
#include "RegionArea.h"
#include "canvas/Picture.h"
#include "canvas/TileGrid.h"
#include "plot/DrawGraph.h"
#include "plot/PlotState.h"
#include "window/BackgroundRaster.h"
#include "window/Canvas.h"

#include <QtTest>

#include <QPainter>
#include <QPalette>

#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Records the regions of the paint events a widget gets.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Curves of deviation 0.6 at `count` different means.
void drawCurves(DrawingSurface& surface, int count)
{
    PlotState state;
    InitScale(state, surface);
    state.sngs = 0.6f;
    for (int i = 0; i < count; ++i) {
        state.sngh = -2.0f + 4.0f * float(i) / float(count);
        DrawGraph(state, surface);
    }
}

// Passes every call on to two surfaces: the canvas, and a picture to
// compare it with.
class Both : public DrawingSurface {
public:
    Both(DrawingSurface& a, DrawingSurface& b) : a_(a), b_(b) {}
    void Scale(double x1, double y1, double x2, double y2) override
    {
        a_.Scale(x1, y1, x2, y2);
        b_.Scale(x1, y1, x2, y2);
    }
    void Line(float x1, float y1, float x2, float y2) override
    {
        a_.Line(x1, y1, x2, y2);
        b_.Line(x1, y1, x2, y2);
    }
    void Line(float x2, float y2) override
    {
        a_.Line(x2, y2);
        b_.Line(x2, y2);
    }
    void PSet(float x, float y) override
    {
        a_.PSet(x, y);
        b_.PSet(x, y);
    }
    void Cls() override
    {
        a_.Cls();
        b_.Cls();
    }

private:
    DrawingSurface& a_;
    DrawingSurface& b_;
};

// Takes the canvas into a shown window, where a resize takes effect at once
// rather than when the window system confirms it.
Canvas* intoWindow(std::unique_ptr<Canvas>& canvas, QWidget& window)
{
    Canvas* child = canvas.release();
    child->setParent(&window);
    window.resize(400, 300);
    window.show();
    child->show();
    return child;
}

// Whether the picture on show is not yet the crisp one for the canvas's
// size: its background rasterising, a child of the canvas, is at work.
bool rasterising(const Canvas& canvas)
{
    return canvas.findChild<BackgroundRaster*>()->busy();
}

// Resizes the canvas and paints it at once, which starts a background
// rasterising when the picture is large; whether one runs after that.
bool resizeStartsJob(Canvas& canvas, QSize size)
{
    canvas.resize(size);
    canvas.repaint();
    return rasterising(canvas);
}

int inkInRow(const QImage& image, int y)
{
    int ink = 0;
    for (int x = 0; x < image.width(); ++x)
        ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

}  // namespace

class TestCanvas : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void drawingKeepsItsPlaceWhenScaleChanges();
    void hugeAndInfiniteCoordinatesAreClipped_data();
    void hugeAndInfiniteCoordinatesAreClipped();
    void memoryPerPictureIsBounded();
    void clsErases();
    void drawingRepaintsWhatItTouched_data();
    void drawingRepaintsWhatItTouched();
    void clearRepaintsEverything();
    void resizeRasterisesInTheBackground();
    void showsTheLastPictureStretchedMeanwhile();
    void eventsWhileRasterisingInTheBackground_data();
    void eventsWhileRasterisingInTheBackground();
    void jobTakenEarlyLeavesTheNextAlone();
    void paletteChangeRecolours();
    void blankCanvasPaintsPaper();

private:
    std::unique_ptr<Canvas> canvas;
};

void TestCanvas::init()
{
    canvas = std::make_unique<Canvas>();
    canvas->resize(100, 100);
    // World y grows upwards: (0, 10) is the top-left corner.
    canvas->picture().Scale(0, 10, 10, 0);
}

void TestCanvas::cleanup()
{
    canvas.reset();
}

void TestCanvas::drawingKeepsItsPlaceWhenScaleChanges()
{
    canvas->picture().Line(0, 5, 10, 5);  // across the middle: row 50
    const QImage before = canvas->upToDateImage().copy();
    QCOMPARE(inkInRow(before, 50), 100);

    canvas->picture().Scale(0, 20, 20, 0);  // the same line would now sit at row 75
    QCOMPARE(canvas->upToDateImage(), before);

    canvas->picture().Line(0, 15, 20, 15);  // drawn under the new window: row 25
    QCOMPARE(inkInRow(canvas->upToDateImage(), 25), 100);
    QCOMPARE(inkInRow(canvas->upToDateImage(), 50), 100);
}

// Whatever the coordinates, the painter only sees the visible part, and the
// visible part is where geometry puts it.
void TestCanvas::hugeAndInfiniteCoordinatesAreClipped_data()
{
    QTest::addColumn<float>("x1");
    QTest::addColumn<float>("y1");
    QTest::addColumn<float>("x2");
    QTest::addColumn<float>("y2");
    QTest::addColumn<int>("row");       // the one row a horizontal line fills, or -1
    QTest::addColumn<bool>("visible");  // whether anything shows at all

    const float max = std::numeric_limits<float>::max();
    QTest::newRow("infinite ends") << -kInf << 5.0f << kInf << 5.0f << 50 << true;
    QTest::newRow("largest floats") << -max << 5.0f << max << 5.0f << 50 << true;
    QTest::newRow("far above") << 0.0f << 1e30f << 10.0f << 1e30f << -1 << false;
    QTest::newRow("infinite corners: the diagonal") << -kInf << -kInf << kInf << kInf << -1 << true;
    QTest::newRow("NaN") << kNaN << 5.0f << 10.0f << 5.0f << -1 << false;
}

void TestCanvas::hugeAndInfiniteCoordinatesAreClipped()
{
    QFETCH(float, x1);
    QFETCH(float, y1);
    QFETCH(float, x2);
    QFETCH(float, y2);
    QFETCH(int, row);
    QFETCH(bool, visible);

    canvas->picture().Line(x1, y1, x2, y2);
    const QImage image = canvas->upToDateImage().copy();  // a copy: the canvas's own image changes below
    int total = 0;
    for (int y = 0; y < image.height(); ++y)
        total += inkInRow(image, y);
    if (row >= 0) {
        QCOMPARE(inkInRow(image, row), 100);
        QCOMPARE(total, 100);  // crisp: one row, not smeared over two
    }
    QCOMPARE(total > 0, visible);

    // The pen form and a lone point with the same ends add nothing new.
    canvas->picture().PSet(x2, y2);
    canvas->picture().Line(x1, y1);
    QCOMPARE(inkInRow(canvas->upToDateImage(), 50), row == 50 ? 100 : inkInRow(image, 50));
}

// A thousand curves drawn over each other without clearing.
void TestCanvas::memoryPerPictureIsBounded()
{
    PlotState state;
    InitScale(state, canvas->picture());
    state.sngs = 0.6f;
    DrawGraph(state, canvas->picture());
    canvas->upToDateImage();
    const std::size_t one = canvas->picture().bytes();
    for (int i = 0; i < 1000; ++i)
        DrawGraph(state, canvas->picture());
    canvas->upToDateImage();
    const double perPicture = double(canvas->picture().bytes() - one) / 1000;
    qInfo("%.0f bytes per picture", perPicture);
    QVERIFY(perPicture <= 20 * 1024);
}

// CLS erases the picture and gives back what the record held.
void TestCanvas::clsErases()
{
    // Empty after something was drawn: the images are made, the record empty.
    canvas->picture().PSet(1, 1);
    canvas->upToDateImage();
    canvas->picture().Cls();
    const QImage empty = canvas->upToDateImage().copy();
    const std::size_t emptyBytes = canvas->picture().bytes();
    canvas->picture().Line(0, 5, 10, 5);
    canvas->picture().PSet(3, 3);
    drawCurves(canvas->picture(), 300);
    QVERIFY(canvas->upToDateImage() != empty);
    QVERIFY(canvas->picture().bytes() > emptyBytes + 1000 * 1000);
    canvas->picture().Cls();
    QCOMPARE(canvas->upToDateImage(), empty);
    QVERIFY2(
        canvas->picture().bytes() <= emptyBytes + 256,
        qPrintable(QString("%1 bytes held, %2 when empty").arg(canvas->picture().bytes()).arg(emptyBytes)));
}

// Only what a command drew is repainted, once the command is done, to within
// the tiles its ink fell in: a long diagonal repaints a band along itself, not
// its bounding box.
void TestCanvas::drawingRepaintsWhatItTouched_data()
{
    QTest::addColumn<QLineF>("line");  // world units of 10 logical pixels, y up
    QTest::newRow("short") << QLineF(2, 2, 3, 3);
    QTest::newRow("diagonal") << QLineF(1, 1, 39, 39);
}

void TestCanvas::drawingRepaintsWhatItTouched()
{
    QFETCH(QLineF, line);
    canvas->resize(400, 400);
    canvas->picture().Scale(0, 40, 40, 0);
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    PaintSpy spy(canvas.get());
    canvas->picture().Line(float(line.x1()), float(line.y1()), float(line.x2()), float(line.y2()));
    canvas->showChanges();
    QTRY_VERIFY(!spy.regions.isEmpty());
    QRegion painted;
    for (const QRegion& r : spy.regions)
        painted += r;
    // The line in logical pixels, and the box it spans.
    const QLineF shown(line.x1() * 10, 400 - line.y1() * 10, line.x2() * 10, 400 - line.y2() * 10);
    const QRect box = QRectF(shown.p1(), shown.p2()).normalized().toAlignedRect();
    for (const QPointF& p : {shown.p1(), shown.center(), shown.p2()})
        QVERIFY(painted.contains(p.toPoint()));
    const int tile = TileGrid::kTile;
    QCOMPARE(painted - box.adjusted(-tile, -tile, tile, tile), QRegion());
    QVERIFY2(
        area(painted) <= std::max(4 * tile * tile, area(box) / 3),
        qPrintable(
            QString("repainted %1 pixels for a line whose box holds %2").arg(area(painted)).arg(area(box))));
    QVERIFY(inkInRow(canvas->grab().toImage(), int(shown.center().y())) > 0);
}

// A clear shows paper everywhere at once, ink or none: no part of the last
// picture stays on screen.
void TestCanvas::clearRepaintsEverything()
{
    // Ink anywhere, in device pixels, at whatever ratio the screen has.
    const auto ink = [this] {
        const QImage image = canvas->grab().toImage();
        int total = 0;
        for (int y = 0; y < image.height(); ++y)
            total += inkInRow(image, y);
        return total;
    };
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    canvas->picture().Line(0, 5, 10, 5);
    canvas->showChanges();
    QTRY_VERIFY(ink() > 0);
    PaintSpy spy(canvas.get());
    canvas->picture().Cls();
    canvas->showChanges();
    QTRY_VERIFY(!spy.regions.isEmpty());
    QCOMPARE(spy.regions.last(), QRegion(canvas->rect()));
    QCOMPARE(ink(), 0);
}

// With more points than are rasterised at once, a resize shows the picture
// stretched at once and the crisp one when the background work is done:
// the same pixels as a picture drawn afresh at the new size.
void TestCanvas::resizeRasterisesInTheBackground()
{
    const int curves = int(Canvas::kPointsRasterisedAtOnce / 1000) + 10;
    QWidget window;
    Canvas* c = intoWindow(canvas, window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    drawCurves(c->picture(), curves);
    c->upToDateImage();

    QVERIFY(resizeStartsJob(*c, {300, 250}));
    QTRY_VERIFY(!rasterising(*c));
    QApplication::processEvents();

    Picture fresh;
    fresh.fitRaster(toSize(c->size()), c->devicePixelRatioF(), toRgb(c->palette().color(c->foregroundRole())),
                    toRgb(c->palette().color(c->backgroundRole())));
    fresh.Scale(0, 10, 10, 0);
    drawCurves(fresh, curves);
    fresh.addNew();
    const QImage shown = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, colourImage(fresh.raster()));
    QCOMPARE(c->upToDateImage(), colourImage(fresh.raster()));
}

// While the picture at a new size is made in the background, the canvas
// shows the last one stretched to it: drawn tile by tile where it had ink,
// pixel for pixel as the whole image stretched.
void TestCanvas::showsTheLastPictureStretchedMeanwhile()
{
    const int curves = int(Canvas::kPointsRasterisedAtOnce / 1000) + 10;
    QWidget window;
    Canvas* c = intoWindow(canvas, window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    drawCurves(c->picture(), curves);
    const QImage last = c->upToDateImage().copy();

    QVERIFY(resizeStartsJob(*c, {330, 260}));
    const QImage shown = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(shown.devicePixelRatio());
    {
        QPainter painter(&expected);
        painter.drawImage(QRect(QPoint(), c->size()), last);
    }
    QCOMPARE(shown, expected);
    QVERIFY(shown != c->upToDateImage());  // not the crisp one yet
    QTRY_VERIFY(!rasterising(*c));
}

// Whatever arrives while a resize is rasterised in the background, the
// canvas ends up showing what a fresh picture of everything drawn shows at
// its size and in its colours, and nothing cleared comes back.
void TestCanvas::eventsWhileRasterisingInTheBackground_data()
{
    QTest::addColumn<QString>("event");
    for (const char* event : {"CLS", "GRAF", "CLS then GRAF", "palette", "resize", "close"})
        QTest::newRow(event) << QString(event);
}

void TestCanvas::eventsWhileRasterisingInTheBackground()
{
    QFETCH(QString, event);

    QWidget window;
    Canvas* c = intoWindow(canvas, window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Picture fresh;
    Both both(c->picture(), fresh);
    both.Scale(0, 10, 10, 0);
    const int curves = int(Canvas::kPointsRasterisedAtOnce / 1000) + 10;
    drawCurves(both, curves);
    c->upToDateImage();
    QVERIFY(resizeStartsJob(*c, {300, 250}));

    PlotState state;
    InitScale(state, both);
    state.sngs = 2;
    state.sngh = 1;
    if (event == "CLS") {
        both.Cls();
    } else if (event == "GRAF") {
        DrawGraph(state, both);
    } else if (event == "CLS then GRAF") {
        both.Cls();
        InitScale(state, both);
        DrawGraph(state, both);
    } else if (event == "palette") {
        QPalette dark = c->palette();
        dark.setColor(QPalette::Window, QColor(20, 22, 30));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 220));
        c->setPalette(dark);
    } else if (event == "resize") {
        c->resize(320, 200);
    } else {
        delete c;  // waits for the job, and takes nothing from it
        return;
    }
    c->showChanges();

    const auto freshImage = [&] {
        fresh.fitRaster(toSize(c->size()), c->devicePixelRatioF(),
                        toRgb(c->palette().color(c->foregroundRole())),
                        toRgb(c->palette().color(c->backgroundRole())));
        fresh.addNew();
        return colourImage(fresh.raster()).convertToFormat(QImage::Format_RGB32);
    };
    const auto shown = [&] { return c->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QTRY_VERIFY_WITH_TIMEOUT(!rasterising(*c) && shown() == freshImage(), 20000);
    // Still so once every job has ended and been taken.
    QTest::qWait(100);
    QTRY_VERIFY(!rasterising(*c));
    QCOMPARE(shown(), freshImage());
    QCOMPARE(c->upToDateImage().convertToFormat(QImage::Format_RGB32), freshImage());
}

// A job whose picture was taken early, as an image asked for at once takes
// it, still has its finished() on the way. When that arrives after a new job
// has started, it takes nothing: the window goes on while the new job runs.
void TestCanvas::jobTakenEarlyLeavesTheNextAlone()
{
    QWidget window;
    Canvas* c = intoWindow(canvas, window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    drawCurves(c->picture(), 200);  // a job long enough to be running still below
    c->upToDateImage();
    auto* background = c->findChild<BackgroundRaster*>();
    QVERIFY(background);
    QSignalSpy finished(background, &BackgroundRaster::finished);

    QVERIFY(resizeStartsJob(*c, {300, 250}));
    c->upToDateImage();  // waits for that job and takes its picture
    QVERIFY(resizeStartsJob(*c, {320, 260}));
    QCoreApplication::sendPostedEvents(background, QEvent::MetaCall);
    QVERIFY(!finished.isEmpty());
    // Unless the new job is done too, it is still the canvas's to take.
    QVERIFY(finished.size() == 2 || rasterising(*c));
    QTRY_VERIFY_WITH_TIMEOUT(!rasterising(*c), 20000);
}

// A new palette, a dark one here, colours the picture afresh: ink in the
// foreground colour on the background colour.
void TestCanvas::paletteChangeRecolours()
{
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    canvas->picture().Line(0, 5, 10, 5);
    canvas->showChanges();
    const QImage light = canvas->grab().toImage();
    QPalette dark = canvas->palette();
    dark.setColor(QPalette::Window, QColor(20, 22, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 220));
    canvas->setPalette(dark);
    QApplication::processEvents();
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown != light);
    QCOMPARE(shown.pixel(5, 5), QColor(20, 22, 30).rgb());
    QCOMPARE(shown.pixel(50, 50), QColor(230, 230, 220).rgb());
}

// Nothing drawn: no image is held, and the canvas shows its paper, in the
// palette's colour; the first stroke brings the image.
void TestCanvas::blankCanvasPaintsPaper()
{
    QPalette dark = canvas->palette();
    dark.setColor(QPalette::Window, QColor(20, 22, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 220));
    canvas->setPalette(dark);
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    const std::size_t image = 100 * 100 * 4;  // one coloured image of the canvas
    QVERIFY2(canvas->picture().bytes() < image / 100, qPrintable(QString::number(canvas->picture().bytes())));
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            QCOMPARE(shown.pixel(x, y), QColor(20, 22, 30).rgb());

    canvas->picture().Line(0, 5, 10, 5);
    canvas->showChanges();
    QApplication::processEvents();
    QVERIFY(canvas->picture().bytes() >= image);
    QCOMPARE(canvas->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(50, 50),
             QColor(230, 230, 220).rgb());
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
