/*
 * Records drawing calls as strokes whose points lie end to end in one float array, each stroke
 * naming its world window by index. The newest stroke stays open, so pen lines can extend it;
 * starting another closes it, and a hash table of closed strokes decides whether it repeats one
 * and is removed. Only the tail is ever removed, so the indices held in the table stay valid until
 * a clear.
 */
#include "canvas/PictureRecord.h"

#include <algorithm>
#include <cstring>
#include <string_view>

void PictureRecord::setWorld(const WorldWindow& world)
{
    if (world == worlds_.back())
        return;  // redrawing the same window on every keystroke must not grow
    drawable_ = world.drawable();
    // Window indices never fall along the strokes, so the last stroke alone tells whether the
    // current window is in use. After drawing under window 0, setting B adds index 1; setting C
    // before drawing overwrites it.
    if (!strokes_.empty() && strokes_.back().world == worlds_.size() - 1)
        worlds_.push_back(world);
    else
        worlds_.back() = world;  // nothing was drawn under the old one
    // A stroke has one window, so the next pen line must start a new one.
    penOnLastStroke_ = false;
}

void PictureRecord::line(float x1, float y1, float x2, float y2)
{
    startStroke(x1, y1);
    addPoint(x2, y2);
}

void PictureRecord::pset(float x, float y)
{
    startStroke(x, y);
}

void PictureRecord::clear()
{
    // Copied first, because assign must not be given a reference into the vector it replaces.
    const WorldWindow current = worlds_.back();
    worlds_.assign(1, current);
    // Give back what a long run of pictures took: assigning {} would pick the
    // initializer-list overload, which keeps the capacity.
    strokes_ = std::vector<Stroke>();
    xy_ = std::vector<float>();
    finishedByHash_ = decltype(finishedByHash_)();
    // serial_ runs on, so a serial a caller took before the clear still works in strokesAfter.
    penX_ = penY_ = 0;
    penOnLastStroke_ = false;
}

std::span<const PictureRecord::Stroke> PictureRecord::strokesAfter(std::uint64_t serial) const
{
    // Dropped strokes leave gaps in the serials but they still ascend, as the binary search needs.
    // Points added later to the stroke with the given serial are not reported.
    const auto first = std::partition_point(strokes_.begin(), strokes_.end(),
                                            [serial](const Stroke& s) { return s.serial <= serial; });
    return std::span(strokes_).subspan(std::size_t(first - strokes_.begin()));
}

std::size_t PictureRecord::bytes() const
{
    // An estimate for the hash table: a node and a bucket per entry.
    return xy_.capacity() * sizeof(float) + strokes_.capacity() * sizeof(Stroke) +
           worlds_.capacity() * sizeof(WorldWindow) +
           finishedByHash_.size() * (sizeof(std::pair<std::size_t, std::size_t>) + 3 * sizeof(void*));
}

void PictureRecord::startStroke(float x, float y)
{
    if (!drawable_) {
        penX_ = x;
        penY_ = y;
        penOnLastStroke_ = false;
        return;
    }
    // Must come before the push, which reads the length of xy_ after any points are dropped.
    dropLastIfRepeated();
    strokes_.push_back({xy_.size() / 2, 0, worlds_.size() - 1, ++serial_});
    addPoint(x, y);
}

void PictureRecord::dropLastIfRepeated()
{
    if (strokes_.empty())
        return;
    const std::size_t last = strokes_.size() - 1;
    const std::size_t h = hash(strokes_[last]);
    const auto [begin, end] = finishedByHash_.equal_range(h);
    for (auto it = begin; it != end; ++it) {
        if (same(strokes_[it->second], strokes_[last])) {
            // The last stroke's points are the tail of xy_: with first = 5, the 10 floats before
            // it remain.
            xy_.resize(2 * strokes_[last].first);
            strokes_.pop_back();
            return;
        }
    }
    finishedByHash_.emplace(h, last);
}

std::size_t PictureRecord::hash(const Stroke& stroke) const
{
    const auto xy = points(stroke);
    const WorldWindow& w = worlds_[stroke.world];
    std::size_t h = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(xy.data()), xy.size_bytes()));
    // Hashes the window's values, not its index, since returning to an earlier window gives it a
    // new index.
    for (const double v : {w.x1, w.y1, w.x2, w.y2})
        h = h * 1099511628211u ^ std::hash<double>{}(v);
    return h;
}

bool PictureRecord::same(const Stroke& a, const Stroke& b) const
{
    const auto pa = points(a);
    const auto pb = points(b);
    // Compares bits, so NaN points can match, while 0 and -0 differ.
    return worlds_[a.world] == worlds_[b.world] && pa.size() == pb.size() &&
           std::memcmp(pa.data(), pb.data(), pa.size_bytes()) == 0;
}
