#include "window/Canvas.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The logical rectangle that holds these device pixels, as widgets are told
// to repaint.
QRect deviceToLogical(const QRect& device, qreal ratio)
{
    return QRectF(QPointF(device.topLeft()) / ratio, QPointF(device.bottomRight() + QPoint(1, 1)) / ratio)
        .toAlignedRect();
}

}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&background_, &BackgroundRaster::finished, this, &Canvas::jobDone);
}

// The one place the picture's new strokes reach the raster: what they
// changed is repainted, and only that.
void Canvas::showChanges()
{
    if (picture_.clears() != clearsShown_ || !crispAtThisSize()) {
        clearsShown_ = picture_.clears();
        update();  // the paint event shows everything afresh
        return;
    }
    const qreal ratio = picture_.raster().ratio();
    QRegion logical;
    for (const Rect& device : picture_.addNew())
        logical += deviceToLogical(toQRect(device), ratio);
    if (!logical.isEmpty())
        update(logical);
}

bool Canvas::crispAtThisSize() const
{
    const Raster& raster = picture_.raster();
    return !raster.isNull() && raster.logicalSize() == logicalSize() && raster.ratio() == devicePixelRatioF();
}

// The whole picture at the current size, ratio and palette, on this thread.
void Canvas::renderNow()
{
    picture_.fitRaster(logicalSize(), devicePixelRatioF(), toRgb(ink()), toRgb(paper()));
}

// At the new size or ratio: at once when that is cheap, else in the background.
void Canvas::renderForSize()
{
    if (picture_.pointCount() <= kPointsRasterisedAtOnce || picture_.raster().isNull()) {
        // A background job still running needs no wait: it is for a picture
        // since cleared, which takeJob refuses, or it gives the same pixels.
        renderNow();
        return;
    }
    if (background_.busy())
        return;  // jobDone starts the next one if the size moved on meanwhile
    background_.start(picture_.snapshot(), logicalSize(), devicePixelRatioF(), toRgb(ink()), toRgb(paper()));
}

// Takes the background rasterising's picture once it is done, if it still
// fits the size, the ratio and what was cleared since.
void Canvas::takeJob()
{
    auto done = background_.take();
    if (done && done->raster.logicalSize() == logicalSize() && done->raster.ratio() == devicePixelRatioF() &&
        picture_.adopt(std::move(done->raster), done->from)) {
        // The palette may have changed meanwhile.
        renderNow();
    }
}

void Canvas::jobDone(quint64 job)
{
    // A job taken early, by bringUpToDate, may have a new one after it,
    // which this must not wait for.
    if (!background_.holds(job))
        return;
    takeJob();
    update();  // if still not current, the paint event starts again
}

void Canvas::bringUpToDate()
{
    if (!crispAtThisSize()) {
        background_.wait();
        takeJob();
        if (!crispAtThisSize())
            renderNow();
        update();
    }
    showChanges();
}

QImage Canvas::upToDateImage()
{
    bringUpToDate();
    return imageOver(picture_.raster().image(), picture_.raster().ratio());
}

void Canvas::paintEvent(QPaintEvent* event)
{
    if (!crispAtThisSize())
        renderForSize();
    QPainter painter(this);
    if (picture_.raster().blank()) {
        painter.fillRect(event->rect(), paper());  // nothing drawn yet: no image needed
    } else if (crispAtThisSize()) {
        // Rectangle by rectangle, each its own clip: the painter then copies
        // rows, where under the whole region's clip it takes its general
        // path, far slower per pixel.
        for (const QRect& r : event->region()) {
            painter.setClipRect(r);
            drawCrisp(painter, r);
        }
    } else {
        drawStretched(painter);
    }
}

// The image's pixels within the rectangle, each onto the device pixel it is
// for: target and source given, whole device pixels at any ratio, so that the
// painter copies rows. Where the rectangle holds paper only, paper is filled
// instead: a large window with a curve is mostly paper, which needs no image.
void Canvas::drawCrisp(QPainter& painter, const QRect& exposed)
{
    const Raster& raster = picture_.raster();
    const qreal ratio = raster.ratio();
    const QRect device =
        QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio).toAlignedRect() &
        QRect(QPoint(), QSize(raster.pixelSize().width, raster.pixelSize().height));
    const auto copy = [&](const QRect& pixels) {
        const QImage image = imageOver(raster.imageCovering(toRect(pixels)), ratio);
        painter.drawImage(QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio), image,
                          QRectF(pixels));
    };
    if (raster.colouredWithin(toRect(device))) {
        copy(device);  // what a command drew: all coloured
        return;
    }
    painter.fillRect(exposed, paper());
    for (const Rect& tiles : raster.colouredTiles())
        if (const QRect inked = toQRect(tiles) & device; !inked.isEmpty())
            copy(inked);
}

// The last picture, stretched to the new size until the crisp one is ready:
// paper, and the tiles where ink may be.
void Canvas::drawStretched(QPainter& painter)
{
    painter.fillRect(rect(), paper());
    const Raster& raster = picture_.raster();
    const QImage image = imageOver(raster.imageCovering({}), raster.ratio());
    if (image.isNull())
        return;
    const double sx = double(width()) / image.width(), sy = double(height()) / image.height();
    // As a region, whose rectangles join runs of tiles across rows too: the
    // fewer seams, the closer the pieces come to the whole image stretched.
    for (const QRect& r : toQRegion(raster.colouredTiles()))
        painter.drawImage(QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy), image, QRectF(r));
}

void Canvas::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && !picture_.raster().isNull()) {
        // Ink is kept apart from colour: a new palette only colours it afresh.
        const Raster& raster = picture_.raster();
        picture_.fitRaster(raster.logicalSize(), raster.ratio(), toRgb(ink()), toRgb(paper()));
        update();
    }
    QWidget::changeEvent(event);
}
