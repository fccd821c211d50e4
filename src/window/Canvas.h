#pragma once

#include "canvas/Picture.h"
#include "window/BackgroundRaster.h"
#include "window/QtBridge.h"

#include <QWidget>

class QPainter;

// The window's picture: a thin widget over a Picture, which commands draw on
// directly and then ask the canvas, once, to show what changed. Drawing is
// recorded and rasterised into an image at device resolution, which
// paintEvent only copies, so a repaint costs the same however many pictures
// have accumulated, and only what a command drew is repainted. When the size,
// the pixel ratio or the palette changes, the picture is rasterised afresh,
// crisp at the new size; when that is more than a frame's work, it happens in
// the background while the last picture is shown stretched.
class Canvas : public QWidget {
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);

    // What commands draw on.
    Picture& picture() { return picture_; }
    // After a command drew or cleared: what it changed is rasterised and
    // repainted, only that, however many strokes it made.
    void showChanges();

    // The picture brought up to date with everything drawn, at the current
    // size: waits for a background rasterising if one is running.
    void bringUpToDate();
    // The same, and its whole image, paper included, over the picture's own
    // pixels: valid until the canvas next draws.
    QImage upToDateImage();

    // Up to this many recorded points, the picture is rasterised again at
    // once on a resize; beyond, in the background.
    static constexpr std::size_t kPointsRasterisedAtOnce = 20000;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void drawCrisp(QPainter& painter, const QRect& exposed);
    void drawStretched(QPainter& painter);
    bool crispAtThisSize() const;
    void renderNow();
    void renderForSize();
    void takeJob();
    void jobDone(quint64 job);
    QColor ink() const { return palette().color(foregroundRole()); }
    QColor paper() const { return palette().color(backgroundRole()); }
    Size logicalSize() const { return toSize(size()); }

    Picture picture_;
    std::uint64_t clearsShown_ = 0;
    BackgroundRaster background_{this};  // a child, for tests to find
};
