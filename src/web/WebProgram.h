#pragma once

#include "Geometry.h"
#include "Picture.h"
#include "PictureDescription.h"
#include "PlotState.h"

#include <cstdint>
#include <string>
#include <vector>

// The program as the web page runs it: the plot state, the picture and its
// description, behind a few calls a page can make through WebAssembly. The
// page shows what it is told to repaint; everything else is decided here,
// by the same code as the desktop's.
class WebProgram {
public:
    WebProgram();

    // Texts cross in UTF-16, as JavaScript holds them: the page writes into
    // input() and reads output().
    std::u16string& input() { return input_; }
    const std::u16string& output() const { return output_; }

    enum class Grafted { Drawn = 0, RefusedDeviation = 1, RefusedMean = 2 };
    // GRAF on the first deviationLength units of input() as the standard
    // deviation and the rest as the mean. When refused, output() holds the
    // message.
    Grafted graf(std::size_t deviationLength);
    // CLS.
    void clear();
    // What an edit of either text box runs.
    void initScale();
    // input() with every character the number reading takes as ASCII in that
    // form, unit for unit, so the cursor keeps its place.
    void plainInput();
    // The picture's description into output().
    void describe();

    // Fits the picture to the canvas: `logical` CSS pixels at `ratio` device
    // pixels each, in these colours (0xAARRGGBB).
    void fit(Size logical, double ratio, Rgb ink, Rgb paper);
    // The device pixels the canvas is to have.
    Size pixelSize() const { return picture_.raster().pixelSize(); }

    // What the canvas must repaint since it was last asked: paper everywhere
    // first, or not, and then the image within these device rectangles.
    // Valid until the next call.
    struct Repaint {
        bool paperAll = false;
        std::vector<Rect> image;
    };
    const Repaint& takeRepaint();
    // What the last takeRepaint() returned.
    const Repaint& lastRepaint() const { return taken_; }
    // The image, coloured at least within `device`, as RGBA bytes in rows
    // of its full width: what a canvas's ImageData holds.
    const std::uint8_t* imageCovering(const Rect& device) const;

private:
    PlotState state_;
    Picture picture_;
    PictureDescription description_;
    std::u16string input_, output_;
    Repaint repaint_, taken_;
    bool picturePending_ = false;  // drawn or cleared since the last repaint
};
