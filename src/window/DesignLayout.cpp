#include "window/DesignLayout.h"

#include "form/FormDesign.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// Below a thousandth of a pixel, a scaled length is taken as whole: the scale
// is a quotient, and its product with the design can miss by an ulp.
constexpr double kRoundingSlack = 1e-3;

// QLineEdit keeps this much room around its text inside its frame, a fixed
// number of pixels whatever the font.
constexpr QSize kLineEditMargins(2 * 2, 2 * 1);

// What the control has to show, and how much of its size goes to its frame
// and margins rather than to text (constant pixels, whatever its size).
struct Needs {
    QSize text;
    QSize frame;
};

QSize textSize(const QWidget* control, const QString& text)
{
    const QFontMetrics metrics = control->fontMetrics();
    return {metrics.horizontalAdvance(text), metrics.height()};
}

// A label's text starts at its left edge and may end in the side bearing of
// its last glyph: its ink is what must fit. Drawn, as the label draws it at
// the screen's pixel ratio, since the font's own bounding boxes can be a
// pixel wider than the ink they hold.
int inkWidth(const QLabel* label)
{
    const QFontMetrics metrics = label->fontMetrics();
    const double ratio = label->devicePixelRatioF();
    const QSize logical(metrics.horizontalAdvance(label->text()) + metrics.height(), metrics.height());
    QImage image(logical * ratio, QImage::Format_Grayscale8);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(label->font());
    painter.drawText(QRect(QPoint(), logical), Qt::AlignLeft | Qt::AlignVCenter, label->text());
    painter.end();
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.constScanLine(y)[x] != 0xff)
                return int(std::ceil((x + 1) / ratio));
    return 0;
}

Needs needsOf(const QWidget* control, QSize size)
{
    const QStyle* style = control->style();
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = QRect(QPoint(), size);
        option.text = button->text();
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return {textSize(button, button->text()), size - contents.size()};
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.rect = QRect(QPoint(), size);
        option.lineWidth =
            box->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, box);
        const QMargins margins = box->textMargins();
        const QSize textMargins(margins.left() + margins.right(), margins.top() + margins.bottom());
        // Across, a box scrolls what it cannot show; down, it must hold a line.
        return {QSize(0, textSize(box, {}).height()),
                size - contents.size() + textMargins + kLineEditMargins};
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const int margin = 2 * label->margin();
        const QSize frame = label->size() - label->contentsRect().size();
        return {QSize(inkWidth(label), label->fontMetrics().height()), frame + QSize(margin, margin)};
    }
    return {};
}

}  // namespace

void DesignLayout::add(QWidget* control, QRect twips)
{
    controls_.push_back({control, twips});
}

void DesignLayout::apply()
{
    // The least scale at which each text fits beside its control's fixed
    // frame: scale * designed >= text + frame, across and down.
    double needed = 1;
    for (const Control& control : controls_) {
        const QSize designed = control.twips.size() / form::kTwipsPerPixel;
        const Needs needs = needsOf(control.widget, designed);
        const QSize least = needs.text + needs.frame;
        needed = std::max(
            {needed, double(least.width()) / designed.width(), double(least.height()) / designed.height()});
    }
    scale_ = needed;
    for (const Control& control : controls_)
        control.widget->setGeometry(scaled(control.twips));
}

// Sizes round up, so that a text that just fits at the exact scale still
// does; places round to the nearest pixel. At scale 1 both are the design's.
QSize DesignLayout::scaled(QSize twips) const
{
    const auto up = [this](int length) {
        return int(std::ceil(length / form::kTwipsPerPixel * scale_ - kRoundingSlack));
    };
    return {up(twips.width()), up(twips.height())};
}

QRect DesignLayout::scaled(QRect twips) const
{
    const auto near = [this](int length) { return int(std::lround(length / form::kTwipsPerPixel * scale_)); };
    return {QPoint(near(twips.left()), near(twips.top())), scaled(twips.size())};
}

QRect DesignLayout::bounds() const
{
    QRect all;
    for (const Control& control : controls_)
        all |= control.widget->geometry();
    return all;
}
