// The calls the page makes into the program, as plain C functions over
// WebAssembly's memory: texts as UTF-16 units, rectangles as four int32s.
#include "WebProgram.h"

#include <emscripten/emscripten.h>

#include <cstdint>

namespace {

WebProgram& program()
{
    static WebProgram theProgram;
    return theProgram;
}

}  // namespace

extern "C" {

// Room for a text of `units` UTF-16 units, for the page to write into.
EMSCRIPTEN_KEEPALIVE char16_t* ng_input(int units)
{
    program().input().resize(std::size_t(units < 0 ? 0 : units));
    return program().input().data();
}

EMSCRIPTEN_KEEPALIVE const char16_t* ng_output()
{
    return program().output().data();
}

EMSCRIPTEN_KEEPALIVE int ng_output_length()
{
    return int(program().output().size());
}

// 0 when drawn; 1 or 2 when refused for the standard deviation's text or the
// mean's, with the message as the output.
EMSCRIPTEN_KEEPALIVE int ng_graf(int deviationUnits)
{
    return int(program().graf(std::size_t(deviationUnits < 0 ? 0 : deviationUnits)));
}

EMSCRIPTEN_KEEPALIVE void ng_clear()
{
    program().clear();
}

EMSCRIPTEN_KEEPALIVE void ng_init_scale()
{
    program().initScale();
}

EMSCRIPTEN_KEEPALIVE void ng_plain_input()
{
    program().plainInput();
}

EMSCRIPTEN_KEEPALIVE void ng_describe()
{
    program().describe();
}

// Fits the picture to a canvas of width x height CSS pixels at this device
// pixel ratio; the canvas's own size is then ng_pixel_width() x
// ng_pixel_height().
EMSCRIPTEN_KEEPALIVE void ng_fit(int width, int height, double ratio, std::uint32_t ink, std::uint32_t paper)
{
    program().fit({width, height}, ratio, ink, paper);
}

EMSCRIPTEN_KEEPALIVE int ng_pixel_width()
{
    return program().pixelSize().width;
}

EMSCRIPTEN_KEEPALIVE int ng_pixel_height()
{
    return program().pixelSize().height;
}

// What the canvas must repaint: the number of image rectangles, which
// ng_repaint_rects() then holds as left, top, right, bottom; paper first
// everywhere when ng_repaint_paper() says so.
EMSCRIPTEN_KEEPALIVE int ng_repaint()
{
    return int(program().takeRepaint().image.size());
}

EMSCRIPTEN_KEEPALIVE int ng_repaint_paper()
{
    return program().lastRepaint().paperAll ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const Rect* ng_repaint_rects()
{
    return program().lastRepaint().image.data();
}

// The image as RGBA bytes, full rows, coloured at least within the rectangle.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ng_image(int left, int top, int right, int bottom)
{
    return program().imageCovering({left, top, right, bottom});
}
}
