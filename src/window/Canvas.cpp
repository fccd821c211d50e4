#include "Canvas.h"

#include "PolylineClipper.h"
#include "PolylineSimplifier.h"

#include <QEvent>
#include <QPainter>

#include <cmath>
#include <optional>

namespace {

// How far beyond the edges lines are still drawn, in logical pixels, so that
// the pen's width and antialiasing reach the edge unbroken.
constexpr double kClipMargin = 2;

// How far, in device pixels, a polyline may move when points that add nothing
// visible are dropped from it.
constexpr double kSimplifyTolerance = 0.1;

// How world coordinates reach the device: a linear map of the world window
// onto the whole area, moved by under a pixel so that the world's axes fall
// exactly on device pixels. Antialiasing would otherwise smear a straight line
// that sits between two pixels into a grey band two pixels wide.
// The pen is one logical pixel wide, so `ratio` device pixels.
struct WorldMapping {
    QTransform transform;  // world to logical pixels
    WorldWindow world;
    double ratio;  // device pixels per logical pixel

    static std::optional<WorldMapping> make(const WorldWindow& world, QSize area, double ratio)
    {
        const double sx = area.width() / (world.x2 - world.x1);
        const double sy = area.height() / (world.y2 - world.y1);
        if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0)
            return std::nullopt;
        WorldMapping m{{}, world, ratio};
        const double tx = m.snap(-world.x1 * sx * ratio) / ratio;
        const double ty = m.snap(-world.y1 * sy * ratio) / ratio;
        m.transform = QTransform(sx, 0, 0, sy, tx, ty);
        return m;
    }

    // The world window grown by a margin in logical pixels.
    QRectF clipBox(double margin) const
    {
        const double mx = margin / std::abs(transform.m11());
        const double my = margin / std::abs(transform.m22());
        return QRectF(QPointF(world.x1, world.y1), QPointF(world.x2, world.y2))
            .normalized()
            .adjusted(-mx, -my, mx, my);
    }

    // A device coordinate moved so that the pen's edges fall on pixel edges.
    double snap(double device) const { return std::round(device - ratio / 2) + ratio / 2; }

    // A vertical or horizontal line as the band of whole device pixels its
    // pen covers, in world coordinates, with flat ends; nothing for any other
    // line. Filling the band is much cheaper than stroking the line.
    std::optional<QRectF> band(const QPointF& a, const QPointF& b) const
    {
        const double half = 0.5;  // logical pixels
        if (a.x() == b.x()) {
            const double x = snapped(a.x(), transform.m11(), transform.dx());
            const double w = half / std::abs(transform.m11());
            return QRectF(QPointF(x - w, a.y()), QPointF(x + w, b.y())).normalized();
        }
        if (a.y() == b.y()) {
            const double y = snapped(a.y(), transform.m22(), transform.dy());
            const double h = half / std::abs(transform.m22());
            return QRectF(QPointF(a.x(), y - h), QPointF(b.x(), y + h)).normalized();
        }
        return std::nullopt;
    }

private:
    double snapped(double w, double scale, double offset) const
    {
        return (snap((w * scale + offset) * ratio) / ratio - offset) / scale;
    }
};

}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas::Scale(double x1, double y1, double x2, double y2)
{
    record_.setWorld({x1, y1, x2, y2});
}

void Canvas::Line(float x1, float y1, float x2, float y2)
{
    record_.line(x1, y1, x2, y2);
    drawn();
}

void Canvas::Line(float x2, float y2)
{
    record_.penLine(x2, y2);
    drawn();
}

void Canvas::PSet(float x, float y)
{
    record_.pset(x, y);
    drawn();
}

void Canvas::Cls()
{
    record_.clear();
    imageStale_ = true;
    drawn();
}

void Canvas::drawn()
{
    // One repaint for a whole command, however many calls it makes.
    if (!repaintPending_) {
        repaintPending_ = true;
        update();
    }
}

const QImage& Canvas::picture()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (imageStale_ || image_.size() != pixels || image_.devicePixelRatio() != ratio) {
        image_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
        image_.fill(palette().color(backgroundRole()));
        rasterised_ = 0;
        imageStale_ = false;
    }
    if (rasterised_ < record_.strokes().size())
        rasteriseNewStrokes();
    return image_;
}

void Canvas::rasteriseNewStrokes()
{
    const auto& strokes = record_.strokes();
    if (image_.isNull()) {
        rasterised_ = strokes.size();
        return;
    }

    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    // A cosmetic pen keeps its width whatever the world window, but counts it
    // in device pixels: one logical pixel is devicePixelRatio of them.
    QPen pen(palette().color(foregroundRole()), image_.devicePixelRatio());
    pen.setCosmetic(true);
    painter.setPen(pen);

    // All three follow the world window of the stroke at hand; none is set
    // while that window is degenerate, which shows nothing.
    const WorldWindow* current = nullptr;
    std::optional<WorldMapping> mapping;
    std::optional<PolylineClipper> clipper;
    std::optional<PolylineSimplifier> simplifier;
    const auto draw = [&](std::span<const QPointF> run) {
        const bool dot =
            run.size() == 1 || (run.size() == 2 && run[0].x() == run[1].x() && run[0].y() == run[1].y());
        if (dot) {
            painter.drawPoint(run.front());
        } else if (run.size() == 2) {
            if (const auto band = mapping->band(run[0], run[1]))
                painter.fillRect(*band, pen.color());
            else
                painter.drawLine(run[0], run[1]);
        } else {
            const auto kept = simplifier->simplify(run);
            painter.drawPolyline(kept.data(), static_cast<int>(kept.size()));
        }
    };

    for (std::size_t i = rasterised_; i < strokes.size(); ++i) {
        const auto& stroke = strokes[i];
        const WorldWindow& world = record_.world(stroke);
        if (&world != current) {
            current = &world;
            mapping = WorldMapping::make(world, size(), image_.devicePixelRatio());
            if (!mapping)
                continue;
            painter.setTransform(mapping->transform);
            clipper.emplace(mapping->clipBox(kClipMargin));
            simplifier.emplace(mapping->transform.m11() * mapping->ratio,
                               mapping->transform.m22() * mapping->ratio, kSimplifyTolerance);
        }
        if (mapping)
            clipper->clip(record_.points(stroke), draw);
    }
    rasterised_ = strokes.size();
}

std::size_t Canvas::bytesHeld() const
{
    return record_.bytes() + static_cast<std::size_t>(image_.sizeInBytes());
}

void Canvas::paintEvent(QPaintEvent*)
{
    repaintPending_ = false;
    QPainter painter(this);
    painter.drawImage(0, 0, picture());  // the system clip limits it to what was exposed
}

void Canvas::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        imageStale_ = true;  // colours are baked into the backing image
    QWidget::changeEvent(event);
}
