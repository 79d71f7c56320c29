#include "paving/box_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vantrelo {

namespace {

// About two boxes per bucket: a paving's boxes mostly fill one bucket each, or two or four when
// they straddle a grid line, so the index takes some 12 bytes a box and a bucket lists a handful.
constexpr std::size_t boxes_per_bucket = 2;

bool holds(const world_rect &r, double x, double y) {
    return r.x_lo <= x && x <= r.x_hi && r.y_lo <= y && y <= r.y_hi;
}

bool usable_extent(double extent) { return extent > 0 && std::isfinite(extent); }

// Cells of the grid as near square as the bucket count allows: the paving's boxes are.
std::size_t column_count(double buckets, double width, double height) {
    if (!usable_extent(width))
        return 1;
    if (!usable_extent(height))
        return static_cast<std::size_t>(buckets);
    return static_cast<std::size_t>(std::clamp(std::sqrt(buckets * width / height), 1.0, buckets));
}

// Where value falls among count cells of scale cells per unit from lo; monotone in value, so a
// box and every point it holds map to cells in the same order. Not a number falls in cell 0.
std::size_t cell_of(double value, double lo, double scale, std::size_t count) {
    const double t = (value - lo) * scale;
    if (!(t >= 1))
        return 0;
    return t >= static_cast<double>(count) ? count - 1 : static_cast<std::size_t>(t);
}

} // namespace

box_finder::box_finder(std::span<const figure_box> boxes) : boxes_(boxes), hull_(hull_of(boxes)) {
    if (boxes.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many boxes to index");
    size_grid();
    fill_buckets();
}

void box_finder::size_grid() {
    const double buckets =
        static_cast<double>(std::max<std::size_t>(1, boxes_.size() / boxes_per_bucket));
    const double width = hull_.x_hi - hull_.x_lo, height = hull_.y_hi - hull_.y_lo;
    columns_ = column_count(buckets, width, height);
    rows_ = usable_extent(height)
                ? std::max<std::size_t>(1, static_cast<std::size_t>(buckets) / columns_)
                : 1;
    column_scale_ = usable_extent(width) ? static_cast<double>(columns_) / width : 0;
    row_scale_ = usable_extent(height) ? static_cast<double>(rows_) / height : 0;
}

std::size_t box_finder::column_of(double x) const {
    return cell_of(x, hull_.x_lo, column_scale_, columns_);
}

std::size_t box_finder::row_of(double y) const { return cell_of(y, hull_.y_lo, row_scale_, rows_); }

// Two passes over the boxes, counting then filling, so that each bucket's list is one run of
// entries_ and lists its boxes in drawing order.
void box_finder::fill_buckets() {
    starts_.assign(columns_ * rows_ + 1, 0);
    auto for_each_bucket = [this](const world_rect &r, auto &&visit) {
        const std::size_t c_lo = column_of(r.x_lo), c_hi = column_of(r.x_hi);
        for (std::size_t row = row_of(r.y_lo), last = row_of(r.y_hi); row <= last; ++row) {
            for (std::size_t column = c_lo; column <= c_hi; ++column)
                visit(row * columns_ + column);
        }
    };
    std::size_t total = 0;
    for (const figure_box &b : boxes_) {
        for_each_bucket(b.area, [&](std::size_t k) {
            ++starts_[k + 1];
            ++total;
        });
    }
    if (total >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many boxes to index");
    for (std::size_t k = 1; k < starts_.size(); ++k)
        starts_[k] += starts_[k - 1];
    entries_.resize(total);
    std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (std::uint32_t i = 0; i < boxes_.size(); ++i)
        for_each_bucket(boxes_[i].area, [&](std::size_t k) { entries_[next[k]++] = i; });
}

std::optional<std::size_t> box_finder::find(double x, double y) const {
    if (boxes_.empty() || !holds(hull_, x, y))
        return std::nullopt;
    const std::size_t k = row_of(y) * columns_ + column_of(x);
    for (std::uint32_t e = starts_[k + 1]; e > starts_[k]; --e) {
        const std::uint32_t i = entries_[e - 1];
        if (holds(boxes_[i].area, x, y))
            return i;
    }
    return std::nullopt;
}

std::size_t box_finder::index_bytes() const {
    return (starts_.size() + entries_.size()) * sizeof(std::uint32_t);
}

} // namespace vantrelo
