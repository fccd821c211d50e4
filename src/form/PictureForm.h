#pragma once

#include "canvas/Geometry.h"
#include "canvas/Picture.h"
#include "form/FormModel.h"

#include <cstdint>
#include <vector>

// The form drawing on a picture of its own, for a view that shows pixels it
// is given, as the web page does: each action answers what the form did and
// what of the picture to repaint, and the image is ready there.
class PictureForm {
public:
    PictureForm() : model_(picture_) {}

    // What a view must repaint after an action: paper everywhere first, or
    // not, then the image within these device rectangles, which image()
    // holds coloured.
    struct Repaint {
        bool paperAll = false;
        std::vector<Rect> image;
    };

    const std::u16string& edit(FormModel::Box box, std::u16string_view text)
    {
        return model_.edit(box, text);
    }
    FormModel::Result graf() { return model_.graf(); }
    FormModel::Result clear();
    // Fits the picture to `logical` CSS pixels at `ratio` device pixels
    // each, in these colours (0xAARRGGBB).
    void fit(Size logical, double ratio, Rgb ink, Rgb paper);

    // What changed since it was last asked; valid until the next action.
    const Repaint& takeRepaint();

    const FormModel& model() const { return model_; }
    const Raster& raster() const { return picture_.raster(); }
    // The device pixels the view's canvas is to have.
    Size pixelSize() const { return raster().pixelSize(); }
    // The image as RGBA bytes in rows of its full width, as a canvas's
    // ImageData holds them: coloured within the rectangles last taken; null
    // when there were none.
    const std::uint8_t* image() const { return image_; }

private:
    Picture picture_;
    FormModel model_;
    Repaint pending_, taken_;
    const std::uint8_t* image_ = nullptr;
};
