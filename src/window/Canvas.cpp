#include "window/Canvas.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <optional>

namespace {

// The logical pixels that hold any of these device pixels.
QRect deviceToLogical(const QRect& device, qreal ratio)
{
    return QRectF(QPointF(device.topLeft()) / ratio, QPointF(device.bottomRight() + QPoint(1, 1)) / ratio)
        .toAlignedRect();
}

// The device pixels that any of these logical pixels cover.
QRect logicalToDevice(const QRect& logical, qreal ratio)
{
    return QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio).toAlignedRect();
}

}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&background_, &BackgroundRaster::finished, this, &Canvas::jobDone);
}

void Canvas::showChanges()
{
    if (picture_.clears() != clearsShown_ || !crispAtThisSize()) {
        clearsShown_ = picture_.clears();
        update();  // the paint event shows everything afresh
        return;
    }
    dirty_ |= toQRegion(picture_.addNew());
    if (dirty_.isEmpty())
        return;
    const qreal ratio = picture_.raster().ratio();
    QRegion logical;
    for (const QRect& device : dirty_)
        logical += deviceToLogical(device, ratio);
    update(logical);
    dirty_ = {};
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
    }
    dirty_ |= toQRegion(picture_.addNew());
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
    const bool crisp = crispAtThisSize();
    if (crisp)
        dirty_ |= toQRegion(picture_.addNew());
    // The system clip limits each to what was exposed.
    if (picture_.raster().blank())
        painter.fillRect(rect(), paper());  // nothing drawn yet: no image needed
    else if (crisp)
        drawCrisp(painter, event->region());
    else
        drawStretched(painter);
}

// Paper as paper, and the image only where ink may be: a large window with a
// curve is mostly paper, which needs no image. Rectangle by rectangle: each
// copy is then clipped to one rectangle, which the painter does as a plain
// copy of rows. Under the whole clip of many rectangles it would take its
// general path, far slower per pixel, which also hands the work to other
// threads and waits for them.
void Canvas::drawCrisp(QPainter& painter, const QRegion& region)
{
    const Raster& raster = picture_.raster();
    const qreal ratio = raster.ratio();
    const auto drawImage = [&](const QRect& r, const QRect& device) {
        painter.setClipRect(r);
        painter.drawImage(0, 0, imageOver(raster.imageCovering(toRect(device)), ratio));
    };
    std::optional<QRegion> inked;  // made only if some part is paper
    for (const QRect& r : region) {
        if (const QRect device = logicalToDevice(r, ratio); raster.colouredWithin(toRect(device))) {
            drawImage(r, device);  // what a command drew: all coloured
            continue;
        }
        if (!inked) {
            inked.emplace();
            for (const Rect& tiles : raster.colouredTiles())
                *inked += deviceToLogical(toQRect(tiles), ratio);
        }
        for (const QRect& paper : QRegion(r) - *inked)
            painter.fillRect(paper, this->paper());
        for (const QRect& ink : QRegion(r) & *inked)
            drawImage(ink, logicalToDevice(ink, ratio));
    }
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
