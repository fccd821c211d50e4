#include "BitExact.h"
#include "DesignedPicture.h"
#include "ExpectedTexts.h"
#include "RefusalTable.h"
#include "UserActions.h"
#include "window/Canvas.h"
#include "window/Form1.h"
#include "window/QtText.h"

#include <QtTest>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The world window the window is expected to show, and where a world point
// lands in an image of the whole client area. Worked out here from the world
// window, not by asking the window.
const DesignedWorld kWorld = designedWorld();
const double kLeft = kWorld.left, kTop = kWorld.top, kRight = kWorld.right, kBottom = kWorld.bottom;
constexpr int kWidth = kDesignedArea.width, kHeight = kDesignedArea.height;

int column(const QImage& image, double x)
{
    return static_cast<int>(std::floor((x - kLeft) / (kRight - kLeft) * image.width()));
}

int row(const QImage& image, double y)
{
    return static_cast<int>(std::floor((kTop - y) / (kTop - kBottom) * image.height()));
}

bool isInk(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 160;
}

// The darkest pixel of a column between two rows, or of a row between two columns.
int darkestRow(const QImage& image, int x, int from, int to)
{
    int best = from;
    for (int y = from; y <= to; ++y)
        if (qGray(image.pixel(x, y)) < qGray(image.pixel(x, best)))
            best = y;
    return best;
}

// The middle of the darkest rows of a column: a steep line inks a run of
// them fully.
int middleOfDarkestRows(const QImage& image, int x, int from, int to)
{
    const int darkest = qGray(image.pixel(x, darkestRow(image, x, from, to)));
    int first = -1, last = -1;
    for (int y = from; y <= to; ++y)
        if (qGray(image.pixel(x, y)) == darkest) {
            first = first < 0 ? y : first;
            last = y;
        }
    return (first + last) / 2;
}

int darkestColumn(const QImage& image, int y, int from, int to)
{
    int best = from;
    for (int x = from; x <= to; ++x)
        if (qGray(image.pixel(x, y)) < qGray(image.pixel(best, y)))
            best = x;
    return best;
}

// Height of the normal density, from the textbook formula.
double density(double x, double mean, double sd)
{
    const double z = (x - mean) / sd;
    return std::exp(-z * z / 2) / (sd * std::sqrt(2 * M_PI));
}

QImage shot(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

std::vector<Message> clickGraf(Form1& form)
{
    return clickClosingMessages(form.Command1);
}

// Whether the window shows the design to the pixel: at pixel ratio 1 and in
// the font it was designed for, Debian's UI font, DejaVu Sans at 9 pt.
// Elsewhere (Windows has fonts of its own) the design is scaled as needed.
bool atDesignedFont(const QWidget& widget)
{
    const QFontInfo font(widget.font());
    return widget.devicePixelRatioF() == 1 && font.family() == u"DejaVu Sans"_s && font.pointSizeF() == 9;
}

// A place of the design (twips divided by 15) as the window shows it: to the
// pixel at pixel ratio 1 and the designed font; elsewhere the design scaled
// as one wherever its text would not fit, never shrunk. The GRAF button's
// width, 65 pixels by design and rounded up when scaled, bounds the scale.
void checkDesigned(const Form1& form, const QRect& designed, const QRect& got)
{
    if (atDesignedFont(form)) {
        QCOMPARE(got, designed);
        return;
    }
    const int graf = form.Command1->width();
    QVERIFY(graf >= 65);
    const auto near = [&](int length, int shown) {
        return shown >= length * (graf - 1) / 65.0 - 1 && shown <= length * graf / 65.0 + 1;
    };
    QVERIFY2(near(designed.x(), got.x()) && near(designed.y(), got.y()) &&
                 near(designed.width(), got.width()) && near(designed.height(), got.height()),
             qPrintable(u"(%1, %2, %3 x %4) shown for (%5, %6, %7 x %8) at scale %9"_s.arg(got.x())
                            .arg(got.y())
                            .arg(got.width())
                            .arg(got.height())
                            .arg(designed.x())
                            .arg(designed.y())
                            .arg(designed.width())
                            .arg(designed.height())
                            .arg(graf / 65.0)));
}

}  // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void textFitsAtDesktopFont_data();
    void textFitsAtDesktopFont();
    void followsNewDesktopFont();
    void tabOrder();
    void accessibility();
    void opensEmpty();

    void picture_data();
    void picture();
    void graftwiceAccumulates();
    void clsThenGrafShowsOnePicture();
    void typingChangesNothingOnScreen();
    void survivesHideAndShow();
    void resizeRedrawsAtNewSize();
    void keysPressFocusedButton_data();
    void keysPressFocusedButton();

    void input_data();
    void input();
    void boxesShowNumbersPlain_data();
    void boxesShowNumbersPlain();
    void compositionShowsAsTyped();

private:
    void checkMarker(const QImage& image, double x, bool alone = true);
    std::unique_ptr<Form1> form;
};

void TestForm1::init()
{
    form = std::make_unique<Form1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestForm1::cleanup()
{
    form.reset();
}

void TestForm1::window()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
    checkDesigned(*form, QRect(0, 0, kWidth, kHeight), QRect(QPoint(), form->size()));
    QCOMPARE(form->canvas()->geometry(), form->rect());
    QCOMPARE(form->plotState().intFW, std::int16_t{10});  // the load handler ran
    QCOMPARE(form->plotState().intFH, std::int16_t{1});
    QCOMPARE_BITS(form->plotState().sngs, 0.0f);
    QCOMPARE_BITS(form->plotState().sngh, 0.0f);
}

// Twips from the layout, divided by 15.
void TestForm1::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    QTest::newRow("Label1") << "Label1" << QRect(8, 16, 73, 17) << u"標準偏差値＝"_s;
    QTest::newRow("Text1") << "Text1" << QRect(88, 16, 41, 18) << u"0.6"_s;
    QTest::newRow("Label2") << "Label2" << QRect(144, 16, 57, 17) << u"平均値＝"_s;
    QTest::newRow("Label3") << "Label3" << QRect(152, 32, 33, 17) << u"１～９"_s;
    QTest::newRow("Text2") << "Text2" << QRect(200, 16, 41, 18) << u"5"_s;
    QTest::newRow("Command1") << "Command1" << QRect(264, 16, 65, 25) << u"ＧＲＡＦ"_s;
    QTest::newRow("Command2") << "Command2" << QRect(336, 16, 41, 25) << u"ＣＬＳ"_s;
    QTest::newRow("Command3") << "Command3" << QRect(384, 16, 41, 25) << u"ＥＮＤ"_s;
}

void TestForm1::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    auto* control = form->findChild<QWidget*>(name);
    QVERIFY(control);
    checkDesigned(*form, geometry, control->geometry());
    QVERIFY(control->isVisible());
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        shown = label->text();
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        shown = box->text();
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        shown = button->text();
    }
    QCOMPARE(shown, text);
}

namespace {

// The first and last columns, in device pixels, where an image has ink
// (darker than mid-grey) inside a region; none when first > last.
struct InkColumns {
    int first = INT_MAX;
    int last = INT_MIN;
    int width() const { return last - first + 1; }
};

InkColumns inkColumns(const QImage& image, const QRect& region)
{
    InkColumns ink;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ink.first = std::min(ink.first, x);
                ink.last = std::max(ink.last, x);
            }
    return ink;
}

// The text's ink as drawn with nothing to cut it: black on white, in the
// control's font at its pixel ratio.
InkColumns freeInk(const QWidget* control, const QString& text)
{
    const double ratio = control->devicePixelRatioF();
    const QFontMetrics metrics = control->fontMetrics();
    const QSize logical(metrics.horizontalAdvance(text) + 4 * metrics.height(), 3 * metrics.height());
    QImage image(logical * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(control->font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(), logical), Qt::AlignCenter, text);
    painter.end();
    return inkColumns(image, image.rect());
}

// Where a control's text belongs, in device pixels of its grabbed image:
// inside a button's or a box's frame, anywhere in a label.
QRect textArea(const QWidget* control, double ratio)
{
    QRect area = control->rect();
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    } else if (auto* box = qobject_cast<const QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        area = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    }
    return {QPoint(int(std::ceil(area.left() * ratio)), int(std::ceil(area.top() * ratio))),
            QPoint(int(std::floor((area.right() + 1) * ratio)) - 1,
                   int(std::floor((area.bottom() + 1) * ratio)) - 1)};
}

// Every label's and button's text, and a typed number in each box, drawn
// whole inside its control: as wide as when nothing cuts it, and clear of
// the edges of the place it belongs.
void checkTextsWhole(Form1& form)
{
    form.Text1->setFocus();
    form.Text1->selectAll();
    typeText(form.Text1, u"０．２５"_s);
    form.Text2->setFocus();
    form.Text2->selectAll();
    typeText(form.Text2, u"－７．５"_s);
    form.Command3->setFocus();  // no cursor in the boxes' ink
    for (QWidget* control :
         std::initializer_list<QWidget*>{form.Label1, form.Label2, form.Label3, form.Text1, form.Text2,
                                         form.Command1, form.Command2, form.Command3}) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control))
            text = label->text();
        else if (auto* box = qobject_cast<QLineEdit*>(control))
            text = box->displayText();
        else
            text = qobject_cast<QPushButton*>(control)->text();
        const QImage image = control->grab().toImage();
        const QRect area = textArea(control, image.devicePixelRatio());
        const InkColumns drawn = inkColumns(image, area);
        const InkColumns free = freeInk(control, text);
        const QString where =
            u"%1 \"%2\": ink at %3..%4 in %5..%6, %7 wide unclipped"_s.arg(control->objectName(), text)
                .arg(drawn.first)
                .arg(drawn.last)
                .arg(area.left())
                .arg(area.right())
                .arg(free.width());
        // A label's text may run to its very edges; a button's or a box's
        // keeps clear of its frame.
        const int clear = qobject_cast<QLabel*>(control) ? 0 : 1;
        QVERIFY2(drawn.first >= area.left() + clear && drawn.last <= area.right() - clear, qPrintable(where));
        QVERIFY2(std::abs(drawn.width() - free.width()) <= 1, qPrintable(where));
        QVERIFY2(control->fontMetrics().height() <= control->height(), qPrintable(where));
    }
}

}  // namespace

// The desktop's UI font, at the sizes desktops use and people who need larger
// text choose: every text whole, the layout scaled as one, never below the
// design.
void TestForm1::textFitsAtDesktopFont_data()
{
    QTest::addColumn<QString>("family");  // empty: the desktop's own
    QTest::addColumn<int>("points");
    for (const int points : {9, 10, 11, 12, 14, 16})
        QTest::addRow("%d pt", points) << QString() << points;
    // A Japanese desktop's UI font is a Japanese Gothic one, as Windows' Yu
    // Gothic UI at 9 pt, whose Latin letters and digits are wider.
    QTest::newRow("IPAexGothic 9 pt") << u"IPAexGothic"_s << 9;
    QTest::newRow("IPAexGothic 12 pt") << u"IPAexGothic"_s << 12;
}

void TestForm1::textFitsAtDesktopFont()
{
    QFETCH(QString, family);
    QFETCH(int, points);

    form.reset();
    const QFont designed = QApplication::font();
    QFont font = designed;
    if (!family.isEmpty()) {
        font.setFamilies({family});
        if (QFontInfo(font).family() != family)
            QSKIP(qPrintable(family + u" is not installed"_s));
    }
    font.setPointSize(points);
    QApplication::setFont(font);
    const auto restore = qScopeGuard([&] { QApplication::setFont(designed); });
    Form1 big;
    big.show();
    QVERIFY(QTest::qWaitForWindowExposed(&big));

    checkTextsWhole(big);
    // One scale for the whole window: the controls keep their design's
    // proportions, and the window its size relative to them.
    // The GRAF button's width, 65 px by design, rounded up, bounds the scale.
    const int graf = big.Command1->width();
    QVERIFY(graf >= 65);
    if (atDesignedFont(big))
        QCOMPARE(graf, 65);
    const auto scaledFrom = [&](int designed, int got) {
        return got >= designed * (graf - 1) / 65.0 - 1 && got <= designed * graf / 65.0 + 1;
    };
    QVERIFY2(scaledFrom(kWidth, big.width()), qPrintable(QString::number(big.width())));
    QVERIFY2(scaledFrom(kHeight, big.height()), qPrintable(QString::number(big.height())));
    QVERIFY(scaledFrom(200, big.Text2->x()));
    QVERIFY(scaledFrom(32, big.Label3->y()));
    QVERIFY(scaledFrom(25, big.Command3->height()));
    QVERIFY(big.minimumWidth() >= big.Command3->geometry().right() + 1);
    if (points >= 12)
        QVERIFY(graf > 65 * 1.2);  // 12 pt needs a third more room than 9 pt
}

// A desktop whose font grows while the program runs: the controls make room.
void TestForm1::followsNewDesktopFont()
{
    const QFont desktop = QApplication::font();
    const int graf = form->Command1->width();
    QFont font = desktop;
    font.setPointSize(14);
    QApplication::setFont(font);
    const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
    QTRY_VERIFY(form->Command1->width() > std::max(80, graf));
    QVERIFY(form->minimumWidth() > kWidth);
    checkTextsWhole(*form);

    // Back at the desktop's own font, which may itself be larger than the designed one.
    QApplication::setFont(desktop);
    QTRY_COMPARE(form->Command1->width(), graf);
    checkDesigned(*form, QRect(264, 16, 65, 25), form->Command1->geometry());
}

void TestForm1::tabOrder()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Text1->setFocus();
    const QWidget* order[] = {form->Text2, form->Command1, form->Command2, form->Command3, form->Text1};
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestForm1::accessibility()
{
    QCOMPARE(form->Label1->buddy(), form->Text1);
    QCOMPARE(form->Label2->buddy(), form->Text2);
    QCOMPARE(form->Text1->accessibleName(), u"標準偏差値"_s);
    QCOMPARE(form->Text2->accessibleName(), u"平均値"_s);
    QCOMPARE(form->Text2->accessibleDescription(), u"１～９"_s);
}

void TestForm1::opensEmpty()
{
    const QImage image = shot(*form->canvas());
    const int top = row(image, 1.2);  // below the controls
    for (int y = top; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(!isInk(image, x, y), qPrintable(QString("ink at %1,%2").arg(x).arg(y)));
}

// The marker stands at x from y = 0 to 1. Unless a tall curve runs up beside
// it, nothing is above its tip and its ink shows the pen's width: one logical
// pixel, rounded to whole device pixels.
void TestForm1::checkMarker(const QImage& image, double x, bool alone)
{
    const double ratio = image.devicePixelRatio();
    const double pen = std::max(1.0, std::round(ratio));
    // Where the world puts it, to within half a device pixel (the line is
    // moved onto whole pixels) and the pen's spread either side.
    const int col = column(image, x);
    const int tolerance = int(std::ceil(0.5 + pen / 2));
    const int y = row(image, 0.9);
    const int found = darkestColumn(image, y, col - 6, col + 6);
    QVERIFY2(std::abs(found - col) <= tolerance,
             qPrintable(QString("marker at column %1, not %2").arg(found).arg(col)));
    QVERIFY(isInk(image, found, row(image, 0.99)));
    if (!alone)
        return;
    QVERIFY(!isInk(image, found, row(image, 1.0) - int(std::ceil(3 * ratio))));  // one world unit tall

    // The ink across the marker adds up to the pen's width in device pixels,
    // however it falls on them.
    const double background = qGray(image.pixel(found + 10, y));
    double width = 0;
    for (int x = found - 4; x <= found + 4; ++x)
        width += (background - qGray(image.pixel(x, y))) / background;
    QVERIFY2(std::abs(width - pen) < 0.3,
             qPrintable(QString("marker %1 px wide, not %2").arg(width).arg(pen)));
}

void TestForm1::picture_data()
{
    QTest::addColumn<QString>("mean");
    QTest::addColumn<double>("mu");

    QTest::newRow("defaults") << "5" << 5.0;
    QTest::newRow("mean 7") << "7" << 7.0;
    QTest::newRow("mean 3") << "3" << 3.0;
}

// The axis, the marker and the top of the curve where the world window puts them.
void TestForm1::picture()
{
    QFETCH(QString, mean);
    QFETCH(double, mu);

    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    type(form->Text2, mean);
    QVERIFY(clickGraf(*form).empty());
    const QImage image = shot(*form);
    QCOMPARE(image.size(), form->size() * ratio);

    // Axis from 0 to 10 at y = 0, and nothing of it beyond.
    const int axis = row(image, 0);
    for (double x : {0.2, 5.0 + 2.5, 9.8}) {
        const int col = column(image, x);
        QVERIFY2(std::abs(darkestRow(image, col, axis - 6, axis + 6) - axis) <= 1,
                 qPrintable(QString("axis not at row %1 at x = %2").arg(axis).arg(x)));
    }
    if (mu == 5)  // otherwise the curve's first segment runs from the origin
        QVERIFY(!isInk(image, column(image, -0.3), axis));

    checkMarker(image, mu);

    // The curve where the density puts it: at its top, flat across the
    // peak, and on a steep flank half a unit off the centre.
    for (double x : {mu + 0.05, mu - 0.5, mu + 0.5}) {
        const int col = column(image, x);
        const double centre = kLeft + (col + 0.5) / image.width() * (kRight - kLeft);
        const int expected = row(image, density(centre, mu, 0.6));
        // Below the controls.
        const int found = middleOfDarkestRows(image, col, row(image, 1.15), row(image, 0.1));
        // A steep flank crosses several rows within one column.
        QVERIFY2(std::abs(found - expected) <= 2 * image.devicePixelRatio(),
                 qPrintable(QString("curve at x = %1 in row %2, not %3").arg(x).arg(found).arg(expected)));
    }
}

void TestForm1::graftwiceAccumulates()
{
    QVERIFY(clickGraf(*form).empty());
    type(form->Text2, "7");
    QVERIFY(clickGraf(*form).empty());
    const QImage image = shot(*form);
    checkMarker(image, 5);
    checkMarker(image, 7);
}

void TestForm1::clsThenGrafShowsOnePicture()
{
    QVERIFY(clickGraf(*form).empty());
    const QImage once = shot(*form->canvas());

    type(form->Text2, "7");
    QVERIFY(clickGraf(*form).empty());
    QTest::mouseClick(form->Command2, Qt::LeftButton);
    QCOMPARE(form->plotState().intFW, std::int16_t{10});
    type(form->Text2, "5");
    QVERIFY(clickGraf(*form).empty());
    QCOMPARE(shot(*form->canvas()), once);

    QTest::mouseClick(form->Command2, Qt::LeftButton);
    opensEmpty();
}

void TestForm1::typingChangesNothingOnScreen()
{
    QVERIFY(clickGraf(*form).empty());
    const QImage before = shot(*form->canvas());
    type(form->Text1, "2");
    type(form->Text2, u"８．５"_s);
    QTest::keyClick(form->Text2, Qt::Key_Backspace);
    QCOMPARE(shot(*form->canvas()), before);
    QCOMPARE_BITS(form->plotState().sngs, 0x1.333334p-1f);
    QCOMPARE_BITS(form->plotState().sngh, 0.0f);
}

void TestForm1::survivesHideAndShow()
{
    QVERIFY(clickGraf(*form).empty());
    const QImage before = shot(*form);
    form->showMinimized();
    form->hide();
    form->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(shot(*form), before);
}

// The world window follows the client area, and lines stay one pixel wide
// rather than being stretched with a bitmap.
void TestForm1::resizeRedrawsAtNewSize()
{
    QVERIFY(clickGraf(*form).empty());
    form->resize(1014, 658);
    QTRY_COMPARE(form->canvas()->size(), QSize(1014, 658));
    const QImage image = shot(*form);
    checkMarker(image, 5);
    const int col = column(image, 2);
    int thick = 0;
    for (int y = row(image, 0) - 8; y <= row(image, 0) + 8; ++y)
        thick += qGray(image.pixel(col, y)) < 200;
    QVERIFY2(thick <= 2 * image.devicePixelRatio(), qPrintable(QString("axis %1 px thick").arg(thick)));

    // Made as small as it will go, the window keeps every control whole and
    // the marker in sight below them.
    form->resize(60, 40);
    QTRY_COMPARE(form->canvas()->size(), form->minimumSize());
    QVERIFY(form->width() < kWidth && form->height() < kHeight);
    for (const QWidget* control : form->findChildren<QWidget*>())
        QVERIFY2(form->rect().contains(control->geometry()), qPrintable(control->objectName()));
    checkMarker(shot(*form), 5);
}

// Return and keypad Enter press the focused button as Space does; in a text
// box they press nothing.
void TestForm1::keysPressFocusedButton_data()
{
    QTest::addColumn<int>("tabs");  // from the first text box: 2 is GRAF, 3 CLS
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    const int keypad = Qt::KeypadModifier;
    QTest::newRow("Return on GRAF") << 2 << int(Qt::Key_Return) << 0;
    QTest::newRow("keypad Enter on GRAF") << 2 << int(Qt::Key_Enter) << keypad;
    QTest::newRow("Space on GRAF") << 2 << int(Qt::Key_Space) << 0;
    QTest::newRow("Return on CLS") << 3 << int(Qt::Key_Return) << 0;
    QTest::newRow("keypad Enter on CLS") << 3 << int(Qt::Key_Enter) << keypad;
    QTest::newRow("Return in the standard deviation") << 0 << int(Qt::Key_Return) << 0;
    QTest::newRow("keypad Enter in the mean") << 1 << int(Qt::Key_Enter) << keypad;
}

void TestForm1::keysPressFocusedButton()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    const QImage empty = shot(*form->canvas());
    type(form->Text2, "7");
    QVERIFY(clickGraf(*form).empty());
    type(form->Text2, "5");
    const QImage before = shot(*form->canvas());

    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Text1->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QSignalSpy graf(form->Command1, &QAbstractButton::clicked);
    QSignalSpy cls(form->Command2, &QAbstractButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!QApplication::activeModalWidget());

    QCOMPARE(graf.count(), tabs == 2 ? 1 : 0);
    QCOMPARE(cls.count(), tabs == 3 ? 1 : 0);
    const QImage after = shot(*form->canvas());
    if (tabs == 2) {  // the curve at mean 5 joins the one at 7
        checkMarker(shot(*form), 5);
        checkMarker(shot(*form), 7);
    } else {
        QCOMPARE(after, tabs == 3 ? empty : before);
    }
}

void TestForm1::input_data()
{
    QTest::addColumn<QString>("deviation");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("message");  // empty when the curve is drawn
    QTest::addColumn<float>("sngs");
    QTest::addColumn<float>("sngh");
    QTest::addColumn<QString>("fix");  // the text box focused after the message

    const float sd = 0x1.333334p-1f;  // 0.6 as a float

    QTest::newRow("defaults") << "0.6"
                              << "5" << QString() << sd << 0.0f << QString();
    QTest::newRow("mean 7.5") << "0.6"
                              << "7.5" << QString() << sd << 2.5f << QString();
    QTest::newRow("full-width") << u"０．６"_s << u"５"_s << QString() << sd << 0.0f << QString();
    QTest::newRow("full-width minus") << "0.6" << u"－３"_s << QString() << sd << -8.0f << QString();
    QTest::newRow("ideographic spaces")
        << u"\u30000.6\u3000"_s << "5" << QString() << sd << 0.0f << QString();
    QTest::newRow("mean outside 1 to 9") << "0.6"
                                         << "1000" << QString() << sd << 995.0f << QString();
    QTest::newRow("tiny deviation, peak clipped") << "1e-39"
                                                  << "5" << QString() << 0x1.5c73p-130f << 0.0f << QString();
    QTest::newRow("pasted line breaks") << "0.6\r\n"
                                        << "5\n"
                                        << QString() << sd << 0.0f << QString();
    // Every refusal, from the table every view's tests share.
    for (const RefusalRow& row : kRefusals)
        QTest::newRow(row.name) << toQString(row.deviation) << toQString(row.mean) << toQString(row.message)
                                << 0.0f << 0.0f
                                << QString::fromLatin1(row.putRight.data(), qsizetype(row.putRight.size()));
}

// Each input gives its picture, or its message and no change at all.
void TestForm1::input()
{
    QFETCH(QString, deviation);
    QFETCH(QString, mean);
    QFETCH(QString, message);
    QFETCH(float, sngs);
    QFETCH(float, sngh);
    QFETCH(QString, fix);

    // A picture and a state to keep: a curve of deviation 2 at mean 4.
    type(form->Text1, "2");
    type(form->Text2, "4");
    QVERIFY(clickGraf(*form).empty());
    const QImage before = shot(*form->canvas());

    type(form->Text1, deviation);
    type(form->Text2, mean);
    QCOMPARE(form->Text1->text().size(), deviation.size());  // shown plain, a character each
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    const auto seen = clickGraf(*form);
    QVERIFY(!QApplication::activeModalWidget());

    if (message.isEmpty()) {
        QVERIFY(seen.empty());
        QCOMPARE_BITS(form->plotState().sngs, sngs);
        QCOMPARE_BITS(form->plotState().sngh, sngh);
        QVERIFY(shot(*form->canvas()) != before);
        const double mu = double{sngh} + 5;
        if (mu > kLeft && mu < kRight)
            checkMarker(shot(*form), mu, sngs > 0.3f);
    } else {
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen[0].text, message);
        QCOMPARE(seen[0].title, toQString(expected::programTitle));
        QCOMPARE(seen[0].icon, QMessageBox::NoIcon);
        QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE_BITS(form->plotState().sngs, 2.0f);
        QCOMPARE_BITS(form->plotState().sngh, -1.0f);
        QCOMPARE(shot(*form->canvas()), before);

        // Focus is back in the text to put right, all of it selected to be
        // typed over, once the window is active again.
        auto* box = form->findChild<QLineEdit*>(fix);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), box->text());
    }
}

// Whatever way a number reaches a box, what an input method types shows in
// plain characters; anything else stays as typed, and the cursor stays after
// what was entered.
void TestForm1::boxesShowNumbersPlain_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");

    const QStringList ways{"committed", "committed one by one", "typed", "pasted"};
    for (const QString& how : ways) {
        const auto row = [&](const char* name, const QString& entered, const QString& shown) {
            QTest::addRow("%s, %s", qPrintable(how), name) << how << entered << shown;
        };
        row("deviation 0.25", u"０．２５"_s, "0.25");
        row("ideographic full stop as a point", u"。５"_s, ".5");
        row("full-width minus", u"－３"_s, "-3");
        row("minus sign U+2212", u"\u2212３"_s, "-3");
        row("long vowel mark as minus", u"ー３"_s, "-3");
        row("plus and capital exponent", u"＋１Ｅ＋２"_s, "+1E+2");
        row("small exponent", u"２ｅ－１"_s, "2e-1");
        row("ideographic spaces", u"\u3000５\u3000"_s, " 5 ");
        row("mixed", u"1０.５"_s, "10.5");
        row("plain stays as typed", "-0.6e+1 ", "-0.6e+1 ");
        row("other characters stay", u"１，５ａ"_s, u"1，5ａ"_s);
    }
}

void TestForm1::boxesShowNumbersPlain()
{
    QFETCH(QString, how);
    QFETCH(QString, entered);
    QFETCH(QString, shown);

    for (QLineEdit* box : {form->Text1, form->Text2}) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        if (how == "committed") {
            QInputMethodEvent commit;
            commit.setCommitString(entered);
            QApplication::sendEvent(box, &commit);
        } else if (how == "committed one by one") {
            typeText(box, entered);
        } else if (how == "typed") {  // a keyboard layout that gives the characters themselves
            for (const QChar c : entered)
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        } else {
            QApplication::clipboard()->setText(entered);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(box->text(), shown);
        QCOMPARE(box->cursorPosition(), shown.size());
    }
}

// While the input method composes, the box shows its text as it is; only
// what is committed becomes plain, where the cursor was.
void TestForm1::compositionShowsAsTyped()
{
    QLineEdit* box = form->Text1;
    box->setFocus();
    box->setCursorPosition(1);  // in "0.6", after the 0
    QInputMethodEvent composing(u"２５"_s, {});
    QApplication::sendEvent(box, &composing);
    QCOMPARE(box->text(), "0.6");
    QCOMPARE(box->displayText(), "0.6");
    QCOMPARE(box->inputMethodQuery(Qt::ImSurroundingText).toString(), "0.6");

    QInputMethodEvent commit;
    commit.setCommitString(u"２５"_s);
    QApplication::sendEvent(box, &commit);
    QCOMPARE(box->text(), "025.6");
    QCOMPARE(box->cursorPosition(), 3);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
