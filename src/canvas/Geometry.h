#pragma once

#include <algorithm>
#include <cstdint>

// The picture's own geometry: points in double precision, and whole-pixel
// sizes and rectangles. A rectangle's right and bottom edges lie just past
// its last column and row, so that its width is right - left.

struct Point {
    double x = 0, y = 0;

    Point& operator+=(Point p)
    {
        x += p.x;
        y += p.y;
        return *this;
    }
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point p, double k) { return {p.x * k, p.y * k}; }
    friend Point operator*(double k, Point p) { return {k * p.x, k * p.y}; }
    friend Point operator/(Point p, double k) { return {p.x / k, p.y / k}; }
    friend bool operator==(Point, Point) = default;
};

inline double dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

// The z of the cross product: positive when b lies counter-clockwise of a.
inline double cross(Point a, Point b)
{
    return a.x * b.y - a.y * b.x;
}

// A rectangle in continuous coordinates, left <= right and top <= bottom.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;

    // The rectangle with these two corners, in either order.
    static Box spanning(Point a, Point b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    bool contains(Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    friend bool operator==(const Box&, const Box&) = default;
};

struct Size {
    int width = 0, height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(Size, Size) = default;
};

// Whole pixels from (left, top) up to, not including, (right, bottom).
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    static Rect of(Size size) { return {0, 0, size.width, size.height}; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    Rect intersected(const Rect& r) const
    {
        return {std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                std::min(bottom, r.bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour as 0xAARRGGBB, with the alpha byte ignored (opaque).
using Rgb = std::uint32_t;

constexpr Rgb rgb(int red, int green, int blue)
{
    return 0xff000000u | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
}
constexpr int redOf(Rgb c)
{
    return int(c >> 16 & 0xff);
}
constexpr int greenOf(Rgb c)
{
    return int(c >> 8 & 0xff);
}
constexpr int blueOf(Rgb c)
{
    return int(c & 0xff);
}
