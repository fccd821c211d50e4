#pragma once

#include "compat/BitCast.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

// The world window a stroke was drawn under: (x1, y1) is the top-left corner.
struct WorldWindow {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;

    // The same window as given, bit for bit: a NaN window is the same as
    // itself, so drawing under it again adds nothing.
    bool operator==(const WorldWindow& other) const
    {
        const auto bits = [](const WorldWindow& w) {
            return std::array{bitCast<std::uint64_t>(w.x1), bitCast<std::uint64_t>(w.y1),
                              bitCast<std::uint64_t>(w.x2), bitCast<std::uint64_t>(w.y2)};
        };
        return bits(*this) == bits(other);
    }

    // Whether anything drawn under it can show: its corners finite and apart.
    // Beyond a world of 1e300 the window is taken as empty too: no float
    // reaches a pixel of it, and the arithmetic that clips lines to it could
    // no longer tell its edges from infinity.
    bool drawable() const
    {
        constexpr double kLargest = 1e300;
        const auto fits = [](double v) { return std::abs(v) <= kLargest; };  // false for NaN
        return fits(x1) && fits(y1) && fits(x2) && fits(y2) && x1 != x2 && y1 != y2;
    }
};

// What has been drawn since the last clear, kept compactly in world
// coordinates so that the picture can be drawn again at any size. A stroke is
// a connected run of points (a lone point is a dot) drawn under one world
// window; a point costs its two floats.
//
// Under a window that shows nothing (see WorldWindow::drawable), drawing only
// moves the pen: nothing is kept.
//
// Strokes are shown as the union of their ink, so a stroke drawn again adds
// nothing: once a stroke is finished (another one starts), it is dropped if
// the same points were already drawn under the same world window. Repeating a
// picture therefore costs neither memory nor drawing time.
class PictureRecord {
public:
    struct Stroke {
        std::size_t first = 0;     // index of its first point
        std::size_t count = 0;     // number of points
        std::size_t world = 0;     // index of its world window
        std::uint64_t serial = 0;  // counts every stroke ever started, from 1
    };

    PictureRecord() { worlds_.emplace_back(); }

    void setWorld(const WorldWindow& world);
    void line(float x1, float y1, float x2, float y2);
    void penLine(float x2, float y2)
    {
        if (!penOnLastStroke_)
            startStroke(penX_, penY_);
        addPoint(x2, y2);
    }
    void pset(float x, float y);
    void clear();

    const std::vector<Stroke>& strokes() const { return strokes_; }
    const WorldWindow& world(const Stroke& stroke) const { return worlds_[stroke.world]; }
    // The stroke's points as x, y pairs.
    std::span<const float> points(const Stroke& stroke) const
    {
        return std::span(xy_).subspan(2 * stroke.first, 2 * stroke.count);
    }

    // The serial of the newest stroke, 0 before any.
    std::uint64_t lastSerial() const { return serial_; }
    // The strokes started after the one with the given serial.
    std::span<const Stroke> strokesAfter(std::uint64_t serial) const;

    // Heap memory held, for keeping an eye on growth.
    std::size_t bytes() const;

private:
    void startStroke(float x, float y);
    // Here, not out of line: a curve adds a thousand points a picture.
    void addPoint(float x, float y)
    {
        penX_ = x;
        penY_ = y;
        if (!drawable_)
            return;
        xy_.push_back(x);
        xy_.push_back(y);
        ++strokes_.back().count;
        penOnLastStroke_ = true;
    }
    void dropLastIfRepeated();
    std::size_t hash(const Stroke& stroke) const;
    bool same(const Stroke& a, const Stroke& b) const;

    std::vector<float> xy_;
    std::vector<Stroke> strokes_;
    std::vector<WorldWindow> worlds_;                                   // the last one is current
    std::unordered_multimap<std::size_t, std::size_t> finishedByHash_;  // hash to index of a finished stroke
    std::uint64_t serial_ = 0;
    bool drawable_ = true;  // the current window's, asked once, not at every point
    float penX_ = 0, penY_ = 0;
    bool penOnLastStroke_ = false;  // the pen is where the last stroke ends
};
