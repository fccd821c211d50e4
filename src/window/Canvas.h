#pragma once

#include "DrawingSurface.h"
#include "PictureRecord.h"

#include <QImage>
#include <QWidget>

// The window's drawing surface. Drawing is recorded in world coordinates and
// rasterised into a backing image at device resolution, which paintEvent only
// copies: a repaint costs the same however many pictures have accumulated.
// The picture survives the window being covered, and when the size or the
// device pixel ratio changes it is rasterised afresh from the record, so it
// stays crisp and always fills the whole area.
class Canvas : public QWidget, public DrawingSurface {
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);

    void Scale(double x1, double y1, double x2, double y2) override;
    void Line(float x1, float y1, float x2, float y2) override;
    void Line(float x2, float y2) override;
    void PSet(float x, float y) override;
    void Cls() override;

    // The backing image, brought up to date with everything drawn.
    const QImage& picture();
    // Memory held by the retained picture and its backing image.
    std::size_t bytesHeld() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void drawn();
    void rasteriseNewStrokes();

    PictureRecord record_;
    QImage image_;
    std::size_t rasterised_ = 0;  // strokes already in image_
    bool imageStale_ = true;
    bool repaintPending_ = false;
};
