#include "WorldMapping.h"

#include <algorithm>
#include <cmath>

std::optional<WorldMapping> WorldMapping::make(const WorldWindow& world, QSize area, double ratio)
{
    if (!world.drawable())
        return std::nullopt;
    const double sx = area.width() / (world.x2 - world.x1);
    const double sy = area.height() / (world.y2 - world.y1);
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0)
        return std::nullopt;
    WorldMapping m(world, ratio);
    const double tx = m.snap(-world.x1 * sx * ratio) / ratio;
    const double ty = m.snap(-world.y1 * sy * ratio) / ratio;
    m.transform_ = QTransform(sx, 0, 0, sy, tx, ty);
    return m;
}

double WorldMapping::penWidth(double ratio)
{
    return std::max(1.0, std::round(ratio));
}

QRectF WorldMapping::clipBox(double margin) const
{
    const double mx = margin / std::abs(transform_.m11());
    const double my = margin / std::abs(transform_.m22());
    return QRectF(QPointF(world_.x1, world_.y1), QPointF(world_.x2, world_.y2))
        .normalized()
        .adjusted(-mx, -my, mx, my);
}

std::optional<QRectF> WorldMapping::band(const QPointF& a, const QPointF& b) const
{
    const double half = pen_ / 2 / ratio_;  // logical pixels
    if (a.x() == b.x() && a.y() == b.y())
        return std::nullopt;  // a line of no length is a dot, as a lone point is
    if (a.x() == b.x()) {
        const double x = snapped(a.x(), transform_.m11(), transform_.dx());
        const double w = half / std::abs(transform_.m11());
        return QRectF(QPointF(x - w, a.y()), QPointF(x + w, b.y())).normalized();
    }
    if (a.y() == b.y()) {
        const double y = snapped(a.y(), transform_.m22(), transform_.dy());
        const double h = half / std::abs(transform_.m22());
        return QRectF(QPointF(a.x(), y - h), QPointF(b.x(), y + h)).normalized();
    }
    return std::nullopt;
}

double WorldMapping::snap(double device) const
{
    return std::round(device - pen_ / 2) + pen_ / 2;
}

double WorldMapping::snapped(double w, double scale, double offset) const
{
    return (snap((w * scale + offset) * ratio_) / ratio_ - offset) / scale;
}
